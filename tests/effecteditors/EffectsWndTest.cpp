// The effects window driven as a user drives it: the list follows the
// selection, an item opens its editor in place of the list, Generate writes
// the steps into the current scene or program and Close brings the list back.
#include "CurveEffectWnd.h"
#include "EffectsHost.h"
#include "EffectsWnd.h"
#include "GradientCtrl.h"
#include "GradientEffectWnd.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TrichroEffectWnd.h"

#include "FailingAllocations.h"
#include "Fixture.h"
#include "Matrix.h"
#include "PlaybackHarness.h"
#include "PresetsWnd.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TestShow.h"
#include "WholeTexts.h"
#include "TextList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A dimmer channel with its full-range Dimmer preset.
TestChannel DimmerChannel()
{
    TestChannel c(7);
    c.dimmerStart = 0;
    return c;
}

// The main window's side, with a real steps window and presets panel.
class EffectsHostDouble : public CEffectsHost
{
public:
    // Kept so tests can check that opening an editor locked editing with effectsOnly set and that
    // closing it unlocked editing again.
    void SetEditEnabled(bool enable, bool effectsOnly) override
    {
        editEnabled = enable;
        lastEffectsOnly = effectsOnly;
    }
    void SetOpenEditor(CEffectWnd* editor) override { openEditor = editor; }
    bool IsProgramsTab() const override { return programs; }
    CDmxPresetsWnd* PresetsPanel() const override { return presets; }
    // Counts calls and forwards to the real steps window, so its table follows the steps that
    // Generate adds.
    void UpdateDuration(bool) override
    {
        ++durationUpdates;
        if (steps)
            steps->UpdateDuration();
    }
    // Stores the row it was asked to fill; filledRow stays -1 while nothing was filled, which a
    // test uses to show Generate wrote nothing.
    void FillSteps(bool, int row) override
    {
        filledRow = row;
        if (steps)
            steps->Fill(row);
    }
    void RefreshProgramLevels() override { ++programLevelRefreshes; }
    void ReselectSteps(bool) override { ++reselects; }

    // Answered by IsProgramsTab; a test sets it to make Generate treat the current item as a
    // program.
    bool programs = false;
    CDmxPresetsWnd* presets = nullptr;
    CStepsWnd* steps = nullptr;
    bool editEnabled = true;
    bool lastEffectsOnly = false;
    CEffectWnd* openEditor = nullptr;
    int durationUpdates = 0;
    int filledRow = -1;
    int programLevelRefreshes = 0;
    int reselects = 0;
};

constexpr int kRed = 25, kGreen = 26, kBlue = 27, kPan = 1, kTilt = 2;

class EffectsWndTest : public ::testing::Test
{
protected:
    // Profiles, presets panel and steps window are made before the effects window, which is given
    // the host pointing at them.
    EffectsWndTest() : harness(show)
    {
        rgb = show.AddProfile({kRed, kGreen, kBlue});
        dimmer = show.AddProfile({DimmerChannel()});
        movingHead = show.AddProfile({kPan, kTilt});
        presets = std::make_unique<CDmxPresetsWnd>();
        steps = std::make_unique<CStepsWnd>(false, nullptr, &show.project);
        host.presets = presets.get();
        host.steps = steps.get();
        wnd = std::make_unique<CEffectsWnd>(show.project, &host);
        // Resized and shown so list items have real rectangles to click and isVisible checks mean
        // something.
        wnd->resize(570, 400);
        wnd->show();
    }

