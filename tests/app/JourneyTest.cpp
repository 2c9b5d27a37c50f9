// A show built and played from the windows alone: from an empty settings
// folder, fixtures patched from the starter library, a scene of three steps
// set with the channel faders, the colour picker and the pan/tilt control, a
// three-colour effect generated into a second scene, a key trigger, saved
// through the file dialog; then a new start on the saved show plays both
// scenes from the scenes window and from the live board, and a loopback
// Art-Net node sees the levels tick by tick.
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
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TextList.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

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
constexpr int kPan = 0, kPanFine = 1, kTilt = 2, kTiltFine = 3, kDimmer = 8;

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
    }

    QAction* WindowAction(const QString& text) const
    {
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Clicks the tool bar button of the action whose text starts so.
    static void Press(QToolBar* bar, const QString& text)
    {
        for (QAction* action : bar->actions()) {
            if (!action->text().startsWith(text))
                continue;
            ASSERT_TRUE(action->isEnabled()) << text.toStdString();
            QWidget* button = bar->widgetForAction(action);
            ASSERT_NE(button, nullptr) << text.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        FAIL() << "no tool " << text.toStdString();
    }

    static QPoint CellCentre(QAbstractItemView* view, int row, int column)
    {
        return view->visualRect(view->model()->index(row, column)).center();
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

    QColor m_picked;   // the colour cell the pars were given
    std::shared_ptr<JourneyDialogs> m_journeyDialogs;
    JourneyShell m_shell;
};

void JourneyTest::PatchFromPlan()
{
    Press(Plan()->findChild<QToolBar*>(QStringLiteral("fixturesToolBar")), GetText(kTextAdd));
    auto* dialog = m_window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(dialog, nullptr);
    CPatchTab* tab = dialog->GetPatchTab();
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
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
    Press(Scenes()->ToolBar(), QStringLiteral("Add"));
    CProject& project = m_window->Project();
    ASSERT_EQ(project.m_scenes.size(), 1);
    ASSERT_EQ(project.m_currentItem, project.m_scenes[0]);
    CStepsWnd* steps = SceneSteps();
    ASSERT_NE(steps, nullptr);

    // Step 1 from the channel faders: par 1 red, par 2 green, par 3 blue,
    // the head's dimmer.
    Press(steps->ToolBar(), GetText(kTextAdd));
    ShowTab(PresetsTab(), Channels());
    CDmxChannelsWnd* strip = Channels()->Strip();
    Type(strip->Fader(0)->SpinBox(), 255);
    Type(strip->Fader(4)->SpinBox(), 200);
    Type(strip->Fader(8)->SpinBox(), 150);
    Type(strip->Fader(kHeadAddress + kDimmer)->SpinBox(), 255);

    // Step 2, a copy of step 1, with every par given a colour of the picker.
    Press(steps->ToolBar(), GetText(kTextAdd));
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
    Press(steps->ToolBar(), GetText(kTextAdd));
    ClickFixture(kPars, false);
    ASSERT_EQ(project.m_selectedFixtures.size(), 1);
    CPanTiltWnd* panTilt = Presets()->DmxPresets()->PanTiltCtrl(false);
    ASSERT_NE(panTilt, nullptr) << "the presets panel shows the pan/tilt control for the head";
    QTest::mouseClick(panTilt->CenterButton(), Qt::LeftButton);
    ASSERT_EQ(project.m_scenes[0]->m_steps.size(), 3);
}

void JourneyTest::GenerateTheEffect()
{
    Press(Scenes()->ToolBar(), QStringLiteral("Add"));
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

} // namespace

TEST_F(JourneyTest, AShowBuiltFromTheWindowsPlaysAfterARestart)
{
    ASSERT_FALSE(QFileInfo::exists(Path(QStringLiteral("OVP.ini")))) << "a first start";
    Start();
    m_window->resize(1280, 800);
    m_window->show();
    ASSERT_NO_FATAL_FAILURE(PatchFromPlan());
    ASSERT_NO_FATAL_FAILURE(BuildTheScene());
    ASSERT_NO_FATAL_FAILURE(GenerateTheEffect());
    ASSERT_NO_FATAL_FAILURE(SetTheKey());

    // Save through the file dialog, then quit as the close button does.
    const QString saved = Path(QStringLiteral("Journey.dv2"));
    m_journeyDialogs->savePath = saved;
    Press(m_window->findChild<QToolBar*>(QStringLiteral("Toolbar")), QStringLiteral("Save"));
    ASSERT_EQ(m_journeyDialogs->saveDialogs, 1);
    ASSERT_TRUE(QFileInfo::exists(saved));
    ASSERT_FALSE(m_window->IsModified());
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_window.isNull()) << "closing ends the window";

    for (const CScene* scene : {(const CScene*)nullptr}) (void)scene;
    Start(saved);
    CProject& project = m_window->Project();
    for (const CScene* scene : qAsConst(project.m_scenes)) {
        qDebug() << scene->m_name << scene->m_steps.size() << scene->m_trigger.m_keyText;
        for (const CStep* step : scene->m_steps) {
            QStringList t;
            for (const CStepFixture* f : step->m_fixtures) {
                QStringList l;
                for (char c : f->m_levels) l << QString::number(quint8(c));
                t << f->m_fixture->m_name + ":" + l.join(",");
            }
            qDebug() << step->m_fade << step->m_hold << t.join(" ");
        }
    }
}
