// The 2D plan driven as a user drives it: clicks, Ctrl and Shift clicks,
// drags, rubber bands, the context menu, placement and zoom, offscreen.
#include "ViewTestSupport.h"

#include "ControlSeams.h"
#include "DeclaredPicture.h"
#include "FixtureItem.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "MatrixDimDlg.h"
#include "MatrixItem.h"
#include "TestWaits.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QPainter>
#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace view_test;

namespace {

void Send(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &event);
}

void Click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton)
{
    Send(w, QEvent::MouseButtonPress, pos, button, button, mods);
    Send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
}

void Drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, mods);
    Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
}

// Records the menus the plan opens and picks nothing.
class MenuSeams : public CControlSeams
{
public:
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        ++menus;
        return nullptr;
    }
    int menus = 0;
    QStringList texts;
};

// The plan painted alone over the part given, each pixel in its place, on a
// black picture of the plan's size.
QImage RenderedPart(CFixturesView& view, const QRect& part)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    view.render(&image, part.topLeft(), QRegion(part));
    return image;
}

int DifferentPixels(const QImage& a, const QImage& b, const QRect& part)
{
    int different = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y);
    return different;
}

class CountingHost : public RecordingProjectHost
{
public:
    void SetModified() override { ++m_modified; }
    int m_modified = 0;
};

// A plan at zoom 1 with single-beam fixtures at the given places.
class PlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_show.project.SetHost(&m_host);
        m_profile = m_show.AddProfile({ChannelType::Dimmer});
        m_seams = std::make_shared<MenuSeams>();
        SetControlSeams(m_seams);
    }
    void TearDown() override { SetControlSeams(nullptr); }

    CFixtureItem* Add(const QPoint& topLeft)
    {
        CFixture* fixture = m_show.Patch(m_profile, 0, m_view.FixtureItemCount() * 2, m_view.FixtureItemCount() + 1);
        auto* item = new CFixtureItem(fixture);
        item->m_rect.moveTopLeft(topLeft);
        m_view.AddFixtureItem(item);
        return item;
    }
    QList<bool> Selected() const
    {
        QList<bool> flags;
        for (const CFixtureItem* item : m_view.FixtureItems())
            flags << item->m_selected;
        return flags;
    }

    TestShow m_show;
    CountingHost m_host;
    CProfile* m_profile = nullptr;
    std::shared_ptr<MenuSeams> m_seams;
    CFixturesView m_view{1.0f, nullptr};
};

} // namespace

TEST_F(PlanTest, SizeFollowsSceneAndZoom)
{
    EXPECT_EQ(m_view.size(), QSize(600, 400));
    m_view.m_zoom = 0.1f;
    m_view.ApplyZoom();
    EXPECT_EQ(m_view.size(), QSize(60, 40));
    m_view.m_zoom = 0.25f;
    m_view.SetSceneSize(1000, 300);
    EXPECT_EQ(m_view.size(), QSize(250, 75));
    // A scene below one unit is kept but changes nothing on screen.
    m_view.SetSceneSize(0, 300);
    EXPECT_EQ(m_view.size(), QSize(250, 75));
}

TEST_F(PlanTest, EmptyPlanOriginsAndExtent)
{
    EXPECT_EQ(m_view.GetNewItemsOrigin(100, 100), QPoint(10, 10));
    EXPECT_EQ(m_view.GetSelectionCentre(), m_view.m_sceneRect.center());
    EXPECT_EQ(m_view.GetSelectionTopLeft(), QPoint(599, 399));
    m_view.SetPosCircle();
    EXPECT_EQ(m_host.m_modified, 1);

    Add(QPoint(10, 10));
    Add(QPoint(50, 30));
    EXPECT_EQ(m_view.GetItemsExtent(), QRect(QPoint(0, 0), QPoint(79, 59)));
    // Beside the items while the scene is too low for a block under them.
    EXPECT_EQ(m_view.GetNewItemsOrigin(100, 380), QPoint(90, 10));
    EXPECT_EQ(m_view.GetNewItemsOrigin(100, 100), QPoint(10, 70));
}

