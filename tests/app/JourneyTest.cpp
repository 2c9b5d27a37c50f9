// A show built and played from the windows alone: from an empty settings
// folder, fixtures patched from the starter library, a scene of three steps
// set with the channel faders, the colour picker and the pan/tilt control, a
// three-colour effect generated into a second scene, a key trigger, saved
// through the file dialog; then a new start on the saved show plays both
// scenes from the scenes window and from the live board, and a loopback
// Art-Net node sees the levels tick by tick. The saved file is the sample
// show Projects/Sample.dv2: ORVANE_WRITE_SAMPLE=<path> writes it again.
#include "OutputTestSupport.h"

#include "AddFixturesDlg.h"
#include "ChannelsWnd.h"
#include "ColorBar.h"
#include "ColorPresetCtrl.h"
#include "DmxSliderCtrl.h"
#include "EditShell.h"
#include "EffectsWnd.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "PanTiltWnd.h"
#include "PatchTab.h"
#include "PresetsWnd.h"
#include "ProfilesList.h"
#include "Scene.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "StarterProfiles.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "UserGestures.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace output_test;

namespace {

// The file dialog answers with the path the user types.
class JourneyDialogs : public QuietDialogs
{
public:
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++saveDialogs;
        return savePath;
    }
    int Exec(QDialog* dialog) override { return user ? user(dialog) : QuietDialogs::Exec(dialog); }
    std::function<int(QDialog*)> user;   // plays the user inside the main window's modal dialogs
    QString savePath;
    int saveDialogs = 0;
};

// The scene editors' modal dialogs: the test plays the user inside them.
class JourneyShell : public CEditShell
{
public:
    JourneyShell() { SetEditShell(this); }
    ~JourneyShell() override { SetEditShell(nullptr); }
    int Exec(QDialog* dialog) override
    {
        ++execs;
        return user ? user(dialog) : int(QDialog::Rejected);
    }
    std::function<int(QDialog*)> user;
    int execs = 0;
};

constexpr int kTextAdd = 38;   // "Add"
constexpr int kPars = 8;
constexpr int kHeadAddress = 3 * kPars;   // the moving head follows the pars
// The moving head's channels, from its first.
constexpr int kPan = 0, kPanFine = 1, kTilt = 2, kDimmer = 8;

class JourneyTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_journeyDialogs = std::make_shared<JourneyDialogs>();
        m_dialogs = m_journeyDialogs;
        m_environment.m_dialogs = m_dialogs;
        // What the build installs beside the program.
        ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
        // An Art-Net node on loopback, its one port on universe 0.
        ASSERT_TRUE(m_node.IsBound());
        m_environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.2"));
        m_environment.m_artNetPort = m_node.Port();
    }

    // Types a number into a spin box and confirms it.
    static void Type(QSpinBox* spin, int value)
    {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }

    CFixturesWnd* Plan() const { return m_window->findChild<CFixturesWnd*>(); }
    CScenesWnd* Scenes() const { return m_window->findChild<CScenesWnd*>(); }
    CStepsWnd* SceneSteps() const
    {
        for (CStepsWnd* steps : m_window->findChildren<CStepsWnd*>())
            if (!steps->IsProgram())
                return steps;
        return nullptr;
    }
    QTabWidget* PresetsTab() const { return m_window->findChild<QTabWidget*>(QStringLiteral("presetsTab")); }
    CPresetsWnd* Presets() const { return m_window->findChild<CPresetsWnd*>(); }
    CChannelsWnd* Channels() const { return m_window->findChild<CChannelsWnd*>(); }

    // A click on the fixture in the plan; with ctrl it joins the selection.
    void ClickFixture(int index, bool ctrl)
    {
        CFixturesView* view = Plan()->GetView();
        const CFixture* fixture = m_window->Project().m_patch.at(index);
        const QRect item = fixture->ItemRect();
        const QPoint at(int(item.center().x() * view->m_zoom), int(item.center().y() * view->m_zoom));
        QTest::mouseClick(view, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at);
    }
    void SelectPars()
    {
        for (int i = 0; i < kPars; ++i)
            ClickFixture(i, i > 0);
    }
    void ShowTab(QTabWidget* tabs, QWidget* page)
    {
        const int index = tabs->indexOf(page);
        ASSERT_GE(index, 0);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }

    void PatchFromPlan();
    void BuildTheScene();
    void GenerateTheEffect();
    void SetTheKey();
    void OutputToArtNet();
    void RenameScene(int row, const QString& name);
    void PlayBothScenes();

    QColor m_picked;   // the colour cell the pars were given
    std::shared_ptr<JourneyDialogs> m_journeyDialogs;
    JourneyShell m_shell;
    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}, true};
};

