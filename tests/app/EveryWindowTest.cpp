// Every window, page, dialog and box of the main program, opened as a user
// who reads one of the twelve languages meets them (a first start with the
// language in the settings, a show opened from the command line, interfaces
// plugged in, an Art-Net node on the network, the window at 1600 x 1000),
// shows each of its texts whole, breaks its lines where the language lets
// it, reads in that language wherever English's window does not show a
// fixed name or the show's own data, scrolls no more than it does in
// English, and hides no page below its view where the window could grow on
// that screen. Qt's own dialogs (the save question, the file, print and
// colour dialogs) are looked at as the program runs them; the boxes of a
// save that failed, in a folder that refuses the file. ORVANE_WINDOW_SHOTS
// names a folder to write a picture of each window into.
#include "NimbraInProcess.h"

#include "AddFixturesDlg.h"
#include "AddFixturesSteps.h"
#include "Channel.h"
#include "Preset.h"
#include "ChannelTypes.h"
#include "FileBytes.h"
#include "ControlSeams.h"
#include "EditChannelDlg.h"
#include "EditShell.h"
#include "EffectWnd.h"
#include "EffectsWnd.h"
#include "FileDialog.h"
#include "Fixture.h"
#include "FixturesView.h"
#include "FixturesWnd.h"
#include "LiveWnd.h"
#include "MatrixItem.h"
#include "MediaEffectWnd.h"
#include "MatrixDimDlg.h"
#include "OptionsDlg.h"
#include "OwnMounts.h"
#include "PatchTab.h"
#include "ProfileChannelCtrl.h"
#include "ProfileChannelsWnd.h"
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
#include "PanTiltEffectWnd.h"
#include "TitleWnd.h"
#include "ViewOptionsDlg.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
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
constexpr int kTextNew = 5;
constexpr int kTextOpen = 6;
constexpr int kTextSaveAs = 8;
constexpr int kTextAbout = 11;
constexpr int kTextOptions = 145;
constexpr int kTextShortCuts = 348;
constexpr int kTextDmxLevels = 81;
constexpr int kTextLive = 138;
constexpr int kTextStandAlone = 189;
constexpr int kTextRecord = 133;
constexpr int kTextTime = 137;
constexpr int kTextMergeScenes = 371;
constexpr int kTextPrint = 265;
constexpr int kTextPrintPreview = 267;
constexpr int kTextSavePatch = 268;
constexpr int kTextShowIp = 335;
constexpr int kTextFirstManual = 173;
constexpr int kTextNotResponding = 276;
constexpr int kTextUpdateFirmware = 248;
constexpr int kTextRefreshNodes = 368;
constexpr int kTextMatrix = 75;
constexpr int kTextDmxUniverse = 68;
constexpr int kTextRandom = 121;

// The lists of the languages' texts, in the program's order.
const char* const kListFiles[] = {"english.trad", "french.trad",  "german.trad",      "dutch.trad",
                                  "spanish.trad", "italian.trad", "brazilian.trad",   "czech.trad",
                                  "simpchinese.trad", "tradchinese.trad", "korean.trad", "japanese.trad"};

// The texts of a language's own list that read as English's of the same
// number: its word is the same ("Patch", "Laser").
QStringList SameAsEnglish(int language)
{
    InitTextResources();
    const QString folder = QStringLiteral(":/Orvane/Resources/");
    QStringList english;
    QStringList own;
    ReadTextFile(folder + QLatin1String(kListFiles[0]), english);
    ReadTextFile(folder + QLatin1String(kListFiles[language]), own);
    QStringList same;
    for (int n = 0; n < std::min(english.size(), own.size()); ++n)
        if (!own[n].isEmpty() && own[n] == english[n])
            same << own[n];
    return same;
}