TEST_F(PlanTest, ClicksSelectCtrlTogglesAndEmptyGroundClears)
{
    Add(QPoint(10, 10));
    Add(QPoint(50, 10));
    QSignalSpy changed(&m_view, &CFixturesView::selChanged);
    Click(&m_view, QPoint(15, 15));
    EXPECT_EQ(Selected(), QList<bool>({true, false}));
    Click(&m_view, QPoint(55, 15));
    EXPECT_EQ(Selected(), QList<bool>({false, true}));
    Click(&m_view, QPoint(15, 15), Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<bool>({true, true}));
    Click(&m_view, QPoint(55, 15), Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<bool>({true, false}));
    EXPECT_EQ(changed.count(), 4);
    // A click on empty ground tests that point alone and clears, with Ctrl too.
    Click(&m_view, QPoint(300, 300), Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<bool>({false, false}));
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(PlanTest, RubberBandSelectsWhatItTouches)
{
    Add(QPoint(10, 10));
    Add(QPoint(50, 10));
    Add(QPoint(200, 200));
    Drag(&m_view, QPoint(5, 5), QPoint(60, 40));
    EXPECT_EQ(Selected(), QList<bool>({true, true, false}));
    Drag(&m_view, QPoint(190, 190), QPoint(230, 230), Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<bool>({true, true, true}));
    Drag(&m_view, QPoint(190, 190), QPoint(230, 230));
    EXPECT_EQ(Selected(), QList<bool>({false, false, true}));
}

TEST_F(PlanTest, DragsMoveTheSelectionAndClampAtTheSceneEdge)
{
    CFixtureItem* a = Add(QPoint(10, 10));
    CFixtureItem* b = Add(QPoint(50, 10));
    Click(&m_view, QPoint(15, 15));
    Click(&m_view, QPoint(55, 15), Qt::ControlModifier);
    Drag(&m_view, QPoint(55, 15), QPoint(85, 45));
    EXPECT_EQ(a->m_rect, QRect(40, 40, 20, 20));
    EXPECT_EQ(b->m_rect, QRect(80, 40, 20, 20));

    Drag(&m_view, QPoint(45, 45), QPoint(-300, -300));
    EXPECT_EQ(a->m_rect, QRect(0, 0, 20, 20));
    EXPECT_EQ(b->m_rect, QRect(0, 0, 20, 20));
    Drag(&m_view, QPoint(5, 5), QPoint(900, 900));
    EXPECT_EQ(a->m_rect, QRect(580, 380, 20, 20));

    // Magnetic snaps only while the grid is shown.
    m_view.m_magnetic = true;
    Drag(&m_view, QPoint(585, 385), QPoint(552, 352));
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(547, 347));
    m_view.m_gridShown = true;
    Drag(&m_view, QPoint(550, 350), QPoint(520, 320));
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(510, 310));
}

