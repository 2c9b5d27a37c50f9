// Shared by the plan tests: a show with profiles and fixtures (TestShow), the
// matrix hooks, and pixels read from a plan painted offscreen.
#pragma once

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Matrix.h"
#include "Profile.h"
#include "TestShow.h"

#include <QImage>
#include <QPainter>

namespace view_test {

// A profile with beams laid out at these cell positions (x, y), each beam one
// channel of the given type.
inline CProfile* BeamsProfile(TestShow& show, const QList<QPointF>& cells, int type = ChannelType::Dimmer)
{
    QList<TestChannel> channels;
    for (int i = 0; i < cells.size(); ++i) {
        TestChannel c(type);
        c.beams = QByteArray(1, char(i));
        channels.append(c);
    }
    CProfile* profile = show.AddProfile(channels, cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        profile->m_beams[size_t(i)]->m_x = float(cells[i].x());
        profile->m_beams[size_t(i)]->m_y = float(cells[i].y());
    }
    profile->UpdateBeamExtent();
    return profile;
}

// A white image of that size, painted on by draw.
template <class Draw>
QImage Painted(const QSize& size, Draw&& draw)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

inline QList<bool> Beams(const CFixture* fixture)
{
    return fixture->m_selectedBeams;
}

} // namespace view_test
