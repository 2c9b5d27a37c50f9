// Steps put into a scene or program as one change: whole, or, when memory
// runs out at any allocation on the way (or in the refresh that follows),
// not at all: the item's steps, records, current step, selection and
// activated channels as they were.
#include "StepsEdit.h"

#include "ChannelTypes.h"
#include "FailingAllocations.h"
#include "Fixture.h"
#include "MemoryGrowth.h"
#include "PlaybackHarness.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"
#include "XmlEncoding.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// What the item holds that a user sees or hears: every step's times and
// records, the current step, the selection and the activated channels.
QString Shape(const CScene& item)
{
    QString text;
    for (const CStep* step : item.m_steps) {
        text += QStringLiteral("[%1/%2").arg(step->m_fade).arg(step->m_hold);
        for (const CStepFixture* record : step->m_fixtures) {
            const CFixture* fixture = record->m_fixture;
            text += QStringLiteral(" %1=%2").arg(fixture->m_id).arg(QString::fromLatin1(record->m_levels.toByteArray().toHex()));
        }
        text += QStringLiteral("]");
    }
    text += QStringLiteral(" current %1 selected").arg(item.m_steps.indexOf(item.m_currentStep));
    for (const CStep* step : item.m_selectedSteps)
        text += QStringLiteral(" %1").arg(item.m_steps.indexOf(const_cast<CStep*>(step)));
    for (const UniverseBuffer& mask : item.m_activationMasks)
        text += QStringLiteral(" ") + EncodeActivationBuffer(mask.data()).count(QLatin1Char('1'));
    return text;
}

class StepsEditTest : public ::testing::Test
{
protected:
    TestShow show;
    PlaybackHarness play{show};
    CProfile* par = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::Dimmer});
    CFixture* left = show.Patch(par, 0, 0, 1);
    CFixture* right = show.Patch(par, 0, 10, 2);
};

} // namespace

// Pasted copies into a program with steps: every failure, wherever it
// falls, leaves the program as it was; the run that finds its memory puts
// the copies in and gives every step the fixtures of all.
TEST_F(StepsEditTest, PastedStepsGoInWholeOrNotAtAll)
{
    CScene* source = play.AddScene("Source");
    QList<CStep*> clipboard;
    for (int level : {10, 20}) {
        CStep* step = play.AddStep(source, 0, 500);
        play.Set(step, right, 3, level);
        clipboard << step;
    }
    CScene* program = play.AddProgram("Program");
    for (int level : {100, 200, 255})
        play.Set(play.AddStep(program, 40, 1000), left, 0, level);
    program->SelectStep(1);
    const QString before = Shape(*program);

    const int refusals = FailingAllocations::EveryFailure(
        nullptr,
        [&] {
            try {
                CStepsEdit edit(*program);
                edit.InsertCopies(2, clipboard);
                MemoryGrowth::Grow();   // the windows' refresh, meeting the shortage too
                edit.Keep();
            } catch (const std::bad_alloc&) {
            }
        },
        [&] { EXPECT_EQ(Shape(*program), before); });
    EXPECT_GT(refusals, 5);

    ASSERT_EQ(program->m_steps.size(), 5);
    EXPECT_EQ(program->m_currentStep, program->m_steps[3]) << "the last copy";
    for (const CStep* step : program->m_steps) {
        EXPECT_TRUE(step->FindFixture(left));
        EXPECT_TRUE(step->FindFixture(right));
    }
    EXPECT_EQ(quint8(program->m_steps[2]->FindFixture(right)->m_levels[3]), 10);
    EXPECT_EQ(quint8(program->m_steps[4]->FindFixture(left)->m_levels[0]), 255);
    EXPECT_EQ(quint8(program->m_steps[4]->FindFixture(right)->m_levels[3]), 0) << "a new record is dark";
    EXPECT_EQ(source->m_steps.size(), 2);
}

// New step, as the steps window's Add makes it: a copy of the current step
// or a step of the selected fixtures, refused whole as well.
TEST_F(StepsEditTest, ANewStepGoesInWholeOrNotAtAll)
{
    struct Case
    {
        const char* what;
        bool program;
        bool current;   // a copy of the current step, else one of the selection
    };
    for (const Case& c : {Case{"scene, copy", false, true}, Case{"program, selection", true, false}}) {
        SCOPED_TRACE(c.what);
        CScene* item = c.program ? play.AddProgram("P") : play.AddScene("S");
        play.Set(play.AddStep(item, 0, 1000), left, 1, 77);
        show.project.m_selectedFixtures = {right};
        item->m_currentStep = c.current ? item->m_steps.first() : nullptr;
        const QString before = Shape(*item);
        FailingAllocations::EveryFailure(
            nullptr,
            [&] {
                try {
                    CStepsEdit edit(*item);
                    edit.InsertCopy(1, item->m_currentStep);
                    edit.Keep();
                } catch (const std::bad_alloc&) {
                }
            },
            [&] { EXPECT_EQ(Shape(*item), before); });
        ASSERT_EQ(item->m_steps.size(), 2);
        EXPECT_EQ(item->m_currentStep, item->m_steps[1]);
        EXPECT_EQ(item->m_steps[1]->FindFixture(left) != nullptr, c.current || c.program);
        show.project.m_selectedFixtures.clear();
    }
}

// Steps made aside for a program activate their channels as they are made;
// an edit given up takes the activation back with them.
TEST_F(StepsEditTest, AnEditGivenUpTakesBackTheChannelsItsStepsActivated)
{
    CScene* program = play.AddProgram("Program");
    play.Set(play.AddStep(program, 0, 1000), left, 0, 50);
    const QString before = Shape(*program);
    {
        CStepsEdit edit(*program);
        std::vector<std::unique_ptr<CStep>> made;
        made.push_back(std::make_unique<CStep>(program, false));
        auto* record = new CStepFixture(right, program, false, false);
        made.back()->m_fixtures.Adopt(record);
        record->SetChannel(2, 200);
        ASSERT_TRUE(program->IsActivated(0, 12));
        edit.Insert(1, std::move(made), {});
        EXPECT_NE(Shape(*program), before);
    }
    EXPECT_EQ(Shape(*program), before);
    EXPECT_FALSE(program->IsActivated(0, 12));
}