    // Capabilities are recomputed for the new selection before the list is refreshed, so the list
    // is built from the new selection.
    void Select(const QList<CFixture*>& fixtures)
    {
        show.project.m_selectedFixtures = fixtures;
        show.project.UpdatePresetCapabilities();
        wnd->UpdateEffectList();
    }
    // Makes a new scene the current item; without a current item the list shows nothing.
    CScene* CurrentScene(int stepCount)
    {
        CScene* scene = harness.AddScene(QStringLiteral("S"));
        for (int i = 0; i < stepCount; ++i)
            harness.AddStep(scene, 0, 1000);
        show.project.m_currentItem = scene;
        return scene;
    }
    // Two RGB fixtures in a matrix of one row, selected, with a current scene
    // and a pan/tilt capability beside: every kind in the list.
    void SelectEveryKind()
    {
        RegisterMatrixHooks();
        CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
        CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
        // Both fixtures in matrix 1, one 20-unit cell each; the cells are sorted after both
        // members are added.
        a->m_matrixIndex = b->m_matrixIndex = 1;
        matrix = std::make_unique<CMatrix>(rgb, 1, 2, 1, nullptr);
        matrix->AddMember(a, QRect(0, 0, 20, 20));
        matrix->AddMember(b, QRect(20, 0, 20, 20));
        matrix->SortCells();
        // Exactly one matrix selected, which the matrix kinds need.
        show.project.m_selectedMatrices = {matrix.get()};
        CurrentScene(0);
        Select({a, b});
        // Set after Select and followed by another list update so the Pan / Tilt item is shown
        // too.
        show.project.m_presets.m_perBeamPanTilt = 1;
        wnd->UpdateEffectList();
    }
    QStringList ShownItems() const
    {
        QStringList shown;
        // Texts of the shown items in list order; the tests compare these lists in order.
        for (int i = 0; i < CEffectsWnd::kItemCount; ++i)
            if (!wnd->Item(i)->isHidden())
                shown << wnd->Item(i)->text();
        return shown;
    }
    void Choose(const QString& text)
    {
        // Clicks the centre of the matching item's rectangle on the list viewport; if no item has
        // that text, the test is marked failed and nothing is clicked.
        for (int i = 0; i < CEffectsWnd::kItemCount; ++i)
            if (wnd->Item(i)->text() == text) {
                const QRect r = wnd->List()->visualItemRect(wnd->Item(i));
                QTest::mouseClick(wnd->List()->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
    QScrollArea* Scroll() const { return wnd->findChild<QScrollArea*>(); }
    static int Level(const CStep* step, const CFixture* fixture, int channel)
    {
        const CStepFixture* record = step->FindFixture(fixture);
        // Same reading as in the step tests: 0..255 through quint8, or -1 when the step has no
        // record of the fixture.
        return record ? quint8(record->m_levels.at(channel)) : -1;
    }

    TestShow show;
    PlaybackHarness harness;
    CProfile* rgb = nullptr;
    CProfile* dimmer = nullptr;
    CProfile* movingHead = nullptr;
    std::unique_ptr<CMatrix> matrix;   // SelectEveryKind's, outliving the window
    EffectsHostDouble host;
    std::unique_ptr<CDmxPresetsWnd> presets;
    std::unique_ptr<CStepsWnd> steps;
    // Declared last, so it is destroyed first, before the steps window, presets panel and host it
    // refers to.
    std::unique_ptr<CEffectsWnd> wnd;
};

TEST_F(EffectsWndTest, ListShowsTheKindsTheSelectionAllows)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* dim = show.PatchSelected(dimmer, 0, 10, 2);
    CFixture* head = show.PatchSelected(movingHead, 0, 20, 3);

    Select({led});
    // Nothing is current yet, so the list stays empty even with a colour fixture selected.
    EXPECT_TRUE(ShownItems().isEmpty()) << "no current scene: every item hidden";

    CurrentScene(0);
    struct Case { QList<CFixture*> selection; QStringList shown; const char* what; };
    // Dimmers and colour fixtures show the same three kinds; a pan/tilt head shows Curve and Pan /
    // Tilt; an empty selection shows none.
    const Case cases[] = {
        {{dim}, {"Gradient", "Sequencer", "Curve"}, "dimmers only"},
        {{led}, {"Gradient", "Sequencer", "Curve"}, "colour"},
        {{head}, {"Curve", "Pan / Tilt"}, "pan/tilt"},
        {{}, {}, "nothing selected"},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_EQ(ShownItems(), c.shown) << c.what;
    }
}

TEST_F(EffectsWndTest, MatrixKindsNeedExactlyOneMatrixOfValidFixtures)
{
    RegisterMatrixHooks();
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    a->m_matrixIndex = b->m_matrixIndex = 1;
    CMatrix first(rgb, 1, 2, 1, nullptr);
    CMatrix second(rgb, 2, 2, 1, nullptr);
    CurrentScene(0);

    show.project.m_selectedMatrices = {&first};
    Select({a, b});
    // One matrix holding both selected fixtures adds the four matrix kinds after the three basic
    // ones.
    EXPECT_EQ(ShownItems(), QStringList({"Gradient", "Sequencer", "Curve", "Matrix", "Animated", "Media", "Text"}));

    show.project.m_selectedMatrices = {&first, &second};
    Select({a, b});
    EXPECT_EQ(ShownItems(), QStringList({"Gradient", "Sequencer", "Curve"})) << "two matrices";

    // Taking b out of the matrix with index -1 hides the matrix kinds, even with a single matrix
    // selected.
    b->m_matrixIndex = -1;
    show.project.m_selectedMatrices = {&first};
    Select({a, b});
    EXPECT_EQ(ShownItems(), QStringList({"Gradient", "Sequencer", "Curve"})) << "a fixture outside the matrix";
    // first and second live on this test's stack, so the project must not keep pointing at them
    // once the test returns.
    show.project.m_selectedMatrices.clear();
}

TEST_F(EffectsWndTest, GradientOpensInPlaceOfTheListAndCloseRestoresEverything)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CurrentScene(0);
    Select({led});

    // Opening an editor swaps it into the scroll area, shows the three buttons and locks colour,
    // editing and the fixtures window.
    Choose(QStringLiteral("Gradient"));
    auto* editor = qobject_cast<CGradientEffectWnd*>(wnd->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Scroll()->widget(), editor);
    EXPECT_FALSE(wnd->List()->isVisible());
    for (QPushButton* button : {wnd->GenerateButton(), wnd->OkButton(), wnd->CloseButton()})
        EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(wnd->GenerateButton()->text(), QStringLiteral("Generate"));
    EXPECT_EQ(wnd->CloseButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(host.openEditor, editor);
    EXPECT_FALSE(host.editEnabled);
    EXPECT_TRUE(host.lastEffectsOnly);
    EXPECT_TRUE(show.project.m_colorLock);
    EXPECT_TRUE(show.project.m_editingBlocked);
    EXPECT_TRUE(show.project.m_fixturesWndLock);
    EXPECT_EQ(show.project.m_dimmerLock, 0) << "colour, not intensity only";

    // Close undoes every lock, gives the list back to the scroll area and asks the host once to
    // reselect the steps.
    QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(wnd->Editor(), nullptr);
    EXPECT_EQ(Scroll()->widget(), wnd->List());
    EXPECT_TRUE(wnd->List()->isVisible());
    EXPECT_FALSE(wnd->GenerateButton()->isVisible());
    EXPECT_EQ(host.openEditor, nullptr);
    EXPECT_TRUE(host.editEnabled);
    EXPECT_EQ(show.project.m_colorLock, 0);
    EXPECT_EQ(show.project.m_editingBlocked, 0);
    EXPECT_EQ(show.project.m_fixturesWndLock, 0);
    EXPECT_EQ(host.reselects, 1);
}

TEST_F(EffectsWndTest, DimmerOnlyGradientBorrowsAColourEditorUntilClosed)
{
    CFixture* dim = show.PatchSelected(dimmer, 0, 0, 1);
    CurrentScene(0);
    Select({dim});
    // The panel has no colour control before the dimmer-only gradient opens.
    ASSERT_EQ(presets->ColorCtrl(false), nullptr);

    Choose(QStringLiteral("Gradient"));
    EXPECT_NE(presets->ColorCtrl(false), nullptr);
    EXPECT_TRUE(show.project.m_dimmerLock);

    // Ok both writes and closes; the borrowed colour control and the dimmer lock go with it.
    QTest::mouseClick(wnd->OkButton(), Qt::LeftButton);
    EXPECT_EQ(presets->ColorCtrl(false), nullptr);
    EXPECT_EQ(show.project.m_dimmerLock, 0);
}

TEST_F(EffectsWndTest, EachKindOpensItsEditorAndCloseReturnsToTheList)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CurrentScene(0);
    Select({led});
    Choose(QStringLiteral("Sequencer"));
    EXPECT_NE(qobject_cast<CTrichroEffectWnd*>(wnd->Editor()), nullptr);
    EXPECT_EQ(Scroll()->widget(), wnd->Editor());
    // Each editor is closed before the next Choose, since an open editor hides the list that
    // Choose clicks.
    QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);