// The walk's own show: its files, scenes and programs, the starter
// library's makers, profiles, channels and presets, the Art-Net node; and
// the computer's network interfaces, home folder and fonts.
QStringList ShowData()
{
    QStringList data = {"Concert.dv2", "Concert", "Warm", "Blue", "Walk", "Own", "ConcertPatch.txt",
                        "Test node",   "eth0",    "lo"};
    data << QDir::homePath() + QLatin1Char('/');
    // The computer's fonts and their styles, as the font dialog lists them,
    // and the letters it shows them with.
    const QFontDatabase fonts;
    for (const QString& family : fonts.families())
        data << family << fonts.styles(family);
    data << QStringLiteral("AaBbYyZz");
    for (const StarterProfile& profile : BuildStarterProfiles()) {
        data << profile.maker << profile.name;
        for (const auto& mode : profile.data->m_modes)
            for (const auto& channel : mode->m_channels) {
                data << channel->m_name;
                for (const auto& preset : channel->m_presets)
                    data << preset->m_name;
            }
    }
    return data;
}

// The program's fixed names and texts, which read the same in every
// language: product and interface names, the language names, file types,
// channel and preset vocabulary, fader captions, network fields, shortcuts
// and the few messages the program words in English; "%1" stands for a
// value. The key names are added to them.
QStringList FixedTexts()
{
    QStringList texts = {
        // products, interfaces, protocols
        "Quillon 512", "Version %1.%2.%3", "www.orvane.example", "Device #%1 : %2", "Device", "Device + Art-Net",
        "Art-Net", "DMX", "DMX 1 Out", "DMX 1 Out / DMX 2 In", "DMX 1 Out / DMX 2 Out", "DMX A :", "DMX B :",
        "DMX Universe :", "Port", "Port :", "Port Universe :", "In", "Out", "Master", "Slave", "None", "WEP", "WPA",
        "DHCP", "ssid", "qmr", "IP", "IP :", "Mask :", "GateWay :", "SubNet :", "Router :", "AdHoc :", "Key :",
        "Pwd :", "Type :", "Network Config", "!! NO MIDI INPUT !!",
        "OV 512 / OV 1024 - (SA / IR LED / No button) - 2011/2013",
        "OV 512 / OV 1024 - (SA / IR LED / No button) - >2013", "OV SA 512 / OV SA 1024 - (Buttons + LED Display)",
        // the languages by their own names
        "English", "Français", "Deutsch", "Nederlands", "Español", "Italian", "Brasileiro", "Čeština",
        "简体中文", "繁体中文", "한국 언어", "日本語",
        // files
        "Open project", "Save project", "Open profile", "Save profile", "Save Patch", "Projects (*.dv2)",
        "Projects (*.dv1 *.dv2 *.ovs)", "Profiles (*.dvp)", "Profiles (*.dvp *.ovp)", "Text files (*.txt)",
        "Images", "Images (*.jpg *.bmp *.png)", "Sound", "Sound files (%1)", "Sound files", "HTML", "Open media", "Media",
        "Media files (%1)", "Media files",
        // channel types, preset pages, fader captions
        "Color", "Color wheel", "Color Dimmer", "Classic", "Filter", "Glass", "Patterns", "Phi", "Prec.", "Ampli",
        "Phase", "Ratio", "Offset", "Speed", "Size", "Int.", "Num.", "Sat.", "uX", "uY", "Center", "x", "Live",
        "Live Board", "Current date", "Matrix", "2D Preview", "Order", "Nb pts :", "1 mn",
        // shortcuts
        "CTRL + C", "CTRL + Exit", "CTRL + M", "CTRL + N", "CTRL + O", "CTRL + P", "CTRL + S", "CTRL + V",
        "CTRL + W", "CTRL + X", "F1-F12", "Space", "Delete",
        // messages and boxes
        "OK", "Info", "There is no manual...", "Failed to open binary file", "No Network Interface detected.",
        "All Art-Net implementations require a Sub-Net mask of 255.0.0.0 with an IP address of 2.?.?.?.",
        "Products implementing Art-Net should default to the Primary IP address of 2.?.?.?.",
    };
    for (char key = 'A'; key <= 'Z'; ++key)
        texts << QString(QLatin1Char(key));
    texts << QStringLiteral("F%1");
    return texts;
}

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
        return Exec(dialog.get()) == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    }
    // The program's own boxes.
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override
    {
        return CShellDialogs::AskYesNo(parent, title, text);
    }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        CShellDialogs::Warning(parent, title, text);
    }
    void Information(QWidget* parent, const QString& title, const QString& text) override
    {
        CShellDialogs::Information(parent, title, text);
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
    show.project.m_dmxConfig = {ports, ports};   // whichever place the interface takes
    return show.project.Save(path);
}