void JourneyTest::PatchFromPlan()
{
    PressTool(Plan()->findChild<QToolBar*>(QStringLiteral("fixturesToolBar")), GetText(kTextAdd));
    auto* dialog = m_window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    QComboBox* makers = tab->GetManufacturerCombo();
    // The maker picked by its first letter; the library list then shows its
    // profiles (the box moves into the maker's folder).
    ASSERT_GE(makers->findText(QStringLiteral("Generic")), 0);
    makers->setFocus();
    QTest::keyClick(makers, Qt::Key_G);
    const auto patch = [tab](const QString& profile, int count) {
        CProfilesList* library = tab->GetLibraryList();
        const QList<QListWidgetItem*> found = library->findItems(profile, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << profile.toStdString();
        QTest::mouseClick(library->viewport(), Qt::LeftButton, {}, library->visualItemRect(found.first()).center());
        ASSERT_EQ(library->currentItem(), found.first());
        Type(tab->GetCountSpin(), count);
        ASSERT_TRUE(tab->GetPatchButton()->isEnabled());
        QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
    };
    patch(QStringLiteral("RGB"), kPars);
    patch(QStringLiteral("Moving Head 16bit"), 1);
    for (QAbstractButton* ok : dialog->GetButtons()->buttons())
        if (ok->text() == GetText(258))   // "OK"
            QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_window->findChild<CAddFixturesDlg*>(), nullptr);

    QStringList patched;
    for (const CFixture* fixture : qAsConst(m_window->Project().m_patch))
        patched << QStringLiteral("%1@%2").arg(fixture->m_name).arg(fixture->m_address);
    QStringList expected;
    for (int i = 0; i < kPars; ++i)
        expected << QStringLiteral("RGB.%1@%2").arg(i + 1).arg(3 * i);
    expected << QStringLiteral("Moving Head 16bit.%1@%2").arg(kPars + 1).arg(kHeadAddress);
    ASSERT_EQ(patched, expected);
}

void JourneyTest::BuildTheScene()
{
    PressTool(Scenes()->ToolBar(), QStringLiteral("Add"));
    CProject& project = m_window->Project();
    ASSERT_EQ(project.m_scenes.size(), 1);
    ASSERT_EQ(project.m_currentItem, project.m_scenes[0]);
    CStepsWnd* steps = SceneSteps();
    ASSERT_NE(steps, nullptr);

    // Step 1 from the channel faders: par 1 red, par 2 green, par 3 blue,
    // the head's dimmer.
    PressTool(steps->ToolBar(), GetText(kTextAdd));
    ShowTab(PresetsTab(), Channels());
    CDmxChannelsWnd* strip = Channels()->Strip();
    Type(strip->Fader(0)->SpinBox(), 255);
    Type(strip->Fader(4)->SpinBox(), 200);
    Type(strip->Fader(8)->SpinBox(), 150);
    Type(strip->Fader(kHeadAddress + kDimmer)->SpinBox(), 255);

    // Step 2, a copy of step 1, with every par given a colour of the picker.
    PressTool(steps->ToolBar(), GetText(kTextAdd));
    ShowTab(PresetsTab(), Presets());
    SelectPars();
    ASSERT_EQ(project.m_selectedFixtures.size(), kPars);
    CColorPresetCtrl* colour = Presets()->DmxPresets()->ColorCtrl(false);
    ASSERT_NE(colour, nullptr) << "the presets panel shows the colour picker for the pars";
    CColorBar* fixed = colour->FixedBar();
    ASSERT_NE(fixed, nullptr);
    QTest::mouseClick(fixed, Qt::LeftButton, {}, fixed->CellRect(2).center());
    m_picked = fixed->CellColor(2);

    // Step 3, a copy of step 2, with the head moved on the pan/tilt grid.
    PressTool(steps->ToolBar(), GetText(kTextAdd));
    ClickFixture(kPars, false);
    ASSERT_EQ(project.m_selectedFixtures.size(), 1);
    CPanTiltWnd* panTilt = Presets()->DmxPresets()->PanTiltCtrl(false);
    ASSERT_NE(panTilt, nullptr) << "the presets panel shows the pan/tilt control for the head";
    // The right button puts the beam where the pointer is.
    QTest::mousePress(panTilt->Grid(), Qt::RightButton, {}, QPoint(64, 192));
    QTest::mouseRelease(panTilt->Grid(), Qt::RightButton, {}, QPoint(64, 192));
    ASSERT_EQ(project.m_scenes[0]->m_steps.size(), 3);
}