    Choose(QStringLiteral("Curve"));
    EXPECT_NE(qobject_cast<CCurveEffectWnd*>(wnd->Editor()), nullptr);
    QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);

    EXPECT_EQ(wnd->Editor(), nullptr);
    EXPECT_EQ(Scroll()->widget(), wnd->List());
    EXPECT_TRUE(host.editEnabled);
    EXPECT_EQ(show.project.m_colorLock, 0);
    EXPECT_EQ(show.project.m_editingBlocked, 0);
}

// Two 3 x 3 LED panels side by side: the Sequencer runs over their 6 x 3
// beams, the Curve in a direction over the 2 x 1 panels, each reaching the
// channels of every beam.
TEST_F(EffectsWndTest, EffectsOnAMatrixOfPanelsRunOverEveryBeam)
{
    RegisterMatrixHooks();
    QList<TestChannel> channels;
    for (int beam = 0; beam < 9; ++beam)
        for (int type : {kRed, kGreen, kBlue}) {
            TestChannel c(type);
            c.beams = QByteArray(1, char(beam));
            channels << c;
        }
    CProfile* panel = show.AddProfile(channels, 9);
    for (int beam = 0; beam < 9; ++beam) {
        // Lays the beams on a 3 x 3 grid, row-major: beam 4 is at (1, 1) and beam 8 at (2, 2).
        panel->m_beams[size_t(beam)]->m_x = float(beam % 3);
        panel->m_beams[size_t(beam)]->m_y = float(beam / 3);
    }
    panel->UpdateBeamExtent();
    CFixture* left = show.PatchSelected(panel, 0, 0, 1);
    // The right panel starts at address 27, just after the left panel's 27 channels.
    CFixture* right = show.PatchSelected(panel, 0, 27, 2);
    left->m_matrixIndex = right->m_matrixIndex = 1;
    CMatrix matrix(panel, 1, 2, 1, nullptr);
    matrix.AddMember(left, QRect(0, 0, 60, 60));      // three cells of 20 units a side
    matrix.AddMember(right, QRect(60, 0, 60, 60));
    matrix.SortCells();
    // Two 60-unit panels of three 20-unit cells across and three down give 6 x 3 = 18 cells.
    ASSERT_EQ(matrix.m_cellsAcross * matrix.m_cellsDown, 18);
    show.project.m_selectedMatrices = {&matrix};
    CurrentScene(0);
    Select({left, right});

    struct Case { const char* kind; std::function<void(CEffectWnd*)> start; };
    const Case cases[] = {
        {"Sequencer",
         [](CEffectWnd* editor) {
             auto* sequencer = qobject_cast<CTrichroEffectWnd*>(editor);
             ASSERT_NE(sequencer, nullptr);
             auto* preview = qobject_cast<CMatrixPreviewWnd*>(sequencer->GetPreview());
             ASSERT_NE(preview, nullptr);
             // Six cells across and three down, each at least 4 px square.
             EXPECT_EQ(preview->minimumSize(), QSize(6 * 4, 3 * 4));
         }},
        // A curve moves whole panels: going left, the right panel, one column
        // along, runs a shift (2 columns x 100 % = 2 samples) ahead of the left.
        {"Curve",
         [](CEffectWnd* editor) {
             auto* curve = qobject_cast<CCurveEffectWnd*>(editor);
             ASSERT_NE(curve, nullptr);
             ASSERT_NE(curve->DirectionCtrl(), nullptr);
             curve->PhiFader()->SetValue(100);
             // On the nine-way control this point picks left, as the direction test shows.
             QTest::mouseClick(curve->DirectionCtrl(), Qt::LeftButton, {}, QPoint(20, 45));   // left
             ASSERT_EQ(curve->DirectionCtrl()->Direction(), eFullLeft);
             const auto& targets = curve->Effect()->m_rowTargets[0];
             ASSERT_EQ(targets.size(), 2u) << "one target per panel";
             ASSERT_EQ(targets[1].coarse.size(), 200u);
             for (size_t s = 0; s < 200; ++s)
                 ASSERT_EQ(targets[1].coarse[s], targets[0].coarse[(s + 2) % 200]) << s;
             QCheckBox* red = curve->RowCheck(0);
             ASSERT_NE(red, nullptr);
             // Clicked near the box's left edge at mid-height, so the click hits the box and
             // checks row 0.
             QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(6, red->height() / 2));
             ASSERT_TRUE(red->isChecked());
         }},
    };
    // 18 beams x 3 colours = 54 levels; zeroed before each kind so a value left by the previous
    // kind is not counted as lit.
    auto& levels = show.project.m_computedLevels[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::fill_n(levels.begin(), 54, quint8(0));
        Choose(QString::fromLatin1(c.kind));
        ASSERT_NE(wnd->Editor(), nullptr);
        c.start(wnd->Editor());
        // An ASSERT inside the lambda only returns from the lambda, so a fatal failure there is
        // checked here and ends the test.
        if (::testing::Test::HasFatalFailure())
            return;
        int most[18] = {};
        // 100 updates with the argument 40, keeping for each beam the highest level any of its
        // three colours reached.
        for (int tick = 0; tick < 100; ++tick) {
            wnd->Editor()->UpdateFromEffect(40);
            for (int beam = 0; beam < 18; ++beam)
                for (int colour = 0; colour < 3; ++colour)
                    most[beam] = std::max(most[beam], int(levels[size_t(beam * 3 + colour)]));
        }
        // A beam counts as lit if any of its colours rose above 0 at any update; all 18 must.
        const int lit = int(std::count_if(std::begin(most), std::end(most), [](int m) { return m > 0; }));
        EXPECT_EQ(lit, 18) << "every beam of both panels is driven";
        QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);
    }
}

