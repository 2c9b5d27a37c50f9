// What the live board's panels share: their background and border, and the
// pictures, loaded once per process.
#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>

class QWidget;

const QColor kLivePanelBackground(220, 220, 220);
const QColor kLivePanelBorder(160, 160, 160);

// Background with a one-pixel border along the inside of the panel.
void PaintLivePanel(QWidget* panel);
// A picture of the resources (":/Orvane/Images/..."); null when missing.
const QPixmap& LivePicture(const QString& path);
