// One patched fixture on the 2D plan: its rectangle, whether any of its beams
// is selected, and how a click or a rubber band turns into beam selections.
// The selection itself lives in the fixture's beam flags; drawing goes to the
// embedded symbol painter. The plan view owns its items.
#pragma once

#include "FixturePainter.h"
#include "PlanItem.h"

#include <QList>
#include <QRect>

#include <functional>

class CFixture;
class CProfile;
class QPainter;

class CFixtureItem : public CPlanItem
{
public:
    explicit CFixtureItem(CFixture* fixture);
    // An item without fixture yet, for a fixture being patched.
    explicit CFixtureItem(CProfile* profile);
    virtual ~CFixtureItem();
    CFixtureItem(const CFixtureItem&) = delete;
    CFixtureItem& operator=(const CFixtureItem&) = delete;

    // Binds the item and its painter to the fixture the document created.
    void SetFixture(CFixture* fixture);

    virtual void UnselectAll();
    virtual void SelectAll();
    virtual void InvertSelection();
    // Beams alternately flag, !flag, ...; the value the next beam would get.
    virtual bool SelectAlternate(bool flag);
    virtual bool SelectBeams(const QList<bool>& marks);
    virtual bool UnselectBeams(const QList<bool>& marks);
    virtual void Paint(QPainter& painter, float zoom, bool colours);
    virtual void PaintColors(QPainter& painter, float zoom, int level);
    // What Paint in colours draws, as FixturePainter::PlainPixel gives it;
    // false where only Paint draws the symbol. Not for matrix items.
    bool PlainPixel(float zoom, QRect& device, PlainChannels& channels);
    // A click at a plan point; false when no beam is under it.
    virtual bool Contains(const QPoint& point, bool additive);
    // A rubber band; false when it touches no beam.
    virtual bool Intersects(const QRect& band, bool additive);

    CFixture* m_fixture = nullptr;   // not owned; null for a profile-only item
    bool m_selected = false;
    QRect m_storedRect;              // at the start of a drag
    FixturePainter m_painter;

protected:
    // Draws one fixture's symbol at topLeft as the plan shows it, with the
    // draw flags given (the fixture's own, or its matrix's).
    void PaintFixture(QPainter& painter, CFixture* fixture, const QPoint& topLeft, float zoom, bool colours,
                      bool drawPicture);
    void PaintFixtureColors(QPainter& painter, CFixture* fixture, const QPoint& topLeft, float zoom, int level,
                            bool drawFull);
    // Calls hit(beam) for every beam of the painter whose rectangle, moved to
    // origin, passes the test; false when none did.
    // The click and band tests: HitBeam on every beam that passes the test;
    // the selected flag kept when none does.
    bool HitBeams(const std::function<bool(const QRect&)>& test, bool additive, bool exclusive);
    bool ForBeamsUnder(const QPoint& origin, const std::function<bool(const QRect&)>& test,
                       const std::function<void(int)>& hit) const;
};

// Any beam of the fixture selected; false without fixture.
bool AnyBeam(const CFixture* fixture);
// Sets the beams marked true to value (over the shorter list); false when no mark was true.
bool SetMarkedBeams(CFixture* fixture, const QList<bool>& marks, bool value);
// Sets every beam flag of the fixture to value.
void SetAllBeams(CFixture* fixture, bool value);