TEST_F(PlanTest, LockedPlanTogglesWithoutMovingAndRightClickOpensTheMenu)
{
    CFixtureItem* a = Add(QPoint(10, 10));
    Add(QPoint(50, 10));
    QAction line(QStringLiteral("Line"));
    m_view.m_menuActions = {&line, nullptr};
    m_view.m_locked = true;
    Click(&m_view, QPoint(15, 15));
    Click(&m_view, QPoint(55, 15));
    EXPECT_EQ(Selected(), QList<bool>({true, true}));
    Drag(&m_view, QPoint(15, 15), QPoint(100, 100));
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(10, 10));
    m_view.SetPosLine();
    EXPECT_EQ(m_host.m_modified, 0);

    m_view.m_locked = false;
    Click(&m_view, QPoint(300, 300), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(m_seams->menus, 0);
    Send(&m_view, QEvent::MouseButtonPress, QPoint(15, 15), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Send(&m_view, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    Send(&m_view, QEvent::MouseButtonRelease, QPoint(90, 90), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(m_seams->menus, 1);
    EXPECT_EQ(m_seams->texts, QStringList({QStringLiteral("Line"), QStringLiteral("-")}));
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(10, 10));
}

TEST_F(PlanTest, PlacementOnALineACircleAndInRows)
{
    CFixtureItem* a = Add(QPoint(100, 100));
    CFixtureItem* b = Add(QPoint(300, 50));
    CFixtureItem* c = Add(QPoint(590, 200));
    m_view.SelectAll();
    m_view.SetPosLine();
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(100, 50));
    EXPECT_EQ(b->m_rect.topLeft(), QPoint(120, 50));
    EXPECT_EQ(c->m_rect.topLeft(), QPoint(140, 50));

    // r = 20 * 3 / 3; centre of the top-left corners (120, 50).
    m_view.SetPosCircle();
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(140, 50));
    EXPECT_EQ(b->m_rect.topLeft(), QPoint(110, 67));
    EXPECT_EQ(c->m_rect.topLeft(), QPoint(110, 32));

    int columns = 0;
    int result = QDialog::Rejected;
    CMatrixDimDlg::SetRunner([&](CMatrixDimDlg& dialog) {
        columns = dialog.GetColumns();
        return result;
    });
    m_view.SetPosMatrix();
    EXPECT_EQ(a->m_rect.topLeft(), QPoint(140, 50));
    result = QDialog::Accepted;
    m_view.SetPosMatrix();
    ASSERT_GT(columns, 0);
    const QList<CFixtureItem*> items{a, b, c};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(items[k]->m_rect.topLeft(), QPoint(110 + (k % columns) * 20, 32 + (k / columns) * 20)) << k;
    CMatrixDimDlg::SetRunner({});
}

TEST_F(PlanTest, SelectionCommandsRunAcrossItems)
{
    CProfile* bar = BeamsProfile(m_show, {{0, 0}, {1, 0}, {2, 0}});
    auto* item = new CFixtureItem(m_show.Patch(bar, 0, 0, 1));
    m_view.AddFixtureItem(item);
    CFixtureItem* single = Add(QPoint(100, 100));
    single->m_fixture->m_address = 20;
    QSignalSpy changed(&m_view, &CFixturesView::selChanged);
    m_view.SelectAlternate();
    EXPECT_EQ(item->m_fixture->m_selectedBeams, QList<bool>({true, false, true}));
    EXPECT_FALSE(single->m_selected);
    m_view.InvertSelection();
    EXPECT_EQ(item->m_fixture->m_selectedBeams, QList<bool>({false, true, false}));
    EXPECT_TRUE(single->m_selected);

    m_show.project.m_computedLevels[0][2] = 0;
    m_show.project.m_computedLevels[0][single->m_fixture->m_address] = 9;
    m_view.SelectActive();
    EXPECT_FALSE(item->m_selected);
    EXPECT_TRUE(single->m_selected);
    m_view.SelectGroup({item->m_fixture, nullptr}, {{false, false, true}, {true}});
    EXPECT_EQ(item->m_fixture->m_selectedBeams, QList<bool>({false, false, true}));
    m_view.UnselectGroup({item->m_fixture}, {{true, true, true}});
    EXPECT_FALSE(item->m_selected);
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(PlanTest, HoveringAFixtureShowsItsToolTip)
{
    Add(QPoint(10, 10));
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    Send(&m_view, QEvent::MouseMove, QPoint(15, 15), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("F1 - #1\n@ : 1 - 1 [U1]"));
    Send(&m_view, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kEventWaitMs));
}

