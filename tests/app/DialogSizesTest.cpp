// The dialogs that start at a size of their own, opened from the main window
// in each language as a user meets them: every text and button whole, never
// smaller than where they start, never larger than the desktop. With
// ORVANE_WINDOW_SHOTS naming a folder, a picture of each is written there.
#include "OutputTestSupport.h"

#include "AboutDlg.h"
#include "AppSettings.h"
#include "AssignIdsDlg.h"
#include "AssignIdsWnd.h"
#include "ChannelTypes.h"
#include "ControlSeams.h"
#include "FileBytes.h"
#include "AssignBeamDlg.h"
#include "Channel.h"
#include "ColorDimmerDlg.h"
#include "FirmwareVersionDlg.h"
#include "Fixture.h"
#include "FixturesWnd.h"
#include "GetNiDlg.h"
#include "GroupShortCutDlg.h"
#include "MatrixDimDlg.h"
#include "MergeScenesDlg.h"
#include "Profile.h"
#include "QtTexts.h"
#include "SceneKeyDlg.h"
#include "ShortCutsDlg.h"
#include "SummerDatesDlg.h"
#include "TextList.h"
#include "TimeStepDlg.h"
#include "TitleWnd.h"
#include "Trigger.h"
#include "TriggerDlg.h"
#include "ViewOptionsDlg.h"
#include "WholeTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace output_test;

namespace {

// A dialog, where it starts (0: where its layout puts it) and whether the
// user can resize it.
struct Case
{
    // Used only in assertion messages and in picture file names.
    const char* name;
    // A zero width or height makes that lower-bound check pass trivially; "merge scenes" is
    // bounded only in width (300).
    QSize start;
    // When set, the dialog's minimum and maximum sizes must be equal.
    bool fixed;
    // Builds a new dialog on each call; the loop owns and deletes it.
    std::function<QDialog*(Orvane&)> open;
};

// Saves one scene with one step, because the step-times case opens its dialog on
// scene->m_steps.first() and the scene-key case also uses that scene.
bool WriteShow(const QString& path)
{
    TestShow show;
    PlaybackHarness play(show);
    CScene* scene = play.AddScene(QStringLiteral("Warm"), 1000, 0);
    play.AddStep(scene, 1000, 2000);
    return show.project.Save(path);
}

// Builds "<language>-<dialog>.png" with spaces turned into underscores; for example "English" and
// "step times" give "English-step_times.png".
QString ShotName(const QString& language, const char* dialog)
{
    QString name = QStringLiteral("%1-%2.png").arg(language, QLatin1String(dialog));
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// The main window's own modal runs, looked at by the test.
class ExecutedDialogs : public QuietDialogs
{
public:
    // With no onExec set, every dialog the main window runs is rejected.
    int Exec(QDialog* dialog) override { return onExec ? onExec(dialog) : int(QDialog::Rejected); }
    std::function<int(QDialog*)> onExec;
};

class DialogSizesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // One instance serves both as the environment's dialogs and as m_dialogs, so an onExec set
        // in a test applies to the window's own modal runs.
        m_environment.m_dialogs = m_dialogs = m_executed;
    }
    void TearDown() override
    {
        // The window is deleted before the seams are cleared. Language 0 and its Qt texts are then
        // restored so later tests do not inherit the last language tried.
        delete m_window.data();
        SetControlSeams(nullptr);
        SetLanguage(0);
        LoadQtTexts(0);
        WindowTest::TearDown();
    }

    std::shared_ptr<ExecutedDialogs> m_executed = std::make_shared<ExecutedDialogs>();
};

} // namespace