TEST_F(EffectsWndTest, StaticGradientInsertsOneStepAfterTheCurrentAndSelectsIt)
{
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    CScene* scene = CurrentScene(3);
    // Filling from row 0 makes the first step current, which the next line asserts.
    steps->Fill(0);
    ASSERT_EQ(scene->m_currentStep, scene->m_steps[0]);
    Select({a, b});
    Choose(QStringLiteral("Gradient"));

    QTest::mouseClick(wnd->GenerateButton(), Qt::LeftButton);
    // Three steps plus one: the new step is inserted at index 1, right after the current step 0.
    ASSERT_EQ(scene->m_steps.size(), 4);
    const CStep* step = scene->m_steps[1];
    EXPECT_EQ(step->m_fade, 0);
    EXPECT_EQ(step->m_hold, CGradientEffectWnd::kDefaultDurationMs);
    // Black on the first target, the middle of black-to-white on the second.
    EXPECT_EQ(Level(step, a, 0), 0);
    EXPECT_EQ(Level(step, b, 0), 127);
    EXPECT_EQ(Level(step, b, 2), 127);
    // The host is asked to fill the steps window from the new step's row.
    EXPECT_EQ(host.filledRow, 1);
    EXPECT_EQ(scene->m_currentStep, step) << "the new step is the selected one";
    EXPECT_EQ(host.durationUpdates, 1);
    EXPECT_EQ(host.programLevelRefreshes, 0) << "scenes tab";
    EXPECT_NE(wnd->Editor(), nullptr) << "Generate keeps the editor open";
}