void Click(QDialogButtonBox* buttons, QDialogButtonBox::ButtonRole role)
{
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPushButton* ButtonWithText(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

// Picks a starter profile of the library and lays a matrix of it out in the
// matrix dialog.
void PatchMatrixFromLibrary(CPatchTab* tab, const QString& profile)
{
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
    const QList<QListWidgetItem*> found = tab->GetLibraryList()->findItems(profile, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << profile.toStdString();
    tab->GetLibraryList()->setCurrentItem(found.first());
    QPushButton* matrix = ButtonWithText(tab, GetText(kTextMatrix));
    ASSERT_NE(matrix, nullptr);
    QTest::mouseClick(matrix, Qt::LeftButton);
}

// Clicks a button that opens a choice (a file, an address); where a box
// beside it must be ticked or unticked first, the user does so, and leaves
// the box as it was afterwards.
void ClickToChoose(QPushButton* button)
{
    const auto toggle = [](QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    QCheckBox* toggled = nullptr;
    for (QCheckBox* box : button->parentWidget()->findChildren<QCheckBox*>()) {
        if (button->isEnabled())
            break;
        toggle(box);
        if (button->isEnabled())
            toggled = box;
        else
            toggle(box);
    }
    QTest::mouseClick(button, Qt::LeftButton);
    if (toggled)
        toggle(toggled);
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
            // What the editors ask: how many random points a pan and tilt
            // path takes, the file of a media effect, a text's font.
            QWidget* editor = effects->Editor();
            if (auto* panTilt = qobject_cast<CPanTiltEffectWnd*>(editor))
                if (QPushButton* random = ButtonWithText(panTilt, GetText(kTextRandom))) {
                    m_looks->step = QStringLiteral("pan and tilt points");
                    QTest::mouseClick(random, Qt::LeftButton);
                }
            if (auto* media = qobject_cast<CMediaEffectWnd*>(editor)) {
                m_looks->step = QStringLiteral("media file");
                Press(media->OpenAction());
            }
            if (auto* font = editor->findChild<QPushButton*>(QStringLiteral("font"))) {
                m_looks->step = QStringLiteral("text font");
                QTest::mouseClick(font, Qt::LeftButton);
            }
            QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
        }
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        m_environment.m_dialogs = m_dialogs = std::make_shared<LookingDialogs>(m_looks);
        // A computer with a private address beside loopback, which the
        // network-interface choice offers.
        m_environment.m_networkAddresses = [] {
            return QList<std::pair<QString, QString>>{{QStringLiteral("lo"), QStringLiteral("127.0.0.1")},
                                                      {QStringLiteral("eth0"), QStringLiteral("192.168.1.4")}};
        };
        SetControlSeams(m_controls);
        SetEditShell(&m_shell);
        CMatrixDimDlg::SetRunner([this](CMatrixDimDlg& dialog) { return m_looks->Run(&dialog); });
        SetProfileEditorClock([this] { return m_profileClock; });
        // The media effect's file, which the user picks wrongly: the show.
        m_media = MediaSeams();
        MediaSeams().openFile = [this](QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter) {
            m_dialogs->GetOpenFileName(parent, caption, folder, filter);
            return Path(QStringLiteral("Concert.dv2"));
        };
        MediaSeams().warn = [this](QWidget* parent, const QString& title, const QString& text) {
            m_dialogs->Warning(parent, title, text);
        };
        // The plan's background colour and picture, asked as Qt asks them.
        m_pickColor = CViewOptionsDlg::s_pickColor;
        m_pickImage = CViewOptionsDlg::s_pickImage;
        CViewOptionsDlg::s_pickColor = [this](const QColor& color, QWidget* parent) {
            QColorDialog dialog(color, parent);
            m_looks->Run(&dialog);
            return QColor();
        };
        CViewOptionsDlg::s_pickImage = [this](QWidget* parent) {
            return m_dialogs->GetOpenFileName(parent, QStringLiteral("Images"), QString(),
                                              QStringLiteral("Images (*.jpg *.bmp *.png)"));
        };
    }

    void TearDown() override
    {
        delete m_window.data();
        SetProfileEditorClock(nullptr);
        MediaSeams() = m_media;
        CViewOptionsDlg::s_pickColor = m_pickColor;
        CViewOptionsDlg::s_pickImage = m_pickImage;
        CMatrixDimDlg::SetRunner(nullptr);
        SetEditShell(nullptr);
        SetControlSeams(nullptr);
        SetLanguage(0);
        LoadQtTexts(0);
        WindowTest::TearDown();
    }

    // Runs walk as a user of language, with the interfaces plugged in and an
    // Art-Net node on loopback: what each window showed.
    std::vector<Seen> LookAt(int language, const std::function<void(int)>& walk);
    // The walk's show in the language, opened from the command line in a
    // window at the screen's size.
    Orvane* StartShow(int language);
    void Walk(int language);
    // Chooses the menu entry of text number text; step names what it opens.
    void Choose(Orvane* window, const char* step, int text)
    {
        m_looks->step = QLatin1String(step);
        Press(MenuEntry(window, GetText(text)));
    }
    void LookAtOptions(QDialog* dialog);
    // Saves the user names in folder, a folder that refuses to be written:
    // the show, the patch, a profile.
    void WalkFailedSaves(int language, const QString& folder);
    // A profile of the user's own in the add-fixtures dialog, which the user
    // throws away when Cancel asks; meanwhile, what runs in the Profile tab.
    void InOwnProfile(Orvane* window, const std::function<void(CAddFixturesDlg*)>& meanwhile);

    std::unique_ptr<Looks> m_looks;
    std::shared_ptr<LookingControls> m_controls = std::make_shared<LookingControls>(m_looks);
    LookingShell m_shell{m_looks};
    qint64 m_profileClock = 0;
    std::unique_ptr<ArtNode> m_node;
    std::function<QColor(const QColor&, QWidget*)> m_pickColor;
    std::function<QString(QWidget*)> m_pickImage;
    MediaEditorSeams m_media;
};

std::vector<Seen> EveryWindowTest::LookAt(int language, const std::function<void(int)>& walk)
{
    m_looks = std::make_unique<Looks>(QLatin1String(kLanguages[language].name), [](const QWidget* w) {
        auto* title = qobject_cast<const CTitleWnd*>(w);
        return title ? title->Title() : QString();
    });
    m_node = std::make_unique<ArtNode>(QStringLiteral("127.0.0.2"), 0, std::vector<quint8>{0});
    EXPECT_TRUE(m_node->IsBound());
    {
        // A family-2 interface with its memory and two ports, and one that
        // does not answer (its firmware lost).
        CSimulatedFtdi usb(&m_clock);
        CSimulatedFtdi::Scope plugged(usb);
        usb.AddInterface("OV512S02", "DMX Interface");
        usb.Simulator(0).m_boot.m_firmwareVersion = {1, 1, 2, 0};
        usb.Simulator(0).m_identifyReply = {kTwoPortConfigCode};
        usb.AddInterface("OV512S03", "DMX Interface");
        usb.Simulator(1).m_faults.silent = true;
        walk(language);
        delete m_window.data();
    }
    m_node.reset();
    std::vector<Seen> seen = std::move(m_looks->seen);
    m_looks.reset();
    return seen;
}

Orvane* EveryWindowTest::StartShow(int language)
{
    EXPECT_TRUE(WriteStarterLibrary(Path(QStringLiteral("Profiles"))));
    const QString show = Path(QStringLiteral("Concert.dv2"));
    EXPECT_TRUE(WriteShow(show));
    SetLanguage(language);   // the settings keep it
    AimArtNetAt(*m_node);
    m_looks->step = QStringLiteral("start");
    Orvane* window = Start(show);
    window->resize(kScreen);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(GetLanguage(), language);
    return window;
}

void EveryWindowTest::InOwnProfile(Orvane* window, const std::function<void(CAddFixturesDlg*)>& meanwhile)
{
    auto* plan = window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    Press(plan->findChild<QAction*>(QStringLiteral("addAction")));
    auto* addFixtures = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(addFixtures, nullptr);
    meanwhile(addFixtures);
    m_looks->step = QStringLiteral("add fixtures, cancelled");
    m_looks->inside[QStringLiteral("QMessageBox")] = [](QDialog* box) {
        if (QAbstractButton* discard = static_cast<QMessageBox*>(box)->button(QMessageBox::Discard))
            QTest::mouseClick(discard, Qt::LeftButton);
    };
    Click(addFixtures->GetButtons(), QDialogButtonBox::RejectRole);
    m_looks->inside.erase(QStringLiteral("QMessageBox"));
    ASSERT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);
}

void EveryWindowTest::Walk(int language)
{
    Orvane* window = StartShow(language);
    ASSERT_FALSE(HasFatalFailure());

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
    m_looks->inside[QStringLiteral("CSceneKeyDlg")] = [](QDialog* dialog) {
        // The button's picture and the scene's sound, from files.
        for (QPushButton* browse : dialog->findChildren<QPushButton*>())
            if (browse->isVisible() && browse->text() == QStringLiteral("..."))
                ClickToChoose(browse);
    };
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
    m_looks->step = QStringLiteral("patch a matrix");
    if (QPushButton* matrix = ButtonWithText(addFixtures->GetPatchTab(), GetText(kTextMatrix)))
        QTest::mouseClick(matrix, Qt::LeftButton);
    Click(addFixtures->GetButtons(), QDialogButtonBox::AcceptRole);
    ASSERT_EQ(window->findChild<CAddFixturesDlg*>(), nullptr);

    // The plan's commands.
    Press(plan->findChild<QAction*>(QStringLiteral("selectAllAction")));
    m_looks->Look(window, QStringLiteral("main window, fixtures selected"));
    m_looks->inside[QStringLiteral("CViewOptionsDlg")] = [](QDialog* dialog) {
        // The background's colour, and its picture from a file.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->text().isEmpty() && !button->icon().isNull()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        if (QPushButton* browse = ButtonWithText(dialog, QStringLiteral("...")))
            ClickToChoose(browse);
    };
    m_looks->step = QStringLiteral("plan options");
    Press(plan->findChild<QAction*>(QStringLiteral("optionsAction")));
    m_looks->step = QStringLiteral("group");
    Press(plan->findChild<QAction*>(QStringLiteral("groupAction")));
    m_looks->step = QStringLiteral("assign ids");
    Press(plan->findChild<QAction*>(QStringLiteral("assignIdsAction")));
    m_looks->step = QStringLiteral("matrix dimensions");
    Press(plan->findChild<QAction*>(QStringLiteral("posMatrixAction")));

    // The effects, each editor the selection offers: the pars' colours, then
    // a moving head's pan and tilt.
    auto* effects = window->findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    ASSERT_NE(effects, nullptr);
    LookAtEffects(window, effects);
    Press(plan->findChild<QAction*>(QStringLiteral("addAction")));
    addFixtures = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(addFixtures, nullptr);
    PatchFromLibrary(addFixtures->GetPatchTab(), QStringLiteral("Moving Head 16bit"), 1);
    Click(addFixtures->GetButtons(), QDialogButtonBox::AcceptRole);
    const CFixture* head = window->Project().m_patch.last();
    CFixturesView* view = plan->GetView();
    QTest::mouseClick(view, Qt::LeftButton, {}, head->m_position + QPoint(10, 10));
    LookAtEffects(window, effects);

    // A matrix of pars, and the effects it offers besides: pictures, media
    // (where the user picks a file that is none) and text, with the font.
    Press(plan->findChild<QAction*>(QStringLiteral("addAction")));
    addFixtures = window->findChild<CAddFixturesDlg*>();
    ASSERT_NE(addFixtures, nullptr);
    m_looks->inside[QStringLiteral("CMatrixDlg")] = [](QDialog* dialog) {
        for (QSpinBox* side : dialog->findChildren<QSpinBox*>())
            side->setValue(2);
        Click(dialog->findChild<QDialogButtonBox*>(), QDialogButtonBox::AcceptRole);
    };
    m_looks->step = QStringLiteral("patch a matrix of 2 x 2");
    PatchMatrixFromLibrary(addFixtures->GetPatchTab(), QStringLiteral("RGB"));
    m_looks->inside.erase(QStringLiteral("CMatrixDlg"));
    Click(addFixtures->GetButtons(), QDialogButtonBox::AcceptRole);
    ASSERT_FALSE(view->MatrixItems().isEmpty());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->MatrixItems().last()->m_rect.center());
    LookAtEffects(window, effects);

    // A profile of the user's own: the file to open one from, the preset
    // editor of a colour wheel channel with each of its tabs, and the two
    // colours of a colour dimmer channel.
    m_looks->inside[QStringLiteral("CEditChannelDlg")] = [this](QDialog* dialog) {
        // It opens on its first tab, already looked at.
        QTabWidget* tabs = static_cast<CEditChannelDlg*>(dialog)->Tabs();
        for (int tab = 1; tab < tabs->count(); ++tab) {
            ClickTab(tabs, tab);
            m_looks->Look(dialog, QStringLiteral("channel presets, tab %1").arg(tab));
        }
    };
    InOwnProfile(window, [this](CAddFixturesDlg* dialog) {
        m_looks->step = QStringLiteral("open profile");
        dialog->GetOpenAction()->trigger();
        m_looks->step = QStringLiteral("profile channels");
        MakeProfileInTab(dialog, {ChannelType::ColorWheel, ChannelType::ColorDimmer}, QStringLiteral("Own"));
        m_profileClock += kFreshWidgetMs;   // the new rows take clicks once they stand
        CProfileChannelsWnd* channels = dialog->GetProfileTab()->GetChannelsWnd();
        for (int row = 0; row < channels->GetRowCount(); ++row)
            QTest::mouseClick(channels->GetRow(row)->ParamsButton(), Qt::LeftButton);
        m_looks->step = QStringLiteral("assign beams");
        QTest::mouseClick(dialog->GetProfileTab()->GetAssignButton(), Qt::LeftButton);
    });

    // The menus' windows.
    m_looks->inside[QStringLiteral("COptionsDlg")] = [this](QDialog* dialog) { LookAtOptions(dialog); };
    Choose(window, "options", kTextOptions);
    Choose(window, "about", kTextAbout);
    Choose(window, "shortcuts", kTextShortCuts);
    Choose(window, "address", kTextShowIp);
    Choose(window, "manual", kTextFirstManual);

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

    // The patch on paper, in a preview and in a text file.
    Choose(window, "print", kTextPrint);
    Choose(window, "print preview", kTextPrintPreview);
    Choose(window, "save patch", kTextSavePatch);

    // Qt's own: the save question, the file dialogs.
    window->SetModified(true);
    Choose(window, "new with changes", kTextNew);
    Choose(window, "open", kTextOpen);
    Choose(window, "save as", kTextSaveAs);
}

