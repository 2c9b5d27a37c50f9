// The DMX levels window over the main window's tick: opened and closed by the
// levels command, refreshed from the output levels on every tick while it is
// open, left alone once closed, and kept for the next opening.
#include "OutputTestSupport.h"

#include "DMXLevelsDlg.h"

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

} // namespace