TEST_F(DialogSizesTest, EachStartsAtItsSizeAndGrowsForItsTextsWithinTheDesktop)
{
    ASSERT_TRUE(WriteShow(Path(QStringLiteral("Show.dv2"))));
    Orvane* window = Start(Path(QStringLiteral("Show.dv2")));
    // The step-times and scene-key cases use this single scene and its first step.
    ASSERT_EQ(window->Project().m_scenes.size(), 1);
    CScene* scene = window->Project().m_scenes.first();
    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    CProfile beams;   // two channels, no beam yet: the narrowest grid
    // Two default channels go into the profile's current mode.
    for (int c = 0; c < 2; ++c)
        beams.GetCurrentMode()->m_channels.push_back(std::make_unique<CChannel>());
    CTrigger trigger;
    // The DialogsTest filter cases show the first address passes only the plain filter and the
    // second only the Art-Net one, so each interface dialog has one row.
    const CGetNiDlg::AddressEntries addresses = {{QStringLiteral("eth0"), QStringLiteral("192.168.1.4")},
                                                 {QStringLiteral("eth1"), QStringLiteral("2.0.0.7")}};

    // Callbacks capture beams, trigger and addresses by reference; all three outlive the loop that
    // calls them.
    const std::vector<Case> cases = {
        {"matrix size", {180, 90}, true, [](Orvane& w) { return new CMatrixDimDlg(12, &w); }},
        {"colour dimmer", {450, 346}, true,
         [](Orvane& w) { return new CColorDimmerDlg(Qt::black, Qt::red, &w); }},
        {"step times", {260, 100}, true,
         [scene](Orvane& w) { return new CTimeStepDlg(scene->m_steps.first(), &w); }},
        {"summer dates", {}, false,
         [](Orvane& w) { return new CSummerDatesDlg(&w.Devices(), &w, QDate(2025, 3, 31)); }},
        {"plan options", {240, 310}, true, [plan](Orvane&) { return new CViewOptionsDlg(plan->GetView(), plan); }},
        {"group shortcut", {360, 90}, true, [plan](Orvane&) { return new CGroupShortCutDlg(plan); }},
        {"network interface", {400, 100}, true,
         [&addresses](Orvane& w) { return new CGetNiDlg(false, addresses, &w); }},
        {"Art-Net interface", {400, 100}, true,
         [&addresses](Orvane& w) { return new CGetNiDlg(true, addresses, &w); }},
        {"firmware family", {450, 200}, true,
         [](Orvane& w) { return new CFirmwareVersionDlg(w.palette(), &w); }},
        {"about", {}, false, [](Orvane& w) { return new CAboutDlg(&w); }},
        {"shortcuts", {700, 400}, true, [](Orvane& w) { return new CShortCutsDlg(&w); }},
        {"beam assignation", {}, true, [&beams](Orvane& w) { return new CAssignBeamDlg(&beams, &w); }},
        {"merge scenes", {300, 0}, false, [](Orvane& w) { return new CMergeScenesDlg(&w, &w.Project()); }},
        {"trigger", {400, 400}, true, [&trigger](Orvane& w) { return new CTriggerDlg(&trigger, &w); }},
        {"scene key", {400, 550}, true,
         [scene](Orvane& w) { return new CSceneKeyDlg(scene, w.Project(), &w); }},
    };

    // The available geometry of the primary screen is the upper bound every dialog's size is
    // checked against.
    const QSize desktop = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QString shots = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
    // Gives CutTexts the title of a CTitleWnd and an empty string for any other widget.
    const auto caption = [](const QWidget* w) {
        auto* title = qobject_cast<const CTitleWnd*>(w);
        return title ? title->Title() : QString();
    };
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        // Both the application's texts and Qt's own are switched before any dialog of this round
        // is built.
        SetLanguage(language.index);
        ASSERT_TRUE(LoadQtTexts(language.index)) << language.name;
        for (const Case& c : cases) {
            const std::unique_ptr<QDialog> dialog(c.open(*window));
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            const std::string what = std::string(c.name) + ", " + language.name;
            // An empty joined list means CutTexts reported no text as cut in this dialog.
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(dialog.get(), caption)), "") << what;
            EXPECT_GE(dialog->width(), c.start.width()) << what;
            EXPECT_GE(dialog->height(), c.start.height()) << what;
            EXPECT_LE(dialog->width(), desktop.width()) << what;
            EXPECT_LE(dialog->height(), desktop.height()) << what;
            if (c.fixed)
                EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << what;
            // A picture is saved only when ORVANE_WINDOW_SHOTS is set and not empty.
            if (!shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(ShotName(QLatin1String(language.name), c.name)));
        }
    }
}

namespace {

class AnsweringControls : public CControlSeams
{
public:
    // Rejects any dialog when no onExec is set.
    int Exec(QDialog* dialog) override { return onExec ? onExec(dialog) : int(QDialog::Rejected); }
    std::function<int(QDialog*)> onExec;
};

// 64 universes of 170 RGB pixels give 64 * 170 = 10,880 fixtures; each universe uses 170 * 3 = 510
// channels.
constexpr int kWallUniverses = 64;
constexpr int kWallPixels = 170;   // RGB pixels of a universe
// Index passed to GetText to find the print preview action by its text.
constexpr int kTextPrintPreview = 267;

} // namespace

