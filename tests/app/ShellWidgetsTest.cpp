/*
 * Checks the shell's widgets as they are built and used: the split bar's click signal and arrow
 * state, the scenes tab widget switching tabs under a drag, the splash screen's text bands, and
 * the main window's menus, tool bar, central tabs and built-in pictures. The MainWindowLayoutTest
 * fixture builds a fresh main window for each test in a temporary program folder, with MIDI and
 * the splash off and quiet dialogs. The tests then reach its parts through accessors, or through
 * findChild by object name.
 */
#include "ChannelTypes.h"
#include "ProfileData.h"
#include "OVSplashScreen.h"
#include "OVSplitBar.h"
#include "Orvane.h"
#include "OutputTestSupport.h"
#include "ScenesTabWidget.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Each click emits ovSplitPressed once and flips State, so two clicks bring the bar back to where
// it began.
TEST(OVSplitBarTest, EachClickAsksOnceAndFlipsTheArrow)
{
    COVSplitBar bar(nullptr);
    bar.resize(COVSplitBar::kWidth, 200);
    bar.show();
    // Resized to kWidth, the bar must come out 11 px wide.
    EXPECT_EQ(bar.width(), 11);
    // A 12 px band centred vertically.
    EXPECT_EQ(bar.ArrowRect().top(), (199 - 0 - 10) / 2);
    // For a 200 px high bar the expected top is (199 - 10) / 2 = 94 in integer division, so the
    // band covers rows 94 to 105.
    EXPECT_EQ(bar.ArrowRect().height(), 12);

    QSignalSpy pressed(&bar, &COVSplitBar::ovSplitPressed);
    EXPECT_FALSE(bar.State());
    // Both clicks, at rows 10 and 150, fall outside rows 94 to 105, so the test holds that a click
    // anywhere on the bar counts, not only one on the arrow.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(bar.State());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_FALSE(bar.State()) << "two clicks bring the left arrow back";
}

// A drag hovering a tab of the scenes or programs list switches to it; a
// third tab and empty tab-bar space change nothing.
TEST(ScenesTabWidgetTest, DragOverTheOtherListsTabSwitchesToIt)
{
    CScenesTabWidget tabs(nullptr);
    tabs.addTab(new QWidget, QStringLiteral("Scenes"));
    tabs.addTab(new QWidget, QStringLiteral("Programs"));
    tabs.addTab(new QWidget, QStringLiteral("Third"));
    tabs.resize(600, 300);
    tabs.show();
    EXPECT_TRUE(tabs.acceptDrops());

    QMimeData mime;
    mime.setData(QStringLiteral("image/ov-scene"), QByteArray());
    // Sends a drag move at pos to the tab widget and reports whether it was accepted; acceptance
    // is expected even where the current tab must not change.
    auto dragAt = [&](const QPoint& pos) {
        QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tabs, &move);
        return move.isAccepted();
    };
    // tabRect is in tab bar coordinates, and the events go to the tab widget, so the bar's
    // position is added to map the point.
    auto tabCentre = [&](int i) { return tabs.tabBar()->tabRect(i).center() + tabs.tabBar()->pos(); };

    // The drag first enters over the first tab and must be accepted there before any move is
    // tried.
    QDragEnterEvent enter(tabCentre(0), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &enter);
    EXPECT_TRUE(enter.isAccepted());

    EXPECT_TRUE(dragAt(tabCentre(1)));
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(dragAt(tabCentre(2)));
    EXPECT_EQ(tabs.currentIndex(), 1) << "only the first two tabs switch";
    const QRect last = tabs.tabBar()->tabRect(2);
    // A point 40 px right of the last tab, on the tab bar's row but over no tab.
    EXPECT_TRUE(dragAt(QPoint(last.right() + 40, last.center().y()) + tabs.tabBar()->pos()));
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(dragAt(tabCentre(0)));
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST(OVSplashScreenTest, ShowsTheMessageAndTheVersionLines)
{
    QPixmap picture(410, 400);
    picture.fill(Qt::black);
    // The message band is (20,275)-(389,374) and the version band (140,40)-(259,79); the same
    // rectangles are probed in the grabbed image below.
    COVSplashScreen splash(picture, Qt::AlignCenter, Qt::white, QRect(QPoint(20, 275), QPoint(389, 374)),
                           QRect(QPoint(140, 40), QPoint(259, 79)));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.VersionText(), QStringLiteral("Quillon 512\nVersion 1.4.0"));
    EXPECT_TRUE(splash.Message().isEmpty());
    splash.SetMessage(QStringLiteral("Loading..."));
    EXPECT_EQ(splash.Message(), QStringLiteral("Loading..."));

    // White text lands in the message band and the version band, nowhere else.
    const QImage shot = splash.grab().toImage();
    // On the black picture, any pixel with a gray value above 128 counts as drawn text.
    auto whiteIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(whiteIn(QRect(QPoint(20, 275), QPoint(389, 374))));
    EXPECT_TRUE(whiteIn(QRect(QPoint(140, 40), QPoint(259, 79))));
    // Rows 120 to 260 lie between the two bands, so nothing white may appear there.
    EXPECT_FALSE(whiteIn(QRect(QPoint(0, 120), QPoint(409, 260))));
}

class MainWindowLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The current folder is saved here and restored in TearDown, after the window is deleted,
        // so later tests start from the same folder.
        m_oldDir = QDir::currentPath();
        OrvaneEnvironment environment;
        environment.m_programDir = m_dir.path();
        environment.m_startMidi = false;
        environment.m_showSplash = false;
        // The start-up pauses (the splash's report of the interfaces) return at once.
        environment.m_dialogs = std::make_shared<output_test::QuietDialogs>();
        // An empty path starts the window on no show file.
        m_window = new Orvane(QString(), environment);
    }
    void TearDown() override
    {
        delete m_window;
        QDir::setCurrent(m_oldDir);
    }

    QTemporaryDir m_dir;
    QString m_oldDir;
    Orvane* m_window = nullptr;
};

// Turns actions into their texts, with "-" for each separator, so menus compare as plain string
// lists.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(MainWindowLayoutTest, MenusAndToolBarReadAsTheUserSeesThem)
{
    const QList<QAction*> menus = m_window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(Texts(menus), (QStringList{"File", "Tools", "Help"}));
    EXPECT_EQ(Texts(menus[0]->menu()->actions()),
              (QStringList{"New", "Open", "Save", "Save as", "-", "Print...", "Print Preview",
                           "Save the Patch in a text document", "-", "Update software", "Close"}));
    // Only the first three Tools entries and the last one are pinned; the entries between may
    // vary.
    EXPECT_EQ(Texts(menus[1]->menu()->actions()).mid(0, 3),
              (QStringList{"DMX Levels", "Live Board", "Stand alone mode"}));
    EXPECT_EQ(Texts(menus[1]->menu()->actions()).last(), QStringLiteral("Hide Presets"));
    // Thirteen entries in all: About, Shortcuts and ten manuals.
    EXPECT_EQ(menus[2]->menu()->actions().size(), 2 + 1 + 10) << "About, Shortcuts and ten manuals";

    auto* toolBar = m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_FALSE(toolBar->isMovable());
    EXPECT_FALSE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    // Only the first seven tool bar entries are compared; the loop below still checks that every
    // later action with text has an icon.
    const QStringList tools = Texts(toolBar->actions()).mid(0, 7);
    EXPECT_EQ(tools, (QStringList{"New", "Open", "Save", "-", "DMX Levels", "Live Board", "Stand alone mode"}));
    for (QAction* action : toolBar->actions()) {
        if (!action->isSeparator() && !action->text().isEmpty()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
}

TEST_F(MainWindowLayoutTest, CentralAreaHoldsTheTabsAndTheSplitBarTogglesTheEffects)
{
    CScenesTabWidget* scenes = m_window->ScenesTabWidget();
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->tabText(0), QStringLiteral("Scenes"));
    EXPECT_EQ(scenes->tabText(1), QStringLiteral("Programs"));
    EXPECT_EQ(scenes->currentIndex(), 0);
    auto* presets = m_window->findChild<QTabWidget*>(QStringLiteral("presetsTab"));
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->tabText(0), QStringLiteral("Presets"));
    EXPECT_EQ(presets->tabText(1), QStringLiteral("Channels"));

    m_window->resize(1000, 700);
    m_window->show();
    QWidget* effects = m_window->findChild<QWidget*>(QStringLiteral("effectsWnd"));
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->isVisible());
    // The click lands at the split bar's centre; each click hides or shows the effects window in
    // turn.
    QTest::mouseClick(m_window->SplitBar(), Qt::LeftButton);
    EXPECT_FALSE(effects->isVisible());
    QTest::mouseClick(m_window->SplitBar(), Qt::LeftButton);
    EXPECT_TRUE(effects->isVisible());

    // The scenes tab widget's current index alone decides IsProgramsSide: index 1 is the programs
    // side, index 0 is not.
    scenes->setCurrentIndex(1);
    EXPECT_TRUE(m_window->IsProgramsSide());
    scenes->setCurrentIndex(0);
    EXPECT_FALSE(m_window->IsProgramsSide());
}