// The road a user takes: a dynamic gradient written into a scene plays.
TEST_F(EffectsWndTest, GeneratedDynamicGradientPlaysFromTheScene)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CScene* scene = CurrentScene(0);
    Select({led});
    Choose(QStringLiteral("Gradient"));
    auto* editor = qobject_cast<CGradientEffectWnd*>(wnd->Editor());
    ASSERT_NE(editor, nullptr);
    // The duration is set to 400 ms before the Dynamic button is clicked, and Ok then writes two
    // steps.
    editor->OnTimeChanged(QTime(0, 0, 0, 400));
    QTest::mouseClick(editor->DynamicButton(), Qt::LeftButton);
    QTest::mouseClick(wnd->OkButton(), Qt::LeftButton);
    ASSERT_EQ(scene->m_steps.size(), 2);   // black in 40 ms, then white in 400 ms

    show.project.m_selectedFixtures.clear();
    scene->ClearStepSelection();
    scene->SelectStep(0);   // play from the start
    harness.Watch(0, 0);
    ASSERT_TRUE(show.project.Play(false, false));
    harness.Run(20, 25);
    const QList<int> red = harness.Computed();
    EXPECT_EQ(red.first(), 0);
    EXPECT_TRUE(red.contains(255)) << "the fade reaches white";
    // Levels up to the first 255 must never fall; indexOf finds 255 since contains has just
    // checked it.
    EXPECT_TRUE(std::is_sorted(red.begin(), red.begin() + red.indexOf(255))) << "and rises to it";
}

