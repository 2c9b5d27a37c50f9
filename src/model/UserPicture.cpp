#include "UserPicture.h"

#include "TextList.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr int kTextRefused = 428;       // "The picture %1 (%2 pixels) is larger than any screen shows (%3) ..."
constexpr int kTextNoSize = 429;        // "The picture %1 does not declare its size and was not loaded."
constexpr int kTextScaledDown = 430;    // "The picture %1 (%2 pixels) is larger than any screen shows; ..."

bool TooLarge(const QSize& size)
{
    return qint64(size.width()) * size.height() > kMaxPicturePixels;
}

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString Refusal(const QString& path, const QSize& size)
{
    return GetText(kTextRefused).arg(QFileInfo(path).fileName(), SizeText(size),
                                     SizeText(QSize(kMaxPictureWidth, kMaxPictureHeight)));
}

} // namespace

UserPicture ReadUserPicture(const QString& path)
{
    UserPicture result;
    if (path.isEmpty())
        return result;
    QImageReader reader(path);
    const QSize declared = reader.size();
    if (!declared.isValid()) {
        // A format that cannot tell its size before decoding is not trusted.
        if (reader.canRead())
            result.note = GetText(kTextNoSize).arg(QFileInfo(path).fileName());
        return result;
    }
    if (TooLarge(declared)) {
        // Only a reader that scales while it decodes keeps the memory bounded.
        if (reader.format() != "jpeg") {
            result.note = Refusal(path, declared);
            return result;
        }
        const QSize fitted = declared.scaled(QSize(kMaxPictureWidth, kMaxPictureHeight), Qt::KeepAspectRatio);
        reader.setScaledSize(fitted);
        result.note = GetText(kTextScaledDown).arg(QFileInfo(path).fileName(), SizeText(declared), SizeText(fitted));
    }
    result.image = reader.read();
    if (result.image.isNull())
        result.note.clear();
    return result;
}

QString PictureSizeRefusal(const QString& path)
{
    const QSize declared = QImageReader(path).size();
    return declared.isValid() && TooLarge(declared) ? Refusal(path, declared) : QString();
}
