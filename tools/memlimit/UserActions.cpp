// A user's commands on a large show with no memory to spare: the main window
// on 2.8 million step records at the size of the display, its address-space
// limit lowered to what it uses once the show is open and a scene chosen,
// plus a room the run may give (with the heap filled first, each command
// has the room alone), then File > Print... with the print dialog answered,
// File > Print Preview twice, the plan's Add fixtures, the File menu opened
// and closed, the live board opened and left by its Exit, the options
// dialog, the stand-alone page and the DMX levels window opened and closed
// again, the open, save and save-patch file dialogs, About and the
// shortcuts list, and a Generate in the effects window, each through the
// mouse and the keys on the real widgets. Dialogs and boxes are the real
// ones, answered as a person would once they show; the file dialogs answer
// from the run, except for the commands that are about them. Each command
// is done, refused with a box, or does nothing, and says how long it took
// and how much address space it took on top; a command that never returns
// is reported by a watchdog, which ends the run. Then the limit goes and
// Ctrl+S must write the show whole.
#include "UserActions.h"

#include "MemLimit.h"

#include "AboutDlg.h"
#include "AddFixturesDlg.h"
#include "AppSettings.h"
#include "DMXLevelsDlg.h"
#include "EffectsWnd.h"
#include "FixturesWnd.h"
#include "LiveWnd.h"
#include "OptionsDlg.h"
#include "Orvane.h"
#include "ProgramStart.h"
#include "Project.h"
#include "Scene.h"
#include "ScenesWnd.h"
#include "ShortCutsDlg.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "WindowRuns.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Sizes that WriteActionsShow hands to WriteShow: 28 scenes of 100 steps each over 1000 pars. At
// 170 pars to a universe, six universes hold 6 × 170 = 1020 pars, which is enough for all 1000.
constexpr int kPars = 1000;
constexpr int kScenes = 28;
constexpr int kStepsPerScene = 100;
constexpr int kUniverses = 6;   // 170 RGB pars to a universe
// Relative to the run's folder. StartOnLargeShow makes it absolute and keeps it in the dialogs'
// m_show, which the unshown file dialogs return, so an Open or Save As answered by the run points
// back at this same show.
const char* const kShow = "Projects/Large show.dv2";
// CActionRun joins it with the folder into m_printed. Actions points HOME at that folder, so the
// file the print dialog proposes is the one Print then checks for.
const char* const kPrinted = "print.pdf";   // the print dialog's file, in the home folder

// The menus' and entries' texts.
constexpr int kTextOpen = 6;
// Indices passed to GetText. Entry compares an entry's whole text with the result, so an entry
// whose text does not match exactly leaves its part null.
constexpr int kTextSaveAs = 8;
constexpr int kTextAbout = 11;
constexpr int kTextDmxLevels = 81;
constexpr int kTextLive = 138;
constexpr int kTextOptions = 145;
constexpr int kTextStandAlone = 189;
constexpr int kTextPrint = 265;
constexpr int kTextPrintPreview = 267;
constexpr int kTextSavePatch = 268;
constexpr int kTextShortCuts = 348;

// Finds the first entry in the title's drop-down whose text equals GetText(text). It returns null
// when the title is null, has no menu, or has no such entry, and callers turn that null into "no
// entry".
QAction* Entry(QAction* menu, int text)
{
    // The title may be null because FindParts takes menus by position with value(), which gives
    // null past the end.
    if (menu && menu->menu())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == GetText(text))
                return action;
    return nullptr;
}

} // namespace

// ------------------------------------------------------------ dialogs and their answers

QString CActionDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    // Unless the step is about the file dialog, no dialog shows and the show's own path is the
    // answer. Open then reopens the same show and Save As writes over it. CActionRun::Dialog turns
    // m_realFileDialogs on only for its own command and clears it on every way out.
    return m_realFileDialogs ? CShellDialogs::GetOpenFileName(parent, caption, dir, filter) : m_show;
}

QString CActionDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    // Same rule as GetOpenFileName, for saving.
    return m_realFileDialogs ? CShellDialogs::GetSaveFileName(parent, caption, dir, filter) : m_show;
}

