/*
 * Shows one GIF as a movie scaled into a label centred in a fixed 64 x 84 frame, and draws the
 * frame red while selected. A press on an unselected thumbnail marks it and reports its index. The
 * owner clears the previous one through SetSelected, which repaints only on a real change.
 */
#include "GifViewerCtrl.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 84;
constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 80;

} // namespace

CGifViewerCtrl::CGifViewerCtrl(int index, const QString& path, QWidget* parent)
    : QWidget(parent), m_index(index)
{
    setFixedSize(kWidth, kHeight);
    m_label = new QLabel(this);
    // Centring leaves 2 px on each side: (64 − 60) / 2 and (84 − 80) / 2.
    m_label->setGeometry((kWidth - kPictureWidth) / 2, (kHeight - kPictureHeight) / 2,
                         kPictureWidth, kPictureHeight);
    // Presses belong to the thumbnail, not to the picture.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_movie = new QMovie(path, QByteArray(), this);
    m_movie->setScaledSize(QSize(kPictureWidth, kPictureHeight));
    m_label->setMovie(m_movie);
    m_movie->start();
}

void CGifViewerCtrl::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void CGifViewerCtrl::mousePressEvent(QMouseEvent*)
{
    // Pressing the already chosen thumbnail reports nothing.
    if (m_selected)
        return;
    m_selected = true;
    update();
    emit selChanged(m_index);
}

void CGifViewerCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_selected ? QColor(255, 0, 0) : QColor(50, 50, 50), 2, Qt::SolidLine,
                  Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}
