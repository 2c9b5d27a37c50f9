/*
 * Loads a picture file through ReadUserPicture, keeps its note, and paints the pixmap in the
 * largest centred rectangle that keeps its proportions.
 */
#include "PictureViewer.h"

#include "UserPicture.h"

#include <QPainter>

namespace {
const QColor kBackground(100, 100, 100);
}

CPictureViewer::CPictureViewer(QWidget* parent) : QWidget(parent)
{
}

bool CPictureViewer::SetFile(const QString& path)
{
    // The path is kept even when no picture loads, so it is paintEvent's null check that leaves
    // the widget grey.
    m_file = path;
    const UserPicture picture = ReadUserPicture(path);
    m_note = picture.note;
    m_pixmap = QPixmap::fromImage(picture.image);
    update();
    return !m_pixmap.isNull();
}

QRect CPictureViewer::FitRect(const QSize& widget, const QSize& picture)
{
    const int w = widget.width();
    const int h = widget.height();
    if (picture.isEmpty() || w <= 0 || h <= 0)
        return QRect();
    // The wider of the two ratios decides which side fills the widget.
    if (double(picture.width()) / picture.height() > double(w) / h) {
        // Example: a widget of 200x100 and a picture of 400x100 give 4 above 2, so height =
        // 200*100/400 = 50 and the rect is (0, 25, 200, 50).
        const int height = w * picture.height() / picture.width();
        return QRect(0, (h - height) / 2, w, height);
    }
    const int width = h * picture.width() / picture.height();
    return QRect((w - width) / 2, 0, width, h);
}

void CPictureViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_file.isEmpty() || m_pixmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(FitRect(size(), m_pixmap.size()), m_pixmap);
}
