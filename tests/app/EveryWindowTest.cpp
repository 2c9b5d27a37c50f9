// Every window, page and dialog of the main program, opened as a user who
// reads one of the twelve languages meets them (a first start with the
// language in the settings, a show opened from the command line, an
// interface plugged in, the window at 1600 x 1000), shows each of its texts
// whole, scrolls no more than it does in English, and hides no page below
// its view where the window could grow on that screen. Qt's own dialogs (the
// save question, the file dialogs) are looked at as the program runs them.
// ORVANE_WINDOW_SHOTS names a folder to write a picture of each window into.
#include "NimbraInProcess.h"

#include "AddFixturesDlg.h"
#include "AddFixturesSteps.h"
#include "ChannelTypes.h"
#include "FileBytes.h"
#include "ControlSeams.h"
#include "EditShell.h"
#include "EffectWnd.h"
#include "EffectsWnd.h"
#include "FileDialog.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "LiveWnd.h"
#include "MatrixDimDlg.h"
#include "PatchTab.h"
#include "ProfileTab.h"
#include "ProfilesList.h"
#include "QtTexts.h"
#include "SaTableWnd.h"
#include "ScenesTabWidget.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "SimulatedFtdi.h"
#include "StandAloneWnd.h"
#include "StarterProfiles.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "TitleWnd.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

using namespace output_test;

namespace {

const QSize kScreen(1600, 1000);

// UI text numbers the user reads to find a command.
constexpr int kTextAbout = 11;
constexpr int kTextOptions = 145;
constexpr int kTextShortCuts = 348;
constexpr int kTextDmxLevels = 81;
constexpr int kTextLive = 138;
constexpr int kTextStandAlone = 189;
constexpr int kTextRecord = 133;
constexpr int kTextTime = 137;
constexpr int kTextMergeScenes = 371;

using wholetexts::kLanguageCount;
using wholetexts::kLanguages;
using wholetexts::Looks;
using wholetexts::Seen;

// The file dialog as the program builds and sizes it.
QFileDialog* OwnFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QFileDialog::AcceptMode mode)
{
    return NewFileDialog(parent, caption, dir, filter,
                         mode == QFileDialog::AcceptSave ? FileDialogKind::kSave : FileDialogKind::kOpen)
        .release();
}

// The main window's questions and dialogs: the save question and the file
// dialogs are Qt's own, built as the program builds them.
class LookingDialogs : public QuietDialogs
{
public:
    explicit LookingDialogs(std::unique_ptr<Looks>& looks) : m_looks(looks) {}

    SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) override
    {
        return CShellDialogs::AskSave(parent, title, text);
    }
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        std::unique_ptr<QFileDialog> dialog(OwnFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen));
        Exec(dialog.get());
        return QString();
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        std::unique_ptr<QFileDialog> dialog(OwnFileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave));
        Exec(dialog.get());
        return QString();
    }
    int Exec(QDialog* dialog) override { return m_looks->Run(dialog); }

private:
    std::unique_ptr<Looks>& m_looks;
};

class LookingControls : public CControlSeams
{
public:
    explicit LookingControls(std::unique_ptr<Looks>& looks) : m_looks(looks) {}
    int Exec(QDialog* dialog) override { return m_looks->Run(dialog); }
    QAction* ExecMenu(QMenu*, const QPoint&) override { return nullptr; }
    Qt::DropAction ExecDrag(QDrag*, Qt::DropActions) override { return Qt::IgnoreAction; }

private:
    std::unique_ptr<Looks>& m_looks;
};

class LookingShell : public CEditShell
{
public:
    explicit LookingShell(std::unique_ptr<Looks>& looks) : m_looks(looks) {}
    int Exec(QDialog* dialog) override { return m_looks->Run(dialog); }
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        std::unique_ptr<QFileDialog> dialog(
            OwnFileDialog(parent, caption, QString(), filter, QFileDialog::AcceptOpen));
        Exec(dialog.get());
        return QString();
    }
    QAction* ExecMenu(QMenu*, const QPoint&) override { return nullptr; }

private:
    std::unique_ptr<Looks>& m_looks;
};