void JourneyTest::GenerateTheEffect()
{
    PressTool(Scenes()->ToolBar(), QStringLiteral("Add"));
    CProject& project = m_window->Project();
    ASSERT_EQ(project.m_scenes.size(), 2);
    ASSERT_EQ(project.m_currentItem, project.m_scenes[1]);
    SelectPars();
    auto* effects = m_window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    ASSERT_NE(effects, nullptr);
    QListWidgetItem* sequencer = nullptr;
    for (int i = 0; i < CEffectsWnd::kItemCount; ++i)
        if (effects->Item(i)->text() == QStringLiteral("Sequencer"))
            sequencer = effects->Item(i);
    ASSERT_NE(sequencer, nullptr);
    ASSERT_FALSE(sequencer->isHidden()) << "the pars take colour effects";
    QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {},
                      effects->List()->visualItemRect(sequencer).center());
    ASSERT_NE(effects->Editor(), nullptr);
    ASSERT_TRUE(effects->OkButton()->isVisible());
    QTest::mouseClick(effects->OkButton(), Qt::LeftButton);
    EXPECT_EQ(effects->Editor(), nullptr);
    ASSERT_FALSE(project.m_scenes[1]->m_steps.isEmpty());
}

void JourneyTest::SetTheKey()
{
    CScenesTableWnd* table = Scenes()->Table();
    m_shell.user = [](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F5);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    };
    const QPoint at = CellCentre(table, 0, CScenesWnd::kColKey);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    m_shell.user = nullptr;
    ASSERT_EQ(m_shell.execs, 1);
    ASSERT_EQ(table->item(0, CScenesWnd::kColKey)->text(), QStringLiteral("F5"));
}

// Options, Art-Net page: Refresh finds the node, the show's output goes to it.
void JourneyTest::OutputToArtNet()
{
    QAction* options = Action(GetText(145));   // "Options"
    ASSERT_NE(options, nullptr);
    bool found = false;
    m_journeyDialogs->user = [&](QDialog* dialog) {
        QListWidget* pages = dialog->findChild<QListWidget*>();
        const QList<QListWidgetItem*> page = pages->findItems(QStringLiteral("Art-Net"), Qt::MatchExactly);
        if (page.size() != 1)
            return int(QDialog::Rejected);
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(page.first()).center());
        QPushButton* refresh = nullptr;
        QRadioButton* artNet = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == GetText(368))   // "Refresh"
                refresh = button;
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == QStringLiteral("Art-Net"))
                artNet = radio;
        if (!refresh || !artNet)
            return int(QDialog::Rejected);
        QTest::mouseClick(refresh, Qt::LeftButton);
        found = QTest::qWaitFor([&] { return artNet->isEnabled(); }, kEventWaitMs);
        QTest::mouseClick(artNet, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    };
    options->trigger();
    m_journeyDialogs->user = nullptr;
    ASSERT_TRUE(found) << "the node answered the search";
    ASSERT_EQ(m_window->ArtNetRouting(), Orvane::kRoutingArtNet);
}

// A double click on the name cell, the new name typed and confirmed.
void JourneyTest::RenameScene(int row, const QString& name)
{
    CScenesTableWnd* table = Scenes()->Table();
    const QPoint at = CellCentre(table, row, CScenesWnd::kColName);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    auto* edit = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(row, CScenesWnd::kColName)));
    if (!edit)
        edit = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_window->Project().m_scenes[row]->m_name, name);
}

