// A colour dragged out of a colour wheel or a colour cell, in the form the
// preset lists of the profile editor take: a one-colour preset named "Color".
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QWidget;

inline const QString kPresetMimeType = QStringLiteral("image/ov-preset");

// The drag data: picture, preset type 1 (one colour), name "Color", empty
// picture path, variant 0, the colour as 0xFFRRGGBB and three empty colours.
QByteArray ColorPresetPayload(const QColor& color);

// Runs a move drag of the colour from source, through the controls' seams;
// returns when it is dropped or abandoned.
void StartColorDrag(QWidget* source, const QColor& color);