void EveryWindowTest::WalkFailedSaves(int language, const QString& folder)
{
    Orvane* window = StartShow(language);
    ASSERT_FALSE(HasFatalFailure());
    // In each file dialog the user types the path of a file in the folder and saves.
    QString answer;
    m_looks->inside[QStringLiteral("QFileDialog")] = [&answer](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(answer);
        dialog->accept();
    };
    answer = QDir(folder).filePath(QStringLiteral("Copy.dv2"));
    Choose(window, "save as, refused", kTextSaveAs);
    answer = QDir(folder).filePath(QStringLiteral("ConcertPatch.txt"));
    Choose(window, "save patch, refused", kTextSavePatch);
    InOwnProfile(window, [&](CAddFixturesDlg* dialog) {
        MakeProfileInTab(dialog, {ChannelType::Dimmer}, QStringLiteral("Own"));
        answer = QDir(folder).filePath(QStringLiteral("Own.dvp"));
        m_looks->step = QStringLiteral("save profile, refused");
        dialog->GetSaveAction()->trigger();
    });
    m_looks->inside.erase(QStringLiteral("QFileDialog"));
}

// Each page of the options, and what the user opens from them: the
// network-interface choice for the interfaces and for Art-Net (which the
// computer's addresses do not suit), the live page's first trigger, the
// firmware update of an interface that answers and of one that does not,
// and the Art-Net node that answers the search.
void EveryWindowTest::LookAtOptions(QDialog* dialog)
{
    auto* pages = dialog->findChild<QListWidget*>();
    auto* stack = dialog->findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(stack, nullptr);
    const QString opened = m_looks->step;
    for (int index = 0; index < pages->count(); ++index) {
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(index)).center());
        m_looks->Look(dialog, QStringLiteral("options page %1").arg(index));
        m_looks->step = QStringLiteral("options page %1").arg(index);
        QWidget* page = stack->currentWidget();
        if (index == COptionsDlg::kPageGeneral) {
            // Another number of universes, which takes a restart.
            for (QComboBox* choice : page->findChildren<QComboBox*>())
                if (choice->count() > 1 && choice->itemText(0).endsWith(GetText(kTextDmxUniverse))) {
                    choice->setCurrentIndex((choice->currentIndex() + 1) % choice->count());
                    QTest::mouseClick(static_cast<COptionsDlg*>(dialog)->ApplyButton(), Qt::LeftButton);
                    break;
                }
        } else if (index == COptionsDlg::kPageNetwork) {
            // The interfaces' group and Art-Net's: a box to tick, the choice beside it.
            int chosen = 0;
            for (QGroupBox* group : page->findChildren<QGroupBox*>())
                if (QPushButton* choose = group->findChild<QPushButton*>(); choose && chosen++ < 2)
                    ClickToChoose(choose);
        } else if (index == COptionsDlg::kPageLive) {
            // The pictures of the board's buttons, and its first trigger.
            for (QPushButton* browse : page->findChildren<QPushButton*>())
                if (browse->isVisible() && browse->text() == QStringLiteral("..."))
                    ClickToChoose(browse);
            for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
                const QList<QPushButton*> buttons = group->findChildren<QPushButton*>();
                if (group->isVisible() && buttons.size() == 6) {
                    QTest::mouseClick(buttons.first(), Qt::LeftButton);
                    break;
                }
            }
        } else if (index == COptionsDlg::kPageDevice) {
            auto* devices = page->findChild<QListWidget*>();
            QPushButton* update = ButtonWithText(page, GetText(kTextUpdateFirmware));
            ASSERT_NE(devices, nullptr);
            ASSERT_NE(update, nullptr);
            for (const bool answers : {false, true})
                for (int row = 0; row < devices->count(); ++row)
                    if (devices->item(row)->text().contains(GetText(kTextNotResponding)) != answers) {
                        m_looks->step = answers ? QStringLiteral("firmware") : QStringLiteral("firmware, no answer");
                        QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                                          devices->visualItemRect(devices->item(row)).center());
                        QTest::mouseClick(update, Qt::LeftButton);
                        break;
                    }
        } else if (index == COptionsDlg::kPageArtNet) {
            QPushButton* refresh = ButtonWithText(page, GetText(kTextRefreshNodes));
            auto* nodes = page->findChild<QListWidget*>();
            ASSERT_NE(refresh, nullptr);
            ASSERT_NE(nodes, nullptr);
            QTest::mouseClick(refresh, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([nodes] { return nodes->count() > 0; }, kEventWaitMs));
            if (nodes->count() > 0)
                QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {},
                                  nodes->visualItemRect(nodes->item(0)).center());
            m_looks->Look(dialog, QStringLiteral("options page %1, a node").arg(index));
        }
        m_looks->step = opened;
    }
}

} // namespace