// The plan paints only what a paint exposes: every pixel of a part painted
// alone is the pixel of the whole plan, symbols half inside, overlapping
// ones in their order, at any zoom, and after items moved while playing or
// while editing.
TEST_F(PlanTest, APaintOfAPartDrawsExactlyWhatTheWholePlanShowsThere)
{
    constexpr int kColumns = 24;
    constexpr int kRows = 16;
    constexpr int kPitch = 15;   // symbols are 20 units wide: neighbours overlap
    QList<CFixtureItem*> items;
    for (int i = 0; i < kColumns * kRows; ++i) {
        CFixture* fixture = m_show.Patch(m_profile, i / 256, (i % 256) * 2, i + 1);
        m_show.project.m_computedLevels[size_t(i / 256)][size_t((i % 256) * 2)] = quint8(i * 37);
        auto* item = new CFixtureItem(fixture);
        item->m_rect.moveTopLeft(QPoint(5 + (i % kColumns) * kPitch, 5 + (i / kColumns) * kPitch));
        m_view.AddFixtureItem(item);
        items << item;
    }
    m_view.SetSceneSize(500, 300);   // room beside the symbols
    m_view.m_editingDisabled = true;   // live colours, as while playing

    // Pixels of the exposed rectangle painted alone, against the whole plan.
    auto check = [&](const QRect& exposed, const char* what) {
        const QRect inside = exposed & m_view.rect();
        EXPECT_EQ(DifferentPixels(RenderedPart(m_view, inside), RenderedPart(m_view, m_view.rect()), inside), 0)
            << what << " at zoom " << m_view.m_zoom;
    };
    struct Case { float zoom; QRect exposed; const char* what; };
    for (const Case& c : {Case{1.0f, QRect(97, 53, 41, 29), "cutting through symbols"},
                          Case{1.0f, QRect(0, 0, 500, 300), "the whole plan"},
                          Case{1.0f, QRect(360, 240, 140, 60), "past the last symbols"},
                          Case{1.0f, QRect(19, 19, 2, 2), "a corner where four symbols overlap"},
                          Case{3.0f, QRect(301, 157, 123, 77), "cutting through symbols"},
                          Case{3.0f, QRect(1000, 700, 500, 200), "the far corner"},
                          Case{0.5f, QRect(33, 21, 17, 9), "cutting through symbols"}}) {
        m_view.m_zoom = c.zoom;
        m_view.ApplyZoom();
        check(c.exposed, c.what);
    }
    m_view.m_zoom = 1.0f;
    m_view.ApplyZoom();

    // Dragged across the plan while playing: found at its new place.
    Click(&m_view, QPoint(7, 7));
    Drag(&m_view, QPoint(7, 7), QPoint(430, 260));
    ASSERT_EQ(items[0]->m_rect.topLeft(), QPoint(428, 258));
    check(QRect(420, 250, 30, 30), "the dragged symbol's new place");
    check(QRect(0, 0, 30, 30), "the dragged symbol's old place");
    // Moved by another part of the program while editing.
    m_view.m_editingDisabled = false;
    items[1]->m_rect.moveTopLeft(QPoint(450, 100));
    check(QRect(440, 95, 40, 30), "a symbol moved from outside");
    check(QRect(15, 0, 30, 30), "where it was");
}

