// The DMX levels window over the main window's tick: opened and closed by the
// levels command, refreshed from the output levels on every tick while it is
// open, left alone once closed, and kept for the next opening.
#include "OutputTestSupport.h"

#include "DMXLevelsDlg.h"
#include "LiveWnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

#include <QTest>

using namespace output_test;

namespace {

class DmxLevelsTest : public WindowTest
{
};

TEST_F(DmxLevelsTest, TheTickRefreshesTheOpenWindowFromThePlayingOutput)
{
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0));
    ASSERT_TRUE(Start(Path("show.dv2")));
    CProject& project = m_window->Project();
    project.m_currentItem = project.m_scenes[0];
    ASSERT_TRUE(project.Play(false, false));

    EXPECT_EQ(m_window->findChild<CDMXLevelsDlg*>(), nullptr);   // built on first use
    m_window->OnDmxLevels();
    auto* dlg = m_window->findChild<CDMXLevelsDlg*>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());

    const QList<int> expected = FadeLevels(12);
    for (int i = 0; i < expected.size(); ++i) {
        m_window->RunTick(40);
        EXPECT_EQ(dlg->Grid()->Level(0), project.m_outputLevels[0][0]) << "tick " << i;
        EXPECT_EQ(dlg->Grid()->Level(0), expected[i]) << "tick " << i;
    }

    // Closed with Escape: the tick no longer touches it.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    const int shown = dlg->Grid()->Level(0);
    Ticks(10, 40);
    EXPECT_EQ(dlg->Grid()->Level(0), shown);
    EXPECT_NE(project.m_outputLevels[0][0], shown);

    // Opened again: the same window, refreshed at once.
    m_window->OnDmxLevels();
    EXPECT_EQ(m_window->findChild<CDMXLevelsDlg*>(), dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Grid()->Level(0), project.m_outputLevels[0][0]);
    // The command closes it when it is open.
    m_window->OnDmxLevels();
    EXPECT_FALSE(dlg->isVisible());
}

// Over the live board the open levels window goes with the board, where it
// stays on top, and comes back to the main window, at its place, afterwards.
TEST_F(DmxLevelsTest, TheOpenWindowFollowsTheLiveBoardAndComesBack)
{
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0));
    ASSERT_TRUE(Start(Path("show.dv2")));
    m_window->OnDmxLevels();
    auto* before = m_window->findChild<CDMXLevelsDlg*>();
    ASSERT_NE(before, nullptr);
    before->setGeometry(QRect(40, 50, 420, 300));
    const QRect geometry = before->geometry();

    QAction* live = Action(QStringLiteral("Live Board"));
    ASSERT_NE(live, nullptr);
    live->trigger();
    CLiveWnd* board = m_window->LiveBoard();
    ASSERT_NE(board, nullptr);
    auto* over = board->findChild<CDMXLevelsDlg*>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->isVisible());
    EXPECT_EQ(over->geometry(), geometry);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(board->findChildren<CDMXLevelsDlg*>().size(), 1);
    EXPECT_EQ(m_window->findChild<CDMXLevelsDlg*>(), nullptr) << "one levels window at a time";

    // The tick refreshes the adopted window; the command still closes it.
    m_window->RunTick(40);
    EXPECT_EQ(over->Grid()->Level(0), m_window->Project().m_outputLevels[0][0]);

    QTest::mouseClick(board->ExitButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* after = m_window->findChild<CDMXLevelsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isVisible());
    EXPECT_EQ(after->geometry(), geometry);
    EXPECT_EQ(board->findChild<CDMXLevelsDlg*>(), nullptr);
    m_window->OnDmxLevels();
    EXPECT_FALSE(after->isVisible());

    // Closed over the board, it is let go; the next opening makes one here.
    live->trigger();
    m_window->OnDmxLevels();
    ASSERT_NE(board->findChild<CDMXLevelsDlg*>(), nullptr);
    QTest::keyClick(board->findChild<CDMXLevelsDlg*>(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(board->findChild<CDMXLevelsDlg*>(), nullptr);
    QTest::mouseClick(board->ExitButton(), Qt::LeftButton);
    m_window->OnDmxLevels();
    EXPECT_NE(m_window->findChild<CDMXLevelsDlg*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
}

} // namespace