// The ids of a 64-universe pixel wall, 10,880 fixtures, opened from the plan
// with every fixture selected: the dialog fits the desktop, its cards scroll
// inside it down to the last one, and OK and Cancel are on the screen.
TEST_F(DialogSizesTest, AssignIdsOnAPixelWallFitsTheDesktopAndScrollsItsCards)
{
    {
        // The universe count is written to the settings before the show is saved and the window
        // started; the block ends the TestShow before Start.
        AppSettings settings(m_dir.path());
        settings.m_universeCount = kWallUniverses;
        ASSERT_TRUE(settings.Write());
        TestShow show(kWallUniverses);
        CProfile* pixel = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                          QStringLiteral("Wall/Pixel.dvp"));
        for (int u = 0; u < kWallUniverses; ++u)
            for (int p = 0; p < kWallPixels; ++p)
                show.Patch(pixel, u, p * 3, u * kWallPixels + p + 1)->m_position = QPoint(p * 20, u * 20);
        ASSERT_TRUE(show.project.Save(Path(QStringLiteral("Wall.dv2"))));
    }
    auto controls = std::make_shared<AnsweringControls>();
    // The seams are set before Start, so the window uses them from the beginning.
    SetControlSeams(controls);
    Orvane* window = Start(Path(QStringLiteral("Wall.dv2")));
    ASSERT_EQ(window->Project().m_patch.size(), kWallUniverses * kWallPixels);
    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    // Selection goes through the plan's own action, as a user would do it.
    plan->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
    QAction* assign = plan->findChild<QAction*>(QStringLiteral("assignIdsAction"));
    ASSERT_TRUE(assign->isEnabled());

    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    int opened = 0;
    controls->onExec = [&](QDialog* box) {
        auto* dialog = qobject_cast<CAssignIdsDlg*>(box);
        if (!dialog)
            return int(QDialog::Rejected);
        ++opened;
        EXPECT_EQ(dialog->GetCount(), kWallUniverses * kWallPixels);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_LE(dialog->width(), desktop.width());
        EXPECT_LE(dialog->height(), desktop.height());
        // Each button's rectangle is mapped into dialog coordinates; a button that is hidden or
        // cut off by the dialog's edge fails.
        for (QAbstractButton* button : dialog->GetButtons()->buttons()) {
            const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible() && dialog->rect().contains(at)) << button->text().toStdString();
        }
        auto* view = dialog->findChild<QScrollArea*>();
        EXPECT_NE(view, nullptr);
        if (!view)
            return int(QDialog::Rejected);
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "twenty cards a row, whole";
        // The last card, scrolled to, shows whole in the view.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        const QRect last = dialog->GetGrid()->CellRect(dialog->GetCount() - 1);
        const QRect shown(dialog->GetGrid()->mapTo(view->viewport(), last.topLeft()), last.size());
        EXPECT_TRUE(view->viewport()->rect().contains(shown));
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(dialog)), "");
        const QString shots = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
        if (!shots.isEmpty())
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("English-assign ids, pixel wall.png")));
        // Rejected, so no ids change.
        return int(QDialog::Rejected);
    };
    assign->trigger();
    // Exactly one assign-ids dialog must have run.
    EXPECT_EQ(opened, 1);
}

// Qt's print preview of the patch, in each language: its tool bar and page
// whole, within the desktop.
TEST_F(DialogSizesTest, ThePrintPreviewFitsTheDesktopInEachLanguage)
{
    const QSize desktop = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QString shots = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        // The language is written into OVP.ini before Start, so the new window starts in it.
        WriteFileBytes(Path(QStringLiteral("OVP.ini")), QStringLiteral("Language=%1\r\n").arg(language.index).toLatin1());
        Orvane* window = Start();
        int opened = 0;
        m_executed->onExec = [&](QDialog* dialog) {
            // Only the print preview is examined; any other dialog is rejected unchecked.
            if (!dialog->inherits("QPrintPreviewDialog"))
                return int(QDialog::Rejected);
            ++opened;
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_LE(dialog->width(), desktop.width()) << language.name;
            EXPECT_LE(dialog->height(), desktop.height()) << language.name;
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(dialog)), "") << language.name;
            if (!shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(ShotName(QLatin1String(language.name), "print preview")));
            return int(QDialog::Rejected);
        };
        // The action is found by its text in the current language.
        Action(GetText(kTextPrintPreview))->trigger();
        EXPECT_EQ(opened, 1) << language.name;
        // Deleting the window ends the round, so the next Start reads the next language.
        delete window;
    }
}
