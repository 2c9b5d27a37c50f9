#include "EditorsFixture.h"

#include "FailingAllocations.h"
#include "MergeScenesDlg.h"

#include <QCheckBox>

namespace {

class MergeScenesTest : public EditorsFixture
{
protected:
    // Runs Merge scenes, ticking these rows in this order (and unticking the
    // rows in untick afterwards); accepted unless cancel.
    void Merge(const QList<int>& ticks, const QList<int>& untick = {}, bool cancel = false)
    {
        shell.m_onExec = [=](QDialog* dialog) {
            auto* merge = qobject_cast<CMergeScenesDlg*>(dialog);
            if (!merge)
                return int(QDialog::Rejected);
            for (int row : ticks + untick)
                qobject_cast<QCheckBox*>(merge->Table()->cellWidget(row, 0))->click();
            return int(cancel ? QDialog::Rejected : QDialog::Accepted);
        };
        Press(scenes->ToolBar(), QStringLiteral("Merge scenes"));
    }
    static QList<QPair<int, int>> Times(const CScene* scene)
    {
        QList<QPair<int, int>> times;
        for (const CStep* step : scene->m_steps)
            times.append({step->m_fade, step->m_hold});
        return times;
    }
};

TEST_F(MergeScenesTest, DialogListsEverySceneAndKeepsTheTickOrder)
{
    for (const char* name : {"A", "B", "C"})
        SceneWithSteps(QString::fromLatin1(name), {{0, 1000}});
    CMergeScenesDlg dialog(nullptr, &show.project);
    ASSERT_EQ(dialog.Table()->rowCount(), 3);
    EXPECT_EQ(dialog.Table()->item(1, 1)->text(), QStringLiteral("B"));
    const auto box = [&](int row) { return qobject_cast<QCheckBox*>(dialog.Table()->cellWidget(row, 0)); };
    box(2)->click();
    box(0)->click();
    box(1)->click();
    box(2)->click();   // unticked: out of the merge
    box(2)->click();   // ticked again: at the end
    const QList<CScene*>& s = show.project.m_scenes;
    EXPECT_EQ(dialog.Chosen(), QList<CScene*>({s[0], s[1], s[2]}));
    box(0)->setProperty("sceneindex", 7);   // no such scene: passed over
    box(0)->click();
    EXPECT_EQ(dialog.Chosen().size(), 3);
}

// X holds 4 s; Y holds 2 s, then fades 1 s into a 2 s hold. X's hold is cut at
// Y's boundaries and the rest of Y's pass follows.
TEST_F(MergeScenesTest, MergingCutsBothPassesOnOneTimeLine)
{
    CScene* x = SceneWithSteps(QStringLiteral("X"), {{0, 4000}});
    SceneWithSteps(QStringLiteral("Y"), {{0, 2000}, {1000, 2000}});
    Merge({0, 1});
    ASSERT_EQ(show.project.m_scenes.size(), 3);
    const CScene* merged = show.project.m_scenes[2];
    EXPECT_EQ(merged->m_name, QStringLiteral("Scene 3"));
    EXPECT_EQ(merged->m_kind, kSceneKind);
    EXPECT_EQ(Times(merged), (QList<QPair<int, int>>{{0, 2000}, {1000, 0}, {0, 1000}, {0, 1000}}));
    EXPECT_EQ(show.project.m_currentItem, merged);
    EXPECT_EQ(scenes->Table()->rowCount(), 3);
    EXPECT_EQ(scenes->Table()->currentRow(), 2);
    EXPECT_EQ(Times(x), (QList<QPair<int, int>>{{0, 4000}}));
    EXPECT_GT(host.m_modified, 0);
}

TEST_F(MergeScenesTest, OneSceneIsCopiedAndNothingIsMadeWithoutSteps)
{
    CScene* b = SceneWithSteps(QStringLiteral("B"), {{300, 1000}, {0, 500}});
    b->m_loopCount = 3;
    SceneWithSteps(QStringLiteral("Empty"), {});
    Merge({1});
    EXPECT_EQ(show.project.m_scenes.size(), 2);
    Merge({0}, {}, true);
    EXPECT_EQ(show.project.m_scenes.size(), 2);
    Merge({1, 0});
    ASSERT_EQ(show.project.m_scenes.size(), 3);
    const CScene* merged = show.project.m_scenes[2];
    EXPECT_EQ(Times(merged), Times(b));
    EXPECT_NE(merged->m_steps[0], b->m_steps[0]);
    EXPECT_EQ(merged->m_loopCount, 0);
}

// A merge that finds no memory for some step or record of the new scene adds
// nothing: the list, the rows, the current scene and the sources are as they
// were, the wait cursor is gone and the user is told under "Merge scenes";
// with its memory the same merge adds the scene.
TEST_F(MergeScenesTest, AMergeShortOfMemoryAddsNothingAndSaysSo)
{
    CScene* x = SceneWithSteps(QStringLiteral("X"), {{0, 4000}});
    CScene* y = SceneWithSteps(QStringLiteral("Y"), {{0, 2000}, {1000, 2000}});
    ClickCell(scenes->Table(), 0, 0);
    const QList<CScene*> list = show.project.m_scenes;
    int told = 0;
    const int refusals = FailingAllocations::EveryFailure(
        nullptr, [&] { Merge({0, 1}); },
        [&] {
            EXPECT_EQ(show.project.m_scenes, list);
            EXPECT_EQ(scenes->Table()->rowCount(), 2);
            EXPECT_EQ(show.project.m_currentItem, x);
            EXPECT_EQ(Times(x), (QList<QPair<int, int>>{{0, 4000}}));
            EXPECT_EQ(Times(y), (QList<QPair<int, int>>{{0, 2000}, {1000, 2000}}));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(host.Calls().count(QStringLiteral("TellNoMemory Merge scenes")), ++told);
        },
        1, FailingAllocations::Walk::kGrowthPoints);
    EXPECT_GT(refusals, 5);
    ASSERT_EQ(show.project.m_scenes.size(), 3);
    EXPECT_EQ(Times(show.project.m_scenes[2]), (QList<QPair<int, int>>{{0, 2000}, {1000, 0}, {0, 1000}, {0, 1000}}));
    EXPECT_EQ(scenes->Table()->rowCount(), 3);
}

} // namespace