// Plays "Looks" and "Chase" of the show in the window from the scenes
// window and from the live board, and checks the node tick by tick.
void JourneyTest::PlayBothScenes()
{
    ArtNode& node = m_node;
    m_window->resize(1280, 800);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";
    EXPECT_EQ(m_window->ArtNetRouting(), Orvane::kRoutingArtNet);
    CScenesTableWnd* table = Scenes()->Table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, CScenesWnd::kColName)->text(), QStringLiteral("Looks"));
    EXPECT_EQ(table->item(1, CScenesWnd::kColName)->text(), QStringLiteral("Chase"));
    EXPECT_EQ(table->item(0, CScenesWnd::kColKey)->text(), QStringLiteral("F5"));
    const QList<int> watched = {0, 1, 2, 4, 8, 11, kHeadAddress + kPan, kHeadAddress + kPanFine,
                                kHeadAddress + kTilt, kHeadAddress + kDimmer};
    const auto run = [&](int ticks, int ms) {
        QList<QList<int>> seen;
        for (int tick = 0; tick < ticks; ++tick) {
            m_window->RunTick(ms);
            node.Drain();
            QList<int> levels;
            for (int c : watched)
                levels << (node.received.empty() ? -1 : node.received.back().levels[size_t(c)]);
            seen << levels;
        }
        return seen;
    };
    // Scene 1 from the scenes window, 25 ms ticks: each step holds a second,
    // then the scene starts over.
    const QList<QList<int>> stepLevels = {
        {255, 0, 0, 200, 150, 0, 0, 0, 0, 255},         // faders
        {0, 0, 255, 0, 255, 255, 0, 0, 0, 255},         // picker: every par blue
        {0, 0, 255, 0, 255, 255, 63, 255, 64, 255},     // pan/tilt: 16-bit pan and tilt
    };
    node.received.clear();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, CScenesWnd::kColName));
    PressTool(Scenes()->ToolBar(), QStringLiteral("Play"));
    const QList<QList<int>> scene1 = run(130, 25);
    // A tick on a step's boundary shows one of the two steps.
    for (int tick = 0; tick < scene1.size(); ++tick) {
        const QList<int>& step = stepLevels[(tick / 40) % 3];
        if (tick % 40 == 0 && tick > 0)
            ASSERT_TRUE(scene1[tick] == step || scene1[tick] == stepLevels[(tick / 40 + 2) % 3]) << "tick " << tick;
        else
            ASSERT_EQ(scene1[tick], step) << "tick " << tick;
    }
    PressTool(Scenes()->ToolBar(), QStringLiteral("Play"));
    run(2, 25);

    // Scene 2, 40 ms ticks: the effect's 120 ms steps fade one into the next.
    const CScene* effect = m_window->Project().m_scenes[1];
    ASSERT_EQ(effect->m_steps.size(), 16);
    const auto stepPars = [&](int k) {
        QList<int> levels;
        for (const CStepFixture* record : effect->m_steps[k]->m_fixtures)
            for (char level : record->m_levels)
                levels << quint8(level);
        return levels;
    };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 1, CScenesWnd::kColName));
    PressTool(Scenes()->ToolBar(), QStringLiteral("Play"));
    QList<QList<int>> scene2;
    for (int tick = 0; tick < 20; ++tick) {
        m_window->RunTick(40);
        node.Drain();
        ASSERT_FALSE(node.received.empty());
        QList<int> levels;
        for (int c = 0; c < 3 * kPars; ++c)
            levels << node.received.back().levels[size_t(c)];
        scene2 << levels;
    }
    EXPECT_EQ(scene2[0], stepPars(0));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(scene2[3 * k - 1], stepPars(k)) << "step " << k << " arrived";
        EXPECT_EQ(scene2[3 * k], stepPars(k)) << "step " << k << " holds a tick";
        // The colours move on by one par a step.
        EXPECT_EQ(scene2[3 * k].mid(3, 3 * (kPars - 1)), scene2[3 * (k - 1)].mid(0, 3 * (kPars - 1))) << k;
        // Half way, every level lies between the two steps.
        for (int c = 0; c < 3 * kPars; ++c) {
            const int from = scene2[3 * k - 3][c];
            const int to = scene2[3 * k - 1][c];
            EXPECT_GE(scene2[3 * k - 2][c], std::min(from, to)) << k << " " << c;
            EXPECT_LE(scene2[3 * k - 2][c], std::max(from, to)) << k << " " << c;
        }
    }
    PressTool(Scenes()->ToolBar(), QStringLiteral("Play"));
    run(2, 25);

    // The live board: a click on the effect's button, then the key F5.
    PressTool(m_window->findChild<QToolBar*>(QStringLiteral("Toolbar")), QStringLiteral("Live Board"));
    CLiveWnd* board = m_window->LiveBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->isVisible());
    CLiveButtonsWnd* buttons = board->ScenesPanel();
    ASSERT_EQ(buttons->ShownIndexes(), QList<int>({0, 1}));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->Cells().at(1).center());
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, buttons->Cells().at(1).center());
    EXPECT_EQ(buttons->PlayingIndexes(), QList<int>({1}));
    m_window->RunTick(40);
    node.Drain();
    QList<int> first;
    for (int c = 0; c < 3 * kPars; ++c)
        first << node.received.back().levels[size_t(c)];
    EXPECT_EQ(first, stepPars(0));
    QTest::keyClick(board, Qt::Key_F5);
    EXPECT_EQ(buttons->PlayingIndexes(), QList<int>({0}));
    const QList<QList<int>> keyed = run(3, 25);
    EXPECT_EQ(keyed.last(), stepLevels[0]);
    QTest::mouseClick(board->ExitButton(), Qt::LeftButton);
    run(2, 25);
    EXPECT_FALSE(m_window->Project().m_running);
}

} // namespace