// Every built-in picture the program names is compiled in and loads.
TEST_F(MainWindowLayoutTest, BuiltInPicturesLoad)
{
    // Each name is loaded from under ":/Orvane/Images/"; a null pixmap means the picture is
    // missing from the resources.
    const QStringList names = {
        "Icons/New.png", "Icons/Open.png", "Icons/Save.png", "Icons/Update.png", "Icons/Exit.png",
        "Icons/Levels.png", "Icons/Live.png", "Icons/StandAlone.png", "Icons/SmartPhone.png",
        "Icons/ip.png", "Icons/Nimbra.png", "Icons/Options.png", "Icons/About.png",
        "Icons/ShortCut.png", "Icons/Manual.png", "Icons/DeviceNetworkOn.png",
        "Icons/DeviceNetworkOff.png", "Icons/ArtNetNetworkOn.png", "Icons/ArtNetNetworkOff.png",
        "Icons/SPNetworkOn.png", "Icons/SPNetworkOff.png", "Icons/SmallLeft.png",
        "Icons/SmallRight.png", "Icons/Blue.png", "Icons/Green.png", "OEM/SplashVeskander.png",
        "OEM/IconVeskander.png", "OEM/LogoVeskander.png"};
    for (const QString& name : names)
        EXPECT_FALSE(QPixmap(QStringLiteral(":/Orvane/Images/") + name).isNull()) << name.toStdString();

    struct Button { const char* prefix; QSize size; };
    // Three sizes times three button states give nine Live pictures, and each must have exactly
    // its size's dimensions.
    for (const Button& b : {Button{"Small", QSize(160, 40)}, Button{"", QSize(160, 80)},
                            Button{"Big", QSize(200, 100)}})
        for (const char* state : {"SelButton", "ProgramButton", "SceneButton"}) {
            const QString path = QStringLiteral(":/Orvane/Images/Live/%1%2.png")
                                     .arg(QLatin1String(b.prefix), QLatin1String(state));
            EXPECT_EQ(QPixmap(path).size(), b.size) << path.toStdString();
        }

    const QString channels = QString::fromLatin1(kChannelIconFolder);
    // Every channel type from 0 through kLastChannelType inclusive must have an icon that loads.
    for (int type = 0; type <= kLastChannelType; ++type)
        EXPECT_FALSE(QPixmap(GetChannelTypeIcon(type, channels)).isNull()) << type;
    for (const char* overlay : {"Rotary.png", "Shake.png"})
        EXPECT_EQ(QPixmap(channels + QLatin1String(overlay)).size(), QSize(24, 24)) << overlay;

    struct Family { const char* pattern; int count; };
    // Pictures are numbered from 1 up to each family's count, 28 files in all.
    for (const Family& f : {Family{"LED/LED%1.png", 7}, Family{"TRAD/TRAD%1.png", 4}, Family{"SCAN/SCAN%1.png", 3},
                            Family{"MH/MH%1.png", 7}, Family{"OTHER/LASER%1.png", 1}, Family{"OTHER/OTHER%1.png", 6}})
        for (int i = 1; i <= f.count; ++i) {
            const QString path = QString::fromLatin1(kFixturePictureFolder) + QString::fromLatin1(f.pattern).arg(i);
            EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
        }
}

} // namespace
