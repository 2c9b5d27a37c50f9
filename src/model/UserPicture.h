// Pictures the user names (plan background, scene button pictures, live
// board backgrounds, media stills and GIFs) are read through here: the size
// the file declares is read first, so a small file declaring a huge picture
// cannot make the program allocate gigabytes.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The most a screen shows: an 8K display.
constexpr int kMaxPictureWidth = 7680;
constexpr int kMaxPictureHeight = 4320;
constexpr qint64 kMaxPicturePixels = qint64(kMaxPictureWidth) * kMaxPictureHeight;

struct UserPicture
{
    QImage image;       // null when nothing was read
    QString note;       // what was refused or scaled down, for the user; empty when nothing was
};

// Reads the picture. One larger than kMaxPicturePixels is scaled down while
// it is decoded where its format allows that (JPEG), else refused; either
// way the note says so. A file that is no picture gives a null image and no note.
UserPicture ReadUserPicture(const QString& path);

// For readers that decode on their own (animations): the note refusing the
// file's declared size, or empty when it is small enough or declares none.
QString PictureSizeRefusal(const QString& path);