// Clicks the button that shows action, where a tool bar shows it; else
// chooses it as from a menu.
void Press(QAction* action)
{
    ASSERT_NE(action, nullptr);
    for (QWidget* w : action->associatedWidgets())
        if (auto* bar = qobject_cast<QToolBar*>(w))
            if (QWidget* button = bar->widgetForAction(action); button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    action->trigger();
}

QAction* ActionWithText(QToolBar* bar, const QString& text)
{
    for (QAction* action : bar->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void ClickCell(QTableWidget* table, int row, int column, bool twice = false)
{
    const QPoint at = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice)
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void ClickTab(QTabWidget* tabs, int index)
{
    const QPoint at = tabs->tabBar()->tabRect(index).center();
    if (tabs->tabBar()->rect().contains(at))
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, at);
    else
        tabs->setCurrentIndex(index);   // behind the tab row's arrows: the user scrolls to it first
}


// A show a user starts from: scenes that loop for ever and a few times and a
// program, on an interface that sends universe 1 and reads universe 2; its
// fixtures are patched in the add-fixtures dialog.
bool WriteShow(const QString& path)
{
    TestShow show;
    PlaybackHarness play(show);
    play.AddStep(play.AddScene(QStringLiteral("Warm"), 1000, 0), 1000, 2000);
    CScene* blue = play.AddScene(QStringLiteral("Blue"), 0, 3);
    play.AddStep(blue, 500, 1000);
    play.AddStep(blue, 500, 1000);
    play.AddStep(play.AddProgram(QStringLiteral("Walk"), 0, 0), 2000, 2000);
    for (CScene* scene : show.project.m_scenes)
        scene->UpdateDuration();
    for (CScene* program : show.project.m_programs)
        program->UpdateDuration();
    CDmxConfig ports;
    ports.m_portAMode = 2;
    ports.m_universeA = 0;
    ports.m_portBMode = 1;
    ports.m_universeB = 1;
    show.project.m_dmxConfig = {ports};
    return show.project.Save(path);
}

void Accept(CAddFixturesDlg* dialog)
{
    for (QAbstractButton* button : dialog->GetButtons()->buttons())
        if (dialog->GetButtons()->buttonRole(button) == QDialogButtonBox::AcceptRole)
            QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EveryWindowTest : public WindowTest
{
protected:
    // Each effect the selection offers, opened from the list and closed.
    void LookAtEffects(Orvane* window, CEffectsWnd* effects)
    {
        for (int i = 0; i < effects->List()->count(); ++i) {
            QListWidgetItem* item = effects->List()->item(i);
            if (item->isHidden())
                continue;
            m_looks->step = QStringLiteral("effect %1").arg(i);
            QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {},
                              effects->List()->visualItemRect(item).center());
            if (!effects->Editor())
                continue;
            m_looks->Look(window, QStringLiteral("effect editor %1").arg(i));
            QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
        }
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        m_environment.m_dialogs = m_dialogs = std::make_shared<LookingDialogs>(m_looks);
        SetControlSeams(m_controls);
        SetEditShell(&m_shell);
        CMatrixDimDlg::SetRunner([this](CMatrixDimDlg& dialog) { return m_looks->Run(&dialog); });
    }

    void TearDown() override
    {
        delete m_window.data();
        CMatrixDimDlg::SetRunner(nullptr);
        SetEditShell(nullptr);
        SetControlSeams(nullptr);
        SetLanguage(0);
        LoadQtTexts(0);
        WindowTest::TearDown();
    }

    // Everything a user of this language opens, in order: what each showed.
    std::vector<Seen> LookAtEverything(int language);
    void Walk(int language);

    std::unique_ptr<Looks> m_looks;
    std::shared_ptr<LookingControls> m_controls = std::make_shared<LookingControls>(m_looks);
    LookingShell m_shell{m_looks};
};

std::vector<Seen> EveryWindowTest::LookAtEverything(int language)
{
    m_looks = std::make_unique<Looks>(QLatin1String(kLanguages[language].name), [](const QWidget* w) {
        auto* title = qobject_cast<const CTitleWnd*>(w);
        return title ? title->Title() : QString();
    });
    {
        // A family-2 interface with its memory and two ports.
        CSimulatedFtdi usb(&m_clock);
        CSimulatedFtdi::Scope plugged(usb);
        usb.AddInterface("OV512S02", "DMX Interface");
        usb.Simulator(0).m_boot.m_firmwareVersion = {1, 1, 2, 0};
        Walk(language);
        delete m_window.data();
    }
    std::vector<Seen> seen = std::move(m_looks->seen);
    m_looks.reset();
    return seen;
}

void EveryWindowTest::Walk(int language)
{
    ASSERT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    const QString show = Path(QStringLiteral("Concert.dv2"));
    ASSERT_TRUE(WriteShow(show));
    WriteFileBytes(Path(QStringLiteral("OVP.ini")), QStringLiteral("Language=%1\r\n").arg(language).toLatin1());

    Orvane* window = Start(show);
    window->resize(kScreen);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(GetLanguage(), language);

    // The central windows, scenes side and programs side.
    auto* scenes = window->findChild<CScenesWnd*>();
    ASSERT_NE(scenes, nullptr);
    ClickCell(scenes->Table(), 0, 0);
    m_looks->Look(window, QStringLiteral("main window, scenes and presets"));
    auto* scenesTab = window->findChild<QTabWidget*>(QStringLiteral("scenesTab"));
    auto* presetsTab = window->findChild<QTabWidget*>(QStringLiteral("presetsTab"));
    ClickTab(scenesTab, 1);
    ClickTab(presetsTab, 1);
    m_looks->Look(window, QStringLiteral("main window, programs and channels"));
    ClickTab(scenesTab, 0);
    ClickTab(presetsTab, 0);

    // The scenes' own dialogs.
    m_looks->step = QStringLiteral("scene key");
    ClickCell(scenes->Table(), 0, CScenesWnd::kColKey, true);
    m_looks->step = QStringLiteral("merge scenes");
    Press(ActionWithText(scenes->ToolBar(), GetText(kTextMergeScenes)));
    m_looks->step = QStringLiteral("record");
    Press(ActionWithText(scenes->ToolBar(), GetText(kTextRecord)));
    auto* steps = window->findChild<CStepsWnd*>();
    ASSERT_NE(steps, nullptr);
    ASSERT_GT(steps->Table()->rowCount(), 0);
    ClickCell(steps->Table(), 0, 0);
    m_looks->step = QStringLiteral("step times");
    Press(ActionWithText(steps->ToolBar(), GetText(kTextTime)));

    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    // Add fixtures: both tabs, every profile type; then pars and a moving
    // head patched from the starter library, laid out on the plan.
    Press(plan->findChild<QAction*>(QStringLiteral("addAction")));
    auto* addFixtures = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(addFixtures, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(addFixtures));
    m_looks->step = QStringLiteral("add fixtures");
    QTabWidget* types = addFixtures->GetProfileTab()->GetTypeTabs();
    for (int tab = 0; tab < addFixtures->GetTabs()->count(); ++tab) {
        ClickTab(addFixtures->GetTabs(), tab);
        m_looks->Look(addFixtures, QStringLiteral("add fixtures, tab %1").arg(tab));
        if (!addFixtures->GetTabs()->widget(tab)->isAncestorOf(addFixtures->GetProfileTab()))
            continue;
        for (int type = 1; type < types->count(); ++type) {
            ClickTab(types, type);
            m_looks->Look(addFixtures, QStringLiteral("add fixtures, profile type %1").arg(type));
        }
        ClickTab(types, 0);
    }
    for (int tab = 0; tab < addFixtures->GetTabs()->count(); ++tab)
        if (addFixtures->GetTabs()->widget(tab)->isAncestorOf(addFixtures->GetPatchTab()))
            ClickTab(addFixtures->GetTabs(), tab);
    PatchFromLibrary(addFixtures->GetPatchTab(), QStringLiteral("RGB"), 4);
    m_looks->Look(addFixtures, QStringLiteral("add fixtures, patched"));
    Accept(addFixtures);
    ASSERT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);

    // The plan's commands.
    Press(plan->findChild<QAction*>(QStringLiteral("selectAllAction")));
    m_looks->Look(window, QStringLiteral("main window, fixtures selected"));
    m_looks->step = QStringLiteral("plan options");
    Press(plan->findChild<QAction*>(QStringLiteral("optionsAction")));
    m_looks->step = QStringLiteral("group");
    Press(plan->findChild<QAction*>(QStringLiteral("groupAction")));
    m_looks->step = QStringLiteral("assign ids");
    Press(plan->findChild<QAction*>(QStringLiteral("assignIdsAction")));

    // The effects, each editor the selection offers: the pars' colours, then
    // a moving head's pan and tilt.
    auto* effects = window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    ASSERT_NE(effects, nullptr);
    LookAtEffects(window, effects);
    Press(plan->findChild<QAction*>(QStringLiteral("addAction")));
    addFixtures = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(addFixtures, nullptr);
    PatchFromLibrary(addFixtures->GetPatchTab(), QStringLiteral("Moving Head 16bit"), 1);
    Accept(addFixtures);
    const CFixture* head = window->Project().m_patch.last();
    CFixturesView* view = plan->GetView();
    QTest::mouseClick(view, Qt::LeftButton, {}, head->m_position + QPoint(10, 10));
    LookAtEffects(window, effects);

    // The menus' windows.
    m_looks->inside[QStringLiteral("COptionsDlg")] = [this](QDialog* dialog) {
        auto* pages = dialog->findChild<QListWidget*>();
        ASSERT_NE(pages, nullptr);
        const QString opened = m_looks->step;
        for (int page = 0; page < pages->count(); ++page) {
            QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                              pages->visualItemRect(pages->item(page)).center());
            m_looks->Look(dialog, QStringLiteral("options page %1").arg(page));
            // The live page's first trigger, the network page's first choice.
            m_looks->step = QStringLiteral("options page %1").arg(page);
            for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
                if (!group->isVisible())
                    continue;
                const QList<QPushButton*> buttons = group->findChildren<QPushButton*>();
                // The network page's first interface choice, the live page's first trigger.
                if ((page == 1 && !buttons.isEmpty() && buttons.first()->text() == QStringLiteral("..."))
                    || (page == 2 && buttons.size() == 6)) {
                    QTest::mouseClick(buttons.first(), Qt::LeftButton);
                    break;
                }
            }
            m_looks->step = opened;
        }
    };
    m_looks->step = QStringLiteral("options");
    Press(MenuEntry(window, GetText(kTextOptions)));
    m_looks->step = QStringLiteral("about");
    Press(MenuEntry(window, GetText(kTextAbout)));
    m_looks->step = QStringLiteral("shortcuts");
    Press(MenuEntry(window, GetText(kTextShortCuts)));

    Press(MenuEntry(window, GetText(kTextDmxLevels)));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("CDMXLevelsDlg"))
            m_looks->Look(top, QStringLiteral("DMX levels"));
    Press(MenuEntry(window, GetText(kTextDmxLevels)));

    // The stand-alone page, with the interface chosen; its summer dates.
    Press(MenuEntry(window, GetText(kTextStandAlone)));
    ASSERT_TRUE(window->IsStandAloneOpen());
    auto* page = window->findChild<CStandAloneWnd*>();
    ASSERT_NE(page, nullptr);
    m_looks->Look(window, QStringLiteral("stand-alone page"));
    if (page->DeviceList()->count() > 0) {
        QTest::mouseClick(page->DeviceList()->viewport(), Qt::LeftButton, {},
                          page->DeviceList()->visualItemRect(page->DeviceList()->item(0)).center());
        page->Action(3)->trigger();   // every scene into the memory
        m_looks->Look(window, QStringLiteral("stand-alone page, interface chosen"));
        QCheckBox* summer = page->SummerTimeBox();
        m_looks->step = QStringLiteral("summer time");
        for (int click = 0; click < 2 && summer->isEnabled(); ++click) {
            QTest::mouseClick(summer, Qt::LeftButton, {}, QPoint(8, summer->height() / 2));
            QCoreApplication::processEvents();
        }
    }
    Press(MenuEntry(window, GetText(kTextStandAlone)));

    // The live board.
    Press(MenuEntry(window, GetText(kTextLive)));
    if (CLiveWnd* board = window->LiveBoard()) {
        board->resize(kScreen);
        QCoreApplication::processEvents();
        m_looks->Look(board, QStringLiteral("live board"));
        Press(MenuEntry(window, GetText(kTextLive)));
    }

    // Qt's own: the save question, the file dialogs.
    window->SetModified(true);
    m_looks->step = QStringLiteral("new with changes");
    Press(MenuEntry(window, GetText(5)));
    m_looks->step = QStringLiteral("open");
    Press(MenuEntry(window, GetText(6)));
    m_looks->step = QStringLiteral("save as");
    Press(MenuEntry(window, GetText(8)));
}

} // namespace

class EveryWindow : public EveryWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryWindow, ShowsItsTextsWholeAndScrollsNoMoreThanInEnglish)
{
    const int language = GetParam();
    const QString missing = wholetexts::MissingFont(kLanguages[language]);
    if (!missing.isEmpty())
        GTEST_SKIP() << kLanguages[language].name << " not checked: " << missing.toStdString();
    static wholetexts::AgainstEnglish english;
    std::size_t windows = 0;
    for (const QString& fault : english.Faults(language, [this](int l) { return LookAtEverything(l); }, &windows))
        ADD_FAILURE() << kLanguages[language].name << ", " << fault.toStdString();
    std::cout << kLanguages[language].name << ": " << windows << " windows looked at" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryWindow, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kLanguages[info.param].name);
                         });
