#include "UserPicture.h"

#include "DeclaredPicture.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UserPictureTest, TheDeclaredSizeIsReadBeforeAnythingIsDecoded)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.png");
    ASSERT_TRUE(picturetest::WriteDeclaredPng(huge));
    const UserPicture refused = ReadUserPicture(huge);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_EQ(refused.note, "The picture huge.png (20000 x 20000 pixels) is larger than any screen shows "
                            "(7680 x 4320) and was not loaded.");
    EXPECT_EQ(PictureSizeRefusal(huge), refused.note);

    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));
    const UserPicture read = ReadUserPicture(dir.filePath("small.png"));
    EXPECT_EQ(read.image.size(), QSize(30, 20));
    EXPECT_TRUE(read.note.isEmpty());
    EXPECT_TRUE(PictureSizeRefusal(dir.filePath("small.png")).isEmpty());

    // No picture at all: nothing read, nothing to say.
    EXPECT_TRUE(ReadUserPicture(dir.filePath("missing.png")).note.isEmpty());
    EXPECT_TRUE(ReadUserPicture(QString()).image.isNull());
}

TEST(UserPictureTest, AJpegOverTheBoundIsScaledDownToFit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.jpg");
    {
        // Just over the bound, and so wide that it is decoded at a fraction of
        // its size; one grey, poorly kept, so the file is small.
        QImage big(65000, 520, QImage::Format_Grayscale8);
        big.fill(128);
        ASSERT_TRUE(big.save(path, "JPEG", 1));
    }
    const UserPicture read = ReadUserPicture(path);
    EXPECT_EQ(read.image.size(), QSize(7680, 61));
    EXPECT_EQ(read.note, "The picture big.jpg (65000 x 520 pixels) is larger than any screen shows; it was "
                         "scaled down to 7680 x 61.");
}