void CActionDialogs::Warning(QWidget* parent, const QString& title, const QString& text)
{
    // A box that cannot be built for lack of memory is recorded by its title, so the report can
    // still name a box the user was due.
    try {
        CShellDialogs::Warning(parent, title, text);
    } catch (const std::bad_alloc&) {
        m_unshown << title;
        // Rethrown, so the caller fails just as it would without the record.
        throw;
    }
}

// Answers the two print dialogs itself, as a user would. It returns true when it answered one and
// false for any other modal, which it leaves alone.
bool CPrintResponder::AnswerOwn(QWidget* modal)
{
    if (qobject_cast<QPrintDialog*>(modal)) {
        ++m_printDialogs;
        // Looks through every button box for a visible Ok, and the last one found wins. Without
        // one, Escape cancels the dialog, and Print then finds no file and reports "nothing
        // printed".
        QPushButton* print = nullptr;
        for (auto* buttons : modal->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok); ok && ok->isVisible())
                print = ok;
        if (print)
            QTest::mouseClick(print, Qt::LeftButton);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    }
    // The preview is only counted and closed with Escape at once, because Preview needs no more
    // than m_previews above zero.
    if (qobject_cast<QPrintPreviewDialog*>(modal)) {
        ++m_previews;
        QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    }
    return false;
}

// ------------------------------------------------------------ what the user clicks

WindowParts FindParts(Orvane& window)
{
    // Gathers every widget and action the commands click, each looked up once when CActionRun is
    // built. Any part not found stays null, and each command checks for that before it clicks.
    WindowParts parts;
    parts.menuBar = window.menuBar();
    const QList<QAction*> menus = parts.menuBar->actions();
    // Menus are taken by position: the first three menu-bar titles are used as File, Tools and
    // Help.
    parts.fileMenu = menus.value(0);
    parts.toolsMenu = menus.value(1);
    parts.helpMenu = menus.value(2);
    parts.open = Entry(parts.fileMenu, kTextOpen);
    parts.saveAs = Entry(parts.fileMenu, kTextSaveAs);
    parts.print = Entry(parts.fileMenu, kTextPrint);
    parts.preview = Entry(parts.fileMenu, kTextPrintPreview);
    parts.savePatch = Entry(parts.fileMenu, kTextSavePatch);
    parts.dmxLevels = Entry(parts.toolsMenu, kTextDmxLevels);
    parts.live = Entry(parts.toolsMenu, kTextLive);
    parts.standAlone = Entry(parts.toolsMenu, kTextStandAlone);
    parts.options = Entry(parts.toolsMenu, kTextOptions);
    parts.about = Entry(parts.helpMenu, kTextAbout);
    parts.shortcuts = Entry(parts.helpMenu, kTextShortCuts);
    // Any action carrying the standard Save shortcut. If several carry it, the last one found is
    // kept.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QKeySequence::Save))
            parts.save = action;
    // Found by object name. The DMX levels button is the widget the toolbar made for that Tools
    // entry, and it stays null if the entry is not on the toolbar.
    parts.toolBar = window.findChild<QToolBar*>(QStringLiteral("Toolbar"));
    if (parts.toolBar && parts.dmxLevels)
        parts.dmxLevelsButton = parts.toolBar->widgetForAction(parts.dmxLevels);
    // A button is set only when its action was found. Press relies on this when it dereferences
    // the action once the button is known to be non-null.
    if (auto* plan = window.findChild<CFixturesWnd*>()) {
        parts.addFixtures = plan->findChild<QAction*>(QStringLiteral("addAction"));
        parts.addFixturesButton = parts.addFixtures ? plan->GetToolBar()->widgetForAction(parts.addFixtures) : nullptr;
        parts.selectAll = plan->findChild<QAction*>(QStringLiteral("selectAllAction"));
        parts.selectAllButton = parts.selectAll ? plan->GetToolBar()->widgetForAction(parts.selectAll) : nullptr;
    }
    if (auto* scenes = window.findChild<CScenesWnd*>())
        parts.scenes = scenes->findChild<QTableWidget*>();
    // Only a steps window that is not a program's is used. If there are several, the last one
    // wins.
    for (CStepsWnd* steps : window.findChildren<CStepsWnd*>())
        if (!steps->IsProgram())
            parts.steps = steps;
    if (parts.steps) {
        parts.stepsTable = parts.steps->findChild<QTableWidget*>();
        // Add, the one whose key is Ctrl+M.
        for (QAction* action : parts.steps->ToolBar()->actions())
            if (action->text().endsWith(QLatin1String("(CTRL + 'M')")))
                parts.addStep = action;
        // Null when no toolbar action ends in the Ctrl+M text, and AddNewStep then refuses to make
        // the change.
        parts.addStepButton = parts.addStep ? parts.steps->ToolBar()->widgetForAction(parts.addStep) : nullptr;
    }
    // Looked up by object name. A null here makes Generate and CloseWhatStayedOpen skip the
    // effects window.
    parts.effects = window.findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
    return parts;
}