TEST_F(EffectsWndTest, DimmerOnlyGradientWritesTheColourAverageIntoTheDimmers)
{
    CFixture* a = show.PatchSelected(dimmer, 0, 0, 1);
    CFixture* b = show.PatchSelected(dimmer, 0, 1, 2);
    CScene* scene = CurrentScene(0);
    Select({a, b});
    Choose(QStringLiteral("Gradient"));
    QTest::mouseClick(wnd->OkButton(), Qt::LeftButton);

    ASSERT_EQ(scene->m_steps.size(), 1);
    EXPECT_EQ(Level(scene->m_steps[0], a, 0), 0);
    // b's colour is 127 on each component, so its dimmer gets their average, (127 + 127 + 127) / 3
    // = 127.
    EXPECT_EQ(Level(scene->m_steps[0], b, 0), (127 + 127 + 127) / 3);
    EXPECT_EQ(wnd->Editor(), nullptr) << "Ok closes";
}

TEST_F(EffectsWndTest, GeneratingIntoAProgramWithStepsUnifiesItsFirstStepWithTheLastNewOne)
{
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    CScene* program = harness.AddProgram(QStringLiteral("P"));
    CStep* first = harness.AddStep(program, 0, 1000);
    // Only the program's first step knows a, with level 9 on channel 0; b is the only fixture
    // selected.
    harness.Set(first, a, 0, 9);
    show.project.m_currentItem = program;
    host.programs = true;
    Select({b});
    Choose(QStringLiteral("Gradient"));
    QTest::mouseClick(wnd->GenerateButton(), Qt::LeftButton);

    ASSERT_EQ(program->m_steps.size(), 2);
    // Fixtures are unified both ways, and the programs tab asks the host to refresh program levels
    // once.
    EXPECT_NE(program->m_steps[0]->FindFixture(b), nullptr) << "the first step gained the new fixture";
    EXPECT_NE(program->m_steps[1]->FindFixture(a), nullptr) << "the new step gained the program's fixture";
    EXPECT_EQ(host.programLevelRefreshes, 1);
}

