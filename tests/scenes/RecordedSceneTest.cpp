#include "PlaybackHarness.h"
#include "Project.h"
#include "Scene.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace {

// Cancelling the recording dialog while it previews the recorded scene: the
// preview's stop would only be queued for the next tick, which would then
// meet the deleted scene. It stops at once and stops being current first.
TEST(RecordedScene, DiscardingItsPlayingPreviewStopsItAtOnceBeforeDeletingIt)
{
    TestShow show;
    PlaybackHarness harness(show);
    CFixture* fixture = show.Patch(show.AddProfile({7}), 0, 0, 1);
    show.project.UpdateActiveUniverses(true);
    CScene* recorded = harness.AddScene(QStringLiteral("DMX Record"), 0, 0);
    harness.Set(harness.AddStep(recorded, 0, 1000), fixture, 0, 200);
    harness.Set(harness.AddStep(recorded, 500, 1000), fixture, 0, 20);
    show.project.m_scenes.removeAll(recorded);   // the slot is not the list
    show.project.m_recordingScene = recorded;
    show.project.m_currentItem = recorded;
    ASSERT_TRUE(show.project.Play(false, true));
    harness.Run(4, 25);
    show.project.RequestStop(nullptr, true);     // queued, not yet done

    show.project.DiscardRecordedScene();
    EXPECT_FALSE(show.project.m_running);
    EXPECT_EQ(show.project.m_currentItem, nullptr);
    EXPECT_EQ(show.project.m_recordingScene, nullptr);
    EXPECT_EQ(show.project.m_playingEntry, nullptr);
    harness.Run(3, 25);                          // the sanitizer watches these ticks
    EXPECT_FALSE(show.project.m_running);
    show.project.DiscardRecordedScene();         // an empty slot: nothing
}

} // namespace