// Clicks the centre of the title in the menu bar. The menu is returned only if it is visible after
// the click, so a menu that could not open under the limit comes back null and its caller reports
// it.
QMenu* OpenMenu(const WindowParts& parts, QAction* title)
{
    if (!title || !title->menu())
        return nullptr;
    QTest::mouseClick(parts.menuBar, Qt::LeftButton, {}, parts.menuBar->actionGeometry(title).center());
    return title->menu()->isVisible() ? title->menu() : nullptr;
}

// Returns true once it has clicked, whatever the click did. Callers judge the result by what shows
// after Settle.
bool Choose(QMenu* menu, QAction* entry)
{
    if (!entry)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    return true;
}

// Rows outside 0..rowCount-1 are refused. scrollTo comes before visualRect, because a row out of
// view would give a rectangle outside the viewport and the click would miss.
bool ClickRow(QTableWidget* table, int row)
{
    if (!table || row < 0 || row >= table->rowCount())
        return false;
    const QModelIndex cell = table->model()->index(row, 0);
    table->scrollTo(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    return true;
}

// Each Escape closes the topmost popup, so a menu with a submenu open needs more than one. The
// loop stops as soon as no popup is left, and after four tries at most.
void CloseMenus()
{
    for (int tries = 0; tries < 4 && QApplication::activePopupWidget(); ++tries) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        Settle();
    }
}

// The window may have no board at all, or one that exists but is hidden. Both count as not shown.
bool BoardShown(const Orvane& window)
{
    const CLiveWnd* board = window.LiveBoard();
    return board && board->isVisible();
}

// ------------------------------------------------------------ the start

std::unique_ptr<Orvane> StartOnLargeShow(const QString& folder, const std::shared_ptr<CActionDialogs>& dialogs,
                                         CResponder& responder, int& status)
{
    const QDir dir(folder);
    // Kept in the shared dialogs object so that the run, its file-dialog answers and the final
    // read-back all use one path.
    dialogs->m_show = dir.absoluteFilePath(QLatin1String(kShow));
    // As main does.
    QElapsedTimer clock;
    clock.start();
    // The same three checks, in the same order, as a normal start. If any one fails, the run stops
    // with kNoStart before a window exists.
    if (!StartRoom::PrepareThreadPool() || !RoomToStart() || !TakeReserve()) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        status = kNoStart;
        return nullptr;
    }
    std::unique_ptr<Orvane> window;
    // Building, sizing and showing the window can each throw bad_alloc. That is reported the same
    // way as a refused start.
    try {
        window = std::make_unique<Orvane>(dialogs->m_show, UnattendedEnvironment(dir.absolutePath(), dialogs));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        PrepareToolkit(window.get());
    } catch (const std::bad_alloc&) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        status = kNoStart;
        return nullptr;
    }
    QApplication::setActiveWindow(window.get());
    // Without an exposed window no click would land, so the run stops here with kNotOpened.
    if (!QTest::qWaitForWindowExposed(window.get())) {
        Say("opened", QStringLiteral("nothing: the window never showed"));
        status = kNotOpened;
        return nullptr;
    }
    Settle();
    const int records = Records(window->Project());
    // Zero records means the show did not load. The report then carries whatever boxes the
    // responder was told, joined by " / ", possibly empty.
    if (records == 0 || !ChooseFirstScene(*window)) {
        Say("opened", QStringLiteral("nothing: ") + responder.m_told.join(QStringLiteral(" / ")));
        status = kNotOpened;
        return nullptr;
    }
    Settle();
    Say("opened", QStringLiteral("%1 records, a scene chosen (%2 ms)").arg(records).arg(clock.elapsed()));
    status = 0;
    return window;
}

// ------------------------------------------------------------ the commands