TEST_F(EffectsWndTest, GenerateWithoutCurrentItemWritesNothing)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CScene* scene = CurrentScene(0);
    Select({led});
    Choose(QStringLiteral("Gradient"));
    // The current item is cleared after the editor opens, so Generate finds nowhere to write and
    // never asks the host to fill a row.
    show.project.m_currentItem = nullptr;
    QTest::mouseClick(wnd->GenerateButton(), Qt::LeftButton);
    EXPECT_TRUE(scene->m_steps.isEmpty());
    EXPECT_EQ(host.filledRow, -1);
}

TEST_F(EffectsWndTest, PlaybackDisablesTheOpenEditorAndItsButtons)
{
    CFixture* led = show.PatchSelected(rgb, 0, 0, 1);
    CurrentScene(0);
    Select({led});
    Choose(QStringLiteral("Gradient"));
    // Disabling covers the editor's scroll area and the Generate button; enabling restores both.
    wnd->DisableEdit();
    EXPECT_FALSE(Scroll()->isEnabled());
    EXPECT_FALSE(wnd->GenerateButton()->isEnabled());
    wnd->EnableEdit();
    EXPECT_TRUE(Scroll()->isEnabled());
    EXPECT_TRUE(wnd->GenerateButton()->isEnabled());
}

// Each editor in each language, opened from the list as a user does: every
// text whole, and no horizontal scroll bar beside the vertical one of the
// window's height in a 1600 x 1000 main window. The faders keep the fixed
// width of the shared control.
TEST_F(EffectsWndTest, EveryEditorReadsWholeInEachLanguage)
{
    SelectEveryKind();
    presets->AddColorCtrl();
    wnd->resize(wnd->width(), 355);   // its height in a 1600 x 1000 main window

    // Pictures of each editor are saved only when this variable names a folder.
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        wnd->UpdateTexts();
        wnd->UpdateEffectList();
        for (int i = 0; i < CEffectsWnd::kItemCount; ++i) {
            // SelectEveryKind shows every item; a language in which one was hidden would stop the
            // test here.
            ASSERT_FALSE(wnd->Item(i)->isHidden());
            const QString kind = wnd->Item(i)->text();
            QTest::mouseClick(wnd->List()->viewport(), Qt::LeftButton, {},
                              wnd->List()->visualItemRect(wnd->Item(i)).center());
            ASSERT_NE(wnd->Editor(), nullptr) << language.name << " " << kind.toStdString();
            // Lets pending layout and paint events run before texts and scroll bars are measured.
            QApplication::processEvents();
            const QString what = QStringLiteral("%1, %2").arg(QLatin1String(language.name), kind);
            // Joined lists are compared with "", so any cut text or horizontal scroll bar shows up
            // by name in the failure.
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(wnd.get())), "")
                << what.toStdString();
            EXPECT_EQ(wholetexts::Joined(wholetexts::ShownScrollBars(wnd.get(), Qt::Horizontal)), "") << what.toStdString();
            if (!shots.isEmpty())
                wnd->grab().save(QDir(shots).filePath(QStringLiteral("effects-%1-%2.png").arg(language.name).arg(i)));
            QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);
            // Closing must bring the window back to the list's fixed width, whatever width the
            // editor took.
            EXPECT_EQ(wnd->width(), CEffectsWnd::kWidth) << "the list takes the window back " << what.toStdString();
        }
    }
    // Back to language 0, and no matrix left selected, so later tests start from the defaults.
    SetLanguage(0);
    show.project.m_selectedMatrices.clear();
}

} // namespace

