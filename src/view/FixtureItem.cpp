/*
 * Wraps a fixture, or just a profile, for the plan: a symbol painter draws it, and free helpers
 * read and change the fixture's per-beam selection flags. m_selected caches whether the item
 * counts as selected and is set after each change. Painting takes one of three painter routes:
 * per-beam colours, the picture, or the symbol tinted by selection. Hit tests run a rectangle test
 * over the painter's beam rectangles placed at the item's top-left.
 */
#include "FixtureItem.h"

#include "Fixture.h"
#include "Profile.h"

#include <QPainter>

namespace {

const QColor kSelectedBeam(247, 182, 131);
const QColor kBeam(138, 168, 228);

} // namespace

// A null fixture counts as unselected; otherwise the fixture's own IsSelected decides.
bool AnyBeam(const CFixture* fixture)
{
    return fixture && fixture->IsSelected();
}

void SetAllBeams(CFixture* fixture, bool value)
{
    if (fixture)
        for (bool& beam : fixture->m_selectedBeams)
            beam = value;
}

bool SetMarkedBeams(CFixture* fixture, const QList<bool>& marks, bool value)
{
    if (!fixture)
        return false;
    bool any = false;
    // Marks past the beam count, or beams past the marks, are left alone: 5 marks on 3 beams touch
    // beams 0 to 2.
    const int n = std::min(marks.size(), fixture->m_selectedBeams.size());
    for (int i = 0; i < n; ++i)
        if (marks[i]) {
            fixture->m_selectedBeams[i] = value;
            any = true;
        }
    return any;
}

CFixtureItem::CFixtureItem(CFixture* fixture) : m_fixture(fixture)
{
    CProfile* profile = fixture ? fixture->m_profile : nullptr;
    // Without a fixture or profile, the symbol is initialised with shape type 0 and id 0.
    m_painter.Init(profile ? profile->m_shapeType : 0, fixture ? fixture->m_id : 0, profile, 20, 20);
    m_painter.m_fixture = fixture;
    m_rect = m_painter.m_symbolRect;
    m_selected = AnyBeam(fixture);
}

CFixtureItem::CFixtureItem(CProfile* profile)
{
    m_painter.Init(profile ? profile->m_shapeType : 0, 0, profile, 20, 20);
    m_rect = m_painter.m_symbolRect;
}

CFixtureItem::~CFixtureItem() = default;

void CFixtureItem::SetFixture(CFixture* fixture)
{
    m_fixture = fixture;
    m_painter.m_fixture = fixture;
}

void CFixtureItem::UnselectAll()
{
    SetAllBeams(m_fixture, false);
    m_selected = false;
}

void CFixtureItem::SelectAll()
{
    SetAllBeams(m_fixture, true);
    m_selected = true;
}

void CFixtureItem::InvertSelection()
{
    if (m_fixture)
        for (bool& beam : m_fixture->m_selectedBeams)
            beam = !beam;
    m_selected = AnyBeam(m_fixture);
}

// Beams alternate starting with flag; the returned flag is the value the next beam would take, so
// a following item can continue the pattern. E.g. flag true over 3 beams sets on, off, on and
// returns false; a null fixture returns flag unchanged.
bool CFixtureItem::SelectAlternate(bool flag)
{
    if (m_fixture)
        for (bool& beam : m_fixture->m_selectedBeams) {
            beam = flag;
            flag = !flag;
        }
    m_selected = AnyBeam(m_fixture);
    return flag;
}

bool CFixtureItem::SelectBeams(const QList<bool>& marks)
{
    if (!SetMarkedBeams(m_fixture, marks, true))
        return false;
    m_selected = true;
    return true;
}

bool CFixtureItem::UnselectBeams(const QList<bool>& marks)
{
    if (!SetMarkedBeams(m_fixture, marks, false))
        return false;
    m_selected = AnyBeam(m_fixture);
    // Returns whether any beam is still selected after the removal, not whether something was
    // removed.
    return m_selected;
}

void CFixtureItem::PaintFixture(QPainter& painter, CFixture* fixture, const QPoint& topLeft, float zoom,
                                bool colours, bool drawPicture)
{
    m_painter.m_fixture = fixture;
    static const QList<bool> kNoBeams;
    const QList<bool>& beams = fixture ? fixture->m_selectedBeams : kNoBeams;
    if (colours) {
        m_painter.PaintColors(painter, topLeft, zoom, beams, -1);
    } else if (!drawPicture) {
        // Symbol mode tints each beam by its selection; beams past the list's end read false and
        // get the plain colour.
        for (int i = 0; i < m_painter.m_colors.size(); ++i)
            m_painter.m_colors[i] = beams.value(i) ? kSelectedBeam : kBeam;
        m_painter.Paint(painter, topLeft, zoom);
    } else {
        m_painter.PaintPicture(painter, topLeft, zoom, beams);
    }
}

void CFixtureItem::PaintFixtureColors(QPainter& painter, CFixture* fixture, const QPoint& topLeft, float zoom,
                                      int level, bool drawFull)
{
    m_painter.m_fixture = fixture;
    if (fixture)
        m_painter.PaintColors(painter, topLeft, zoom, fixture->m_selectedBeams, drawFull ? level : -1);
}

void CFixtureItem::Paint(QPainter& painter, float zoom, bool colours)
{
    PaintFixture(painter, m_fixture, m_rect.topLeft(), zoom, colours, m_fixture && m_fixture->m_drawPicture);
}

bool CFixtureItem::PlainPixel(float zoom, QRect& device, PlainChannels& channels)
{
    // The painter's fixture is set first because PaintFixture may have left another one there.
    m_painter.m_fixture = m_fixture;
    return m_painter.PlainPixel(m_rect.topLeft(), zoom, device, channels);
}

void CFixtureItem::PaintColors(QPainter& painter, float zoom, int level)
{
    PaintFixtureColors(painter, m_fixture, m_rect.topLeft(), zoom, level, m_fixture && m_fixture->m_drawFull);
}

// Calls hit with the index of every beam whose rectangle, moved by origin, passes test, and
// reports whether any did.
bool CFixtureItem::ForBeamsUnder(const QPoint& origin, const std::function<bool(const QRect&)>& test,
                                 const std::function<void(int)>& hit) const
{
    bool under = false;
    const QList<QRect>& beams = m_painter.GetBeamRects();
    for (int b = 0; b < beams.size(); ++b)
        if (test(beams[b].translated(origin))) {
            under = true;
            hit(b);
        }
    return under;
}

bool CFixtureItem::HitBeams(const std::function<bool(const QRect&)>& test, bool additive, bool exclusive)
{
    // m_selected is rebuilt from the beams the fixture accepts; if no beam is under the test, the
    // old state comes back.
    const bool was = m_selected;
    m_selected = false;
    const bool under = ForBeamsUnder(m_rect.topLeft(), test, [&](int b) {
        if (m_fixture && m_fixture->HitBeam(b, additive, exclusive))
            m_selected = true;
    });
    if (!under)
        m_selected = was;
    return under;
}

bool CFixtureItem::Contains(const QPoint& point, bool additive)
{
    // A point picks exclusively; a band does not.
    return HitBeams([&](const QRect& r) { return r.contains(point); }, additive, true);
}

bool CFixtureItem::Intersects(const QRect& band, bool additive)
{
    return HitBeams([&](const QRect& r) { return r.intersects(band); }, additive, false);
}
