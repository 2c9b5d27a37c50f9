// The patch tab's and the add-fixtures dialog's pictures (src/fixtures),
// written with their own resource file patch_images.qrc.
#pragma once

#include <QDir>
#include <QString>

class QPainter;

// The main window's New, Open and Save pictures (DrawImages.cpp), shared so
// the dialog's profile commands look the same.
void DrawNewIcon(QPainter& p);
void DrawOpenIcon(QPainter& p);
void DrawSaveIcon(QPainter& p);

// 0 when every picture and the resource file are written, else 1.
int DrawPatch(const QDir& imageFolder, const QString& qrcPath);