namespace {

// Pictures of the effects list and the gradient editor for a developer to
// look at: written only when ORVANE_EFFECTS_SHOTS names a folder (run on a
// real display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(EffectsWndTest, WritesPictures)
{
    const QString folder = qEnvironmentVariable("ORVANE_EFFECTS_SHOTS");
    // Skipped unless a folder is given, so normal runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVANE_EFFECTS_SHOTS is not set";
    SelectEveryKind();
    // Short waits let the window paint before it is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(wnd->grab().save(QDir(folder).filePath("effects_list.png"), "PNG"));

    presets->AddColorCtrl();
    Choose(QStringLiteral("Gradient"));
    auto* editor = qobject_cast<CGradientEffectWnd*>(wnd->Editor());
    ASSERT_NE(editor, nullptr);
    // Two pegs are inserted inside the gradient before a peg is selected by index.
    editor->GradientCtrl()->InsertPeg(0.35, SColor{230, 40, 40, 0});
    editor->GradientCtrl()->InsertPeg(0.7, SColor{40, 90, 230, 0});
    editor->OnSelPegChanged(2);
    QTest::qWait(100);
    EXPECT_TRUE(wnd->grab().save(QDir(folder).filePath("gradient_editor.png"), "PNG"));
    // The presets panel is brought to its size hint before its picture is taken.
    presets->resize(presets->sizeHint());
    EXPECT_TRUE(presets->grab().save(QDir(folder).filePath("presets_colour.png"), "PNG"));
    show.project.m_selectedMatrices.clear();
}

} // namespace

// Generate into a program that finds no memory for some step or record: the
// program, its activated channels, the steps window and the outputs are as
// they were, and the user is told under "Generate"; with its memory the
// same Generate writes the steps.
TEST_F(EffectsWndTest, AGenerateShortOfMemoryWritesNothingAndSaysSo)
{
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    CScene* program = harness.AddProgram(QStringLiteral("P"));
    harness.Set(harness.AddStep(program, 0, 1000), a, 0, 9);
    show.project.m_currentItem = program;
    host.programs = true;
    steps->Fill(0);
    Select({a, b});
    Choose(QStringLiteral("Gradient"));
    auto* editor = qobject_cast<CGradientEffectWnd*>(wnd->Editor());
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->DynamicButton(), Qt::LeftButton);

    // Snapshots of the steps list, activation masks and table rows, compared after each refused
    // Generate.
    const QList<CStep*> before = program->m_steps;
    const UniverseBuffers masks = program->m_activationMasks;
    const int rows = steps->Table()->rowCount();
    int told = 0;
    // The first lambda clicks Generate; the second runs after each refusal and checks nothing
    // changed.
    const int refusals = FailingAllocations::EveryFailure(
        nullptr, [&] { QTest::mouseClick(wnd->GenerateButton(), Qt::LeftButton); },
        [&] {
            EXPECT_EQ(program->m_steps, before);
            // The first step still holds only a: b was not added to it.
            ASSERT_EQ(program->m_steps.first()->m_fixtures.size(), 1);
            EXPECT_EQ(program->m_activationMasks, masks);
            EXPECT_EQ(steps->Table()->rowCount(), rows);
            // told rises on every check, so each refusal must add exactly one more message.
            EXPECT_EQ(show.host.Calls().count(QStringLiteral("TellNoMemory Generate")), ++told);
            // A refused Generate must leave no override cursor behind.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        },
        1, FailingAllocations::Walk::kGrowthPoints);
    // More than three refusals were walked, and afterwards the same Generate wrote steps and
    // filled the table.
    EXPECT_GT(refusals, 3);
    EXPECT_GT(program->m_steps.size(), 1);
    EXPECT_EQ(steps->Table()->rowCount(), program->m_steps.size());
    EXPECT_NE(program->m_steps.first()->FindFixture(b), nullptr);
    // The run that succeeds adds no message beyond those counted for the refusals.
    EXPECT_EQ(show.host.Calls().count(QStringLiteral("TellNoMemory Generate")), told);
}