class EveryWindow : public EveryWindowTest, public ::testing::WithParamInterface<int>
{
};

// What may read as English in a window of language: the program's fixed
// names and texts, the show's own data, the language's own words that are
// English's, in the program's texts and in Qt's.
wholetexts::Kept KeptInEnglish(int language)
{
    const wholetexts::Kept pieces = wholetexts::KeptPieces(FixedTexts() + ShowData() + SameAsEnglish(language));
    const wholetexts::Kept qt = wholetexts::QtKept(kLanguages[language]);
    return [pieces, qt](const QString& text) { return pieces(text) || qt(text); };
}

TEST_P(EveryWindow, ShowsItsTextsWholeAndScrollsNoMoreThanInEnglish)
{
    const int language = GetParam();
    const QString missing = wholetexts::MissingFont(kLanguages[language]);
    if (!missing.isEmpty())
        GTEST_SKIP() << kLanguages[language].name << " not checked: " << missing.toStdString();
    static wholetexts::AgainstEnglish english(KeptInEnglish);
    std::size_t windows = 0;
    const wholetexts::Walk walk = [this](int l) { return LookAt(l, [this](int w) { Walk(w); }); };
    for (const QString& fault : english.Faults(language, walk, &windows))
        ADD_FAILURE() << kLanguages[language].name << ", " << fault.toStdString();
    std::cout << kLanguages[language].name << ": " << windows << " windows looked at" << std::endl;
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    return kLanguages[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryWindow, ::testing::Range(0, kLanguageCount), LanguageName);

namespace {

// Set inside the mount namespace to the folder that holds the file systems.
constexpr char kMounts[] = "ORVANE_EVERY_WINDOW_MOUNTS";

} // namespace

// The boxes that tell a save failed, where a folder refuses the file (a
// read-only file system of its own, in a mount namespace): every language
// walked inside, each held against English.
TEST(FailedSaves, AreToldInEveryLanguage)
{
    if (!qEnvironmentVariableIsEmpty(kMounts))
        GTEST_SKIP() << "already inside";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(WriteShow(QDir(base.path()).filePath(QStringLiteral("Concert.dv2"))));
    const InnerRun run = RunWithUnwritableFolders(base.path(), QStringLiteral("Concert.dv2"),
                                                      QStringLiteral("Languages/FailedSavesInside.*"),
                                                      QLatin1String(kMounts));
    if (!run.available)
        GTEST_SKIP() << "no mount namespace here: " << run.output.toStdString();
    if (run.exitCode != 0 || !run.output.contains("[  PASSED  ]"))
        ADD_FAILURE() << "the walks inside ended " << run.exitCode << ":\n" << run.output.toStdString();
}

class FailedSavesInside : public EveryWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FailedSavesInside, AreToldInTheUsersLanguage)
{
    const QString base = qEnvironmentVariable(kMounts);
    if (base.isEmpty())
        GTEST_SKIP() << "runs inside FailedSaves.AreToldInEveryLanguage";
    const int language = GetParam();
    const QString missing = wholetexts::MissingFont(kLanguages[language]);
    if (!missing.isEmpty())
        GTEST_SKIP() << kLanguages[language].name << " not checked: " << missing.toStdString();
    static wholetexts::AgainstEnglish english(KeptInEnglish);
    const QString folder = QDir(base).filePath(QStringLiteral("readonly"));
    const wholetexts::Walk walk = [this, folder](int l) {
        return LookAt(l, [this, folder](int w) { WalkFailedSaves(w, folder); });
    };
    for (const QString& fault : english.Faults(language, walk))
        ADD_FAILURE() << kLanguages[language].name << ", " << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, FailedSavesInside, ::testing::Range(0, kLanguageCount), LanguageName);