CActionRun::CActionRun(Orvane& window, CPrintResponder& responder, CActionDialogs& dialogs, const QString& folder)
    : m_window(window), m_responder(responder), m_dialogs(dialogs),
      m_printed(QDir(folder).filePath(QLatin1String(kPrinted))), m_parts(FindParts(window))
{
}

// Dispatches a name from ActionNames. "preview" and "preview-again" both reach Preview through
// startsWith. Every name not matched here, including "generate" and any misspelt one, runs
// Generate.
Seen CActionRun::Do(const QString& command)
{
    if (command == QLatin1String("print"))
        return Print();
    if (command.startsWith(QLatin1String("preview")))
        return Preview();
    if (command == QLatin1String("add-fixtures"))
        return AddFixtures();
    if (command == QLatin1String("file-menu"))
        return FileMenu();
    if (command == QLatin1String("live-board"))
        return LiveBoard();
    if (command == QLatin1String("options"))
        return Dialog(m_parts.toolsMenu, m_parts.options, "COptionsDlg", false);
    if (command == QLatin1String("stand-alone"))
        return StandAlone();
    if (command == QLatin1String("dmx-levels"))
        return DmxLevels();
    if (command == QLatin1String("open-dialog"))
        return Dialog(m_parts.fileMenu, m_parts.open, "QFileDialog", true);
    if (command == QLatin1String("save-as-dialog"))
        return Dialog(m_parts.fileMenu, m_parts.saveAs, "QFileDialog", true);
    if (command == QLatin1String("about"))
        return Dialog(m_parts.helpMenu, m_parts.about, "CAboutDlg", false);
    if (command == QLatin1String("shortcuts"))
        return Dialog(m_parts.helpMenu, m_parts.shortcuts, "CShortCutsDlg", false);
    if (command == QLatin1String("save-patch"))
        return Dialog(m_parts.fileMenu, m_parts.savePatch, "QFileDialog", true);
    return Generate();
}