// While the show plays, the plan paints its pixels straight from their
// levels: every symbol shows as the symbol painter's own fills draw it, the
// pixels next to symbols of other kinds, in list order where they overlap,
// selected or not, whole or in part, at every zoom, after the levels move.
TEST_F(PlanTest, APlayingPlanShowsEachPixelAsThePainterDrawsIt)
{
    TestChannel dimmer(ChannelType::Dimmer);
    dimmer.dimmerStart = 0;
    CProfile* circle = m_show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    circle->m_shapeType = SymbolShape::Circle;
    const QList<CProfile*> profiles = {
        m_show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}),
        m_show.AddProfile({ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow}),
        m_show.AddProfile({ChannelType::Blue, ChannelType::Red, ChannelType::Green}),
        m_show.AddProfile({dimmer, ChannelType::Red, ChannelType::Green, ChannelType::Blue}),
        m_show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White}),
        circle,
    };
    constexpr int kColumns = 18;
    constexpr int kPitch = 15;   // symbols are 20 units wide: neighbours overlap
    quint32 seed = 2026;
    auto random = [&]() {
        seed = seed * 1103515245u + 12345u;
        return quint8(seed >> 16);
    };
    for (int i = 0; i < 12 * kColumns; ++i) {
        // Most are plain pixels, as on a wall; the last sits at the end of
        // its universe, its blue past it.
        const int kind = i % 5 == 4 ? 3 + (i / 5) % 3 : (i / 5) % 3;
        const int address = i == 12 * kColumns - 1 ? 510 : (i % 120) * 4;
        CFixture* fixture = m_show.Patch(profiles[kind], i / 120, address, i + 1);
        auto* item = new CFixtureItem(fixture);
        item->m_rect.moveTopLeft(QPoint(5 + (i % kColumns) * kPitch, 5 + (i / kColumns) * kPitch));
        m_view.AddFixtureItem(item);
    }
    auto play = [&]() {
        for (UniverseBuffer& levels : m_show.project.m_computedLevels)
            for (quint8& level : levels)
                level = random();
    };
    m_view.SetSceneSize(300, 200);
    m_view.m_editingDisabled = true;   // as while playing

    // The view's paint of a part, against every symbol painted by a painter
    // whose clip keeps it from writing pixels straight.
    auto check = [&](const QRect& part, const char* what) {
        QImage expected(m_view.size(), QImage::Format_RGB32);
        expected.fill(m_view.m_backColor);
        {
            QPainter painter(&expected);
            painter.setClipRect(expected.rect());
            for (CFixtureItem* item : m_view.FixtureItems())
                item->Paint(painter, m_view.m_zoom, true);
        }
        const QRect inside = part & m_view.rect().adjusted(1, 1, -1, -1);   // inside the frame
        EXPECT_EQ(DifferentPixels(RenderedPart(m_view, inside), expected, inside), 0)
            << what << " at zoom " << m_view.m_zoom;
    };
    for (const float zoom : {1.0f, 0.25f, 0.5f, 3.0f}) {
        m_view.m_zoom = zoom;
        m_view.ApplyZoom();
        play();
        check(m_view.rect(), "the whole plan");
        check(QRect(m_view.width() / 3 + 1, m_view.height() / 4 + 3, m_view.width() / 5, m_view.height() / 3),
              "a part cutting through symbols");
        play();
        check(m_view.rect(), "the levels moved");
    }
    m_view.m_zoom = 1.0f;
    m_view.ApplyZoom();
    m_view.SelectAll();
    check(m_view.rect(), "every symbol selected");
    m_view.UnselectAll(true);
    Click(&m_view, QPoint(5 + 7 * kPitch + 3, 5 + 2 * kPitch + 3));
    ASSERT_EQ(Selected().count(true), 1);
    check(m_view.rect(), "a symbol clicked");
    CFixtureItem* gone = m_view.FixtureItems()[3];
    m_view.RemoveFixtureItem(gone);
    delete gone;
    check(m_view.rect(), "a symbol taken out");
}

// A plan picture declaring a size no screen shows is refused before anything
// decodes it; the plan says so where the picture would be.
TEST_F(PlanTest, APictureDeclaringAHugeSizeIsRefusedAndThePlanSaysSo)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("plan.png");
    ASSERT_TRUE(picturetest::WriteDeclaredPng(huge));
    // As the fixtures window hands the show's plan settings over.
    m_view.m_pictureShown = true;
    m_view.m_picturePath = huge;
    m_view.LoadBackgroundPicture();
    m_view.ApplyZoom();
    EXPECT_TRUE(m_view.PictureNote().contains("plan.png (20000 x 20000 pixels) is larger than any screen shows"));
    const QImage shot = m_view.grab().toImage();
    EXPECT_GT(picturetest::NotePixels(shot, QRect(0, 0, shot.width(), 60)), 20) << "the note is written on the plan";
}