TEST_F(JourneyTest, AShowBuiltFromTheWindowsPlaysAfterARestart)
{
    ASSERT_FALSE(QFileInfo::exists(Path(QStringLiteral("OVP.ini")))) << "a first start";
    Start();
    m_window->resize(1280, 800);
    m_window->show();
    ASSERT_NO_FATAL_FAILURE(OutputToArtNet());
    ASSERT_NO_FATAL_FAILURE(PatchFromPlan());
    ASSERT_NO_FATAL_FAILURE(BuildTheScene());
    ASSERT_NO_FATAL_FAILURE(GenerateTheEffect());
    ASSERT_NO_FATAL_FAILURE(SetTheKey());
    ASSERT_NO_FATAL_FAILURE(RenameScene(0, QStringLiteral("Looks")));
    ASSERT_NO_FATAL_FAILURE(RenameScene(1, QStringLiteral("Chase")));

    const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(50);
        m_window->grab().save(QDir(shots).filePath(QStringLiteral("JourneyBuilt.png")));
    }

    // Save through the file dialog, then quit as the close button does.
    const QString saved = Path(QStringLiteral("Journey.dv2"));
    m_journeyDialogs->savePath = saved;
    PressTool(m_window->findChild<QToolBar*>(QStringLiteral("Toolbar")), QStringLiteral("Save"));
    ASSERT_EQ(m_journeyDialogs->saveDialogs, 1);
    ASSERT_TRUE(QFileInfo::exists(saved));
    ASSERT_FALSE(m_window->IsModified());
    // ORVANE_WRITE_SAMPLE=<path> keeps the file as the sample show.
    const QString sample = qEnvironmentVariable("ORVANE_WRITE_SAMPLE");
    if (!sample.isEmpty()) {
        QFile::remove(sample);
        EXPECT_TRUE(QFile::copy(saved, sample)) << sample.toStdString();
    }
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_window.isNull()) << "closing ends the window";

    // Started again with the saved show as the argument.
    ASSERT_TRUE(Start(saved));
    EXPECT_EQ(m_window->CurrentFile(), QFileInfo(saved).canonicalFilePath());
    ASSERT_NO_FATAL_FAILURE(PlayBothScenes());
    ASSERT_EQ(m_picked, QColor(0, 0, 255));
}

// The sample show under Projects/, which the run command opens on a first
// start, is the journey's file and plays the same.
TEST_F(JourneyTest, TheSampleShowOpensAndPlays)
{
    const QString sample =
        QDir::cleanPath(QStringLiteral(ORVANE_TEST_DATA "/../../../Projects/Sample.dv2"));
    ASSERT_TRUE(QFileInfo::exists(sample)) << sample.toStdString();
    const QString copy = Path(QStringLiteral("Sample.dv2"));
    ASSERT_TRUE(QFile::copy(sample, copy));
    ASSERT_TRUE(Start(copy));
    EXPECT_TRUE(m_dialogs->warnings.isEmpty()) << m_dialogs->warnings.join(QStringLiteral("; ")).toStdString();
    ASSERT_EQ(m_window->Project().m_patch.size(), kPars + 1);
    ASSERT_NO_FATAL_FAILURE(PlayBothScenes());
}