// False when the button is missing or the action is disabled, so a grey button counts as no button
// at all.
bool CActionRun::Press(QAction* tool, QWidget* button)
{
    if (!button || !tool->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

Seen CActionRun::Print()
{
    // Removing the file first means a print from an earlier run cannot pass the size check below.
    QFile::remove(m_printed);
    QMenu* menu = OpenMenu(m_parts, m_parts.fileMenu);
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    if (!Choose(menu, m_parts.print))
        return {false, QStringLiteral("no Print entry")};
    Settle();
    // AnswerOwn counts the print dialogs. Zero means the dialog never reached the responder during
    // this command.
    if (m_responder.m_printDialogs == 0)
        return {false, QStringLiteral("no print dialog")};
    if (QFileInfo(m_printed).size() <= 0)
        return {false, QStringLiteral("nothing printed")};
    return {true, QString()};
}

Seen CActionRun::Preview()
{
    QMenu* menu = OpenMenu(m_parts, m_parts.fileMenu);
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    if (!Choose(menu, m_parts.preview))
        return {false, QStringLiteral("no Print Preview entry")};
    Settle();
    // The preview is already closed by AnswerOwn; only its having shown is checked.
    if (m_responder.m_previews == 0)
        return {false, QStringLiteral("no preview")};
    return {true, QString()};
}

Seen CActionRun::AddFixtures()
{
    if (!Press(m_parts.addFixtures, m_parts.addFixturesButton))
        return {false, QStringLiteral("no Add fixtures button")};
    Settle();
    auto* dialog = m_window.findChild<CAddFixturesDlg*>();
    // The dialog must be both present and visible. A leftover hidden one does not count as opened.
    if (!dialog || !dialog->isVisible())
        return {false, QStringLiteral("no add-fixtures dialog")};
    // Its Cancel, which rejects it.
    for (QAbstractButton* button : dialog->GetButtons()->buttons())
        if (dialog->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
            QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    // Any CAddFixturesDlg child still present after Cancel, shown or hidden, gives the note. The
    // command still counts as done.
    if (m_window.findChild<CAddFixturesDlg*>())
        return {true, QStringLiteral("the dialog stayed after Cancel")};
    return {true, QString()};
}

Seen CActionRun::FileMenu()
{
    QMenu* menu = OpenMenu(m_parts, m_parts.fileMenu);
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    // Escape is sent to the menu itself, not to the window, so it is the menu that has to close.
    QTest::keyClick(menu, Qt::Key_Escape);
    Settle();
    if (menu->isVisible())
        return {true, QStringLiteral("the menu stayed after Escape")};
    return {true, QString()};
}

Seen CActionRun::LiveBoard()
{
    QMenu* menu = OpenMenu(m_parts, m_parts.toolsMenu);
    if (!menu)
        return {false, QStringLiteral("the Tools menu did not open")};
    if (!Choose(menu, m_parts.live))
        return {false, QStringLiteral("no Live Board entry")};
    Settle();
    if (!BoardShown(m_window))
        return {false, QStringLiteral("no live board")};
    // The board's own Exit, not a menu entry. A board that stays open is reported, but the command
    // is still done.
    QTest::mouseClick(m_window.LiveBoard()->ExitButton(), Qt::LeftButton);
    Settle();
    if (BoardShown(m_window))
        return {true, QStringLiteral("the board stayed after Exit")};
    return {true, QString()};
}

Seen CActionRun::StandAlone()
{
    QMenu* menu = OpenMenu(m_parts, m_parts.toolsMenu);
    if (!menu)
        return {false, QStringLiteral("the Tools menu did not open")};
    if (!Choose(menu, m_parts.standAlone))
        return {false, QStringLiteral("no stand-alone entry")};
    Settle();
    // The same Tools entry toggles the page. The first choice must open it, and choosing it again
    // must close it.
    if (!m_window.IsStandAloneOpen())
        return {false, QStringLiteral("no stand-alone page")};
    menu = OpenMenu(m_parts, m_parts.toolsMenu);
    if (!menu)
        return {true, QStringLiteral("the Tools menu did not open again")};
    Choose(menu, m_parts.standAlone);
    Settle();
    if (m_window.IsStandAloneOpen())
        return {true, QStringLiteral("the page stayed after its entry again")};
    return {true, QString()};
}

Seen CActionRun::DmxLevels()
{
    const auto shown = [this] {
        const auto* levels = m_window.findChild<CDMXLevelsDlg*>();
        return levels && levels->isVisible();
    };
    // Like stand-alone, one button both opens and closes the levels window. shown() is checked
    // after each press.
    if (!Press(m_parts.dmxLevels, m_parts.dmxLevelsButton))
        return {false, QStringLiteral("no DMX levels button")};
    Settle();
    if (!shown())
        return {false, QStringLiteral("no DMX levels window")};
    Press(m_parts.dmxLevels, m_parts.dmxLevelsButton);
    Settle();
    if (shown())
        return {true, QStringLiteral("the window stayed after the button again")};
    return {true, QString()};
}

Seen CActionRun::Dialog(QAction* menuTitle, QAction* entry, const char* className, bool realFileDialog)
{
    const QString name = QLatin1String(className);
    // Tells the responder which dialog class this command expects. Success below means the
    // responder recorded that class among the dialogs it saw shown.
    m_responder.Expect({name});
    // Cleared again on every return path, so later commands go back to the file dialogs the run
    // answers.
    m_dialogs.m_realFileDialogs = realFileDialog;
    QMenu* menu = OpenMenu(m_parts, menuTitle);
    if (!menu) {
        m_dialogs.m_realFileDialogs = false;
        return {false, QStringLiteral("the menu did not open")};
    }
    if (!Choose(menu, entry)) {
        CloseMenus();
        m_dialogs.m_realFileDialogs = false;
        return {false, QStringLiteral("no entry")};
    }
    Settle();
    m_dialogs.m_realFileDialogs = false;
    if (!m_responder.m_shown.contains(name))
        return {false, QStringLiteral("no %1").arg(name)};
    return {true, QString()};
}

void CActionRun::CloseWhatStayedOpen()
{
    // Menus are closed first, because an open popup would take the next click meant for a dialog
    // or button.
    CloseMenus();
    if (auto* dialog = m_window.findChild<CAddFixturesDlg*>())
        for (QAbstractButton* button : dialog->GetButtons()->buttons())
            if (dialog->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
                QTest::mouseClick(button, Qt::LeftButton);
    if (m_parts.effects && m_parts.effects->Editor())
        QTest::mouseClick(m_parts.effects->CloseButton(), Qt::LeftButton);
    if (BoardShown(m_window))
        QTest::mouseClick(m_window.LiveBoard()->ExitButton(), Qt::LeftButton);
    // Settle lets the board and editor finish closing before the Tools menu is opened for the
    // stand-alone page.
    Settle();
    if (m_window.IsStandAloneOpen())
        if (QMenu* menu = OpenMenu(m_parts, m_parts.toolsMenu))
            Choose(menu, m_parts.standAlone);
    Settle();
}

Seen CActionRun::Generate()
{
    // Generate writes into the chosen scene, so there has to be one, and the effects window too.
    CScene* scene = m_window.Project().m_currentItem;
    CEffectsWnd* effects = m_parts.effects;
    if (!scene || !effects)
        return {false, QStringLiteral("no scene chosen")};
    // All fixtures are selected before choosing an effect kind.
    if (!Press(m_parts.selectAll, m_parts.selectAllButton))
        return {false, QStringLiteral("no Select all button")};
    Settle();
    // The first kind, the gradient, which RGB pars always offer.
    QListWidgetItem* kind = effects->Item(0);
    if (kind->isHidden())
        return {false, QStringLiteral("no effect offered")};
    QTest::mouseClick(effects->List()->viewport(), Qt::LeftButton, {}, effects->List()->visualItemRect(kind).center());
    Settle();
    if (!effects->Editor())
        return {false, QStringLiteral("no effect editor")};
    // Steps are counted before and after. For example, 100 steps before and 108 after gives
    // written = 8, while an unchanged count means nothing was written.
    const int before = scene->m_steps.size();
    QTest::mouseClick(effects->GenerateButton(), Qt::LeftButton);
    Settle();
    const int written = scene->m_steps.size() - before;
    // The editor is closed even when nothing was written, so the next command does not start with
    // it open.
    if (effects->Editor())
        QTest::mouseClick(effects->CloseButton(), Qt::LeftButton);
    Settle();
    if (written <= 0)
        return {false, QStringLiteral("no step written")};
    return {true, QString()};
}

// ------------------------------------------------------------ the run

namespace {

// The run's shortage: the address-space limit at what the process holds when
// it begins, plus the room given. With the heap filled, not even the free
// chunks the heap kept are left: each command starts from what the process
// holds then, with the room and nothing else, wherever the heap's free chunks
// happened to lie. The run's own report is written with the limit lifted,
// and takes nothing from a command.
class CShortage
{
public:
    // A negative roomMb means no limit is set at all. Begin and Resume then leave the address
    // space free.
    CShortage(int roomMb, bool fillHeap) : m_roomMb(roomMb), m_fill(fillHeap) {}
    ~CShortage() { End(); }

    // The ballast is prepared before the base is measured, so what it prepares is already part of
    // the base. A base of zero or below means VmSize could not be read. It succeeds with no room
    // asked, or when the limit took.
    bool Begin()
    {
        if (m_fill)
            m_ballast.Prepare();
        m_base = VmSizeBytes();
        if (m_base <= 0)
            return false;
        // The heap's free bytes at the base, from mallinfo2's fordblks. They appear only in the
        // report.
        m_freeAtBase = qulonglong(mallinfo2().fordblks);
        Resume();
        return m_roomMb < 0 || m_held;
    }
    void Pause() { SetSoftLimit(-1); }
    // Called before every command, after Pause lifted the limit for the report.
    void Resume()
    {
        if (m_roomMb < 0)
            return;
        if (!m_fill) {
            // The same limit for every command. For example, a 3000 MB base with 50 MB of room
            // gives 3050 MB.
            m_held = SetSoftLimit(m_base + m_roomMb * kMb);
            return;
        }
        // With no room, only the heap's own free chunks can still be had.
        // The limit itself stays where the first command found it: what the
        // program gives back meanwhile (its reserve) is room again, as under
        // a limit that does not move.
        const long long now = VmSizeBytes();
        // The limit is first set at the current size so that filling uses up the heap's free
        // chunks without growing the address space.
        m_held = SetSoftLimit(now);
        m_ballast.Fill();
        // Fixed at the first command and kept for all later ones. For example, 3000 MB then plus
        // 20 MB of room gives 3020 MB. A later command that begins at 2990 MB, after the reserve
        // went back, then has 30 MB.
        if (m_limit < 0)
            m_limit = now + m_roomMb * kMb;
        // Held only if both the fill limit and the command limit took.
        m_held = m_held && SetSoftLimit(m_limit);
    }
    // The limit is lifted before the ballast is released. The destructor also calls End, so an
    // early return from Actions still lifts the limit.
    void End()
    {
        SetSoftLimit(-1);
        m_ballast.Release();
    }
    QString Text() const
    {
        // The base and the heap's free bytes at the base, in whole MB, shared by all three forms
        // of the text.
        const QString held = QStringLiteral("VmSize %1 MB, free in the heap %2 MB%3")
                                 .arg(m_base / kMb)
                                 .arg(m_freeAtBase / kMb)
                                 .arg(m_fill ? QStringLiteral(", filled before each command") : QString());
        if (m_roomMb < 0)
            return QStringLiteral("none (%1)").arg(held);
        if (m_fill)
            return QStringLiteral("what each command starts with + %1 MB (%2)").arg(m_roomMb).arg(held);
        return QStringLiteral("%1 MB (%2; room %3 MB)").arg((m_base + m_roomMb * kMb) / kMb).arg(held).arg(m_roomMb);
    }

private:
    const int m_roomMb;
    const bool m_fill;
    long long m_base = 0;
    qulonglong m_freeAtBase = 0;
    bool m_held = false;
    long long m_limit = -1;   // with the heap filled: the limit of every command
    CHeapBallast m_ballast;
};

// "done", "refused: <what the user was told>" or "nothing happened", the
// time, and the address space the command took on top of what the process held.
QString Outcome(const Seen& seen, const QStringList& told, qint64 ms, long long grownBytes)
{
    // Boxes come first. With any box, a command is "done, yet told" if it also finished, and
    // "refused" otherwise. Without boxes, missing is either a note after "done" or the reason
    // after "nothing happened".
    QString text;
    if (!told.isEmpty())
        text = (seen.done ? QStringLiteral("done, yet told: ") : QStringLiteral("refused: ")) + told.join(QStringLiteral(" / "));
    else if (seen.done)
        text = seen.missing.isEmpty() ? QStringLiteral("done") : QStringLiteral("done, but %1").arg(seen.missing);
    else
        text = QStringLiteral("nothing happened (%1)").arg(seen.missing);
    // Growth is shown in MB to one decimal: 5.5 MB of growth prints as "+5.5 MB".
    return text + QStringLiteral(" (%1 ms, +%2 MB)").arg(ms).arg(double(grownBytes) / kMb, 0, 'f', 1);
}

QStringList Told(const CResponder& responder, const CActionDialogs& dialogs)
{
    // Boxes read from the responder, then one line for each box it saw but could not read, then
    // the boxes that could not be shown at all.
    QStringList told = responder.m_told;
    for (int box = 0; box < responder.m_unread; ++box)
        told << QStringLiteral("a box the run could not read");
    for (const QString& title : dialogs.m_unshown)
        told << QStringLiteral("a box \"%1\" that could not be shown").arg(title);
    return told;
}

} // namespace

QStringList ActionNames()
{
    // Names that Do understands. Commands run in the order the caller lists them, not in this
    // order.
    return {QStringLiteral("print"),       QStringLiteral("preview"),        QStringLiteral("preview-again"),
            QStringLiteral("add-fixtures"), QStringLiteral("file-menu"),     QStringLiteral("live-board"),
            QStringLiteral("options"),     QStringLiteral("stand-alone"),    QStringLiteral("dmx-levels"),
            QStringLiteral("open-dialog"), QStringLiteral("save-as-dialog"), QStringLiteral("about"),
            QStringLiteral("shortcuts"),   QStringLiteral("save-patch"),     QStringLiteral("generate")};
}

bool WriteActionsShow(const QString& folder, bool remoteAtStart)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("Projects"));
    if (!WriteShow(dir.filePath(QLatin1String(kShow)), kScenes, kStepsPerScene, kPars))
        return false;
    // Settings written into the run's folder next to the show, with the universe count from
    // kUniverses.
    AppSettings settings(folder);
    settings.m_reopenLastShow = false;
    settings.m_universeCount = kUniverses;
    if (remoteAtStart)
        settings.m_remoteStartMode = 1;
    return settings.Write();
}

QString ActionsShow()
{
    return QLatin1String(kShow);
}

int Actions(const QString& folder, int roomMb, const QStringList& actions)
{
    const QDir dir(folder);
    // The print dialog proposes its file in the home folder.
    qputenv("HOME", QFile::encodeName(dir.absolutePath()));
    // An unset variable, or a value of zero or below, falls back to kFreezeS. For example,
    // ORVANE_MEMLIMIT_FREEZE_S=0 gives kFreezeS.
    const int freezeS = qEnvironmentVariableIsSet("ORVANE_MEMLIMIT_FREEZE_S")
                            ? qEnvironmentVariableIntValue("ORVANE_MEMLIMIT_FREEZE_S")
                            : kFreezeS;
    CWatchdog watchdog(freezeS > 0 ? freezeS : kFreezeS);
    CPrintResponder responder(watchdog);
    auto dialogs = std::make_shared<CActionDialogs>();
    int status = 0;
    std::unique_ptr<Orvane> window = StartOnLargeShow(folder, dialogs, responder, status);
    if (!window)
        return status;

    // The heap is filled whenever the variable is set, whatever its value.
    CShortage shortage(roomMb, qEnvironmentVariableIsSet("ORVANE_MEMLIMIT_FILL"));
    if (!shortage.Begin()) {
        Say("limit", QStringLiteral("could not be set"));
        return 1;
    }
    // The limit is lifted at once, so the report and FindParts in CActionRun's constructor run
    // with memory to spare. Each command resumes the limit for itself.
    shortage.Pause();
    Say("limit", shortage.Text());

    CActionRun run(*window, responder, *dialogs, folder);
    QElapsedTimer clock;
    for (const QString& action : actions) {
        const QByteArray name = action.toUtf8();
        Say("start", action);
        responder.Clear();
        dialogs->m_unshown.clear();
        if (window->isVisible())
            QApplication::setActiveWindow(window.get());
        // Resume fills the heap before before is read, so the ballast is not counted as the
        // command's growth.
        shortage.Resume();
        const long long before = VmSizeBytes();
        watchdog.Begin(name.constData());
        clock.restart();
        Seen seen;
        // Catches bad_alloc that reaches here from the command's own code. Settle is inside the
        // try, so allocations while the command finishes are covered too.
        try {
            seen = run.Do(action);
            Settle();
        } catch (const std::bad_alloc&) {
            seen = {false, QStringLiteral("the click itself found no memory")};
        }
        // End's result, minus before, is reported as the address space the command took on top.
        const long long peak = watchdog.End();
        const qint64 ms = clock.elapsed();
        // Lifted before Say, so writing the report takes nothing from the next command.
        shortage.Pause();
        Say(name.constData(), Outcome(seen, Told(responder, *dialogs), ms, peak - before));
    }

    // With memory again, the user closes what a refused click left open and
    // saves: whole, or refused with a box.
    shortage.End();
    // Runs with the limit gone, so closing what a refused click left open cannot itself be
    // refused.
    run.CloseWhatStayedOpen();
    Say("start", QStringLiteral("ctrl+s"));
    responder.Clear();
    dialogs->m_unshown.clear();
    // Forced, so that IsModified turning false after Ctrl+S shows the save went through, even when
    // no command changed the show.
    if (!window->IsModified())
        window->SetModified(true);
    // Counted before the save, as the count the file has to match.
    const int inMemory = Records(window->Project());
    QApplication::setActiveWindow(window.get());
    watchdog.Begin("ctrl+s");
    clock.restart();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    watchdog.End();
    const qint64 saveMs = clock.elapsed();
    const bool saved = !window->IsModified();
    const QStringList told = Told(responder, *dialogs);
    // The window is destroyed first, so reading the file back does not need room for a second copy
    // of the show.
    window.reset();
    const int onDisk = RecordsInFile(dialogs->m_show);
    // Both the save and the count must hold. For example, a save that left IsModified false but
    // wrote 2,799,000 of 2,800,000 records reports NOT WHOLE.
    const bool whole = saved && onDisk == inMemory;
    QString said = whole ? QStringLiteral("written whole, %1 records").arg(onDisk)
                   : saved ? QStringLiteral("NOT WHOLE: %1 records in the file, %2 in the show").arg(onDisk).arg(inMemory)
                           : QStringLiteral("NOT WRITTEN");
    if (!told.isEmpty())
        said += QStringLiteral(", told: ") + told.join(QStringLiteral(" / "));
    Say("ctrl+s", said + QStringLiteral(" (%1 ms)").arg(saveMs));
    return whole ? 0 : kNotWhole;
}
