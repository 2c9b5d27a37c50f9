// The main window as the user reaches it, shared by the commands of
// "actions" (UserActions.cpp) and the scenarios (Scenarios.cpp): the window
// started as main starts it on the large show, the dialogs it is built with,
// the person who answers them, the widgets and menu entries a user clicks
// (found before any limit), and the commands themselves.
#pragma once

#include "LimitRun.h"
#include "ShellSeams.h"

#include <QString>
#include <QStringList>

#include <memory>

class CEffectsWnd;
class CScene;
class CStepsWnd;
class Orvane;
class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;
class QToolBar;

constexpr int kNotWhole = 5;    // exit status: Ctrl+S did not write the show whole
constexpr int kNotOpened = 6;   // exit status: the large show did not open

// The real dialogs and boxes, but the file dialogs answer the run's show
// unless a command wants the real ones; a box that could not even be made
// is noted, as the user saw none.
class CActionDialogs : public CShellDialogs
{
public:
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    void Warning(QWidget* parent, const QString& title, const QString& text) override;

    QString m_show;
    bool m_realFileDialogs = false;
    QStringList m_unshown;
};

// The responder of the main window's runs: the print dialog is answered with
// its Print, the preview closed, and both counted.
class CPrintResponder : public CResponder
{
public:
    using CResponder::CResponder;
    void Clear()
    {
        CResponder::Clear();
        m_printDialogs = 0;
        m_previews = 0;
    }

    int m_printDialogs = 0;
    int m_previews = 0;

protected:
    bool AnswerOwn(QWidget* modal) override;
};

// What a user clicks in the main window, found while memory is plenty, so
// that what runs short under the limit is the program's.
struct WindowParts
{
    QMenuBar* menuBar = nullptr;
    QAction* fileMenu = nullptr;
    QAction* toolsMenu = nullptr;
    QAction* helpMenu = nullptr;
    // Menu entries.
    QAction* open = nullptr;
    QAction* saveAs = nullptr;
    QAction* print = nullptr;
    QAction* preview = nullptr;
    QAction* savePatch = nullptr;
    QAction* dmxLevels = nullptr;
    QAction* live = nullptr;
    QAction* standAlone = nullptr;
    QAction* options = nullptr;
    QAction* about = nullptr;
    QAction* shortcuts = nullptr;
    QAction* save = nullptr;             // Ctrl+S
    QToolBar* toolBar = nullptr;
    QWidget* dmxLevelsButton = nullptr;  // on the tool bar
    // The plan's tool bar.
    QAction* addFixtures = nullptr;
    QWidget* addFixturesButton = nullptr;
    QAction* selectAll = nullptr;
    QWidget* selectAllButton = nullptr;
    // The scenes' side.
    QTableWidget* scenes = nullptr;
    CStepsWnd* steps = nullptr;
    QTableWidget* stepsTable = nullptr;
    QAction* addStep = nullptr;
    QWidget* addStepButton = nullptr;
    CEffectsWnd* effects = nullptr;
};
WindowParts FindParts(Orvane& window);

// A menu of the menu bar opened by a click on its title; null when it did
// not open.
QMenu* OpenMenu(const WindowParts& parts, QAction* title);
// A click on an entry of the open menu; false when there is none.
bool Choose(QMenu* menu, QAction* entry);
// A click on a row of a table, in its first column.
bool ClickRow(QTableWidget* table, int row);
// The menus and pop-ups the user left open, closed with Escape.
void CloseMenus();
// The live board, when it shows.
bool BoardShown(const Orvane& window);

// The main window started as main starts it, on the large show of folder at
// the display's size, a scene chosen; null when it did not start or open,
// with the status the run ends with.
std::unique_ptr<Orvane> StartOnLargeShow(const QString& folder, const std::shared_ptr<CActionDialogs>& dialogs,
                                         CResponder& responder, int& status);

// What the user saw of a command besides the boxes: whether it did what it
// is for, or what did not come.
struct Seen
{
    bool done = false;
    QString missing;
};

// The commands of "actions", each through the menus and buttons as a user
// gives it, closed again where it opens a window.
class CActionRun
{
public:
    CActionRun(Orvane& window, CPrintResponder& responder, CActionDialogs& dialogs, const QString& folder);
    Seen Do(const QString& command);
    // What a refused click left open (an editor's Close, a dialog's Cancel
    // that found no room, the live board's Exit, a menu), closed again as
    // the user does once memory is back.
    void CloseWhatStayedOpen();

    const WindowParts& Parts() const { return m_parts; }

private:
    Seen Print();
    Seen Preview();
    Seen AddFixtures();
    Seen FileMenu();
    Seen Generate();
    Seen LiveBoard();
    Seen StandAlone();
    Seen DmxLevels();
    // A menu entry whose modal dialog is expected (by class name), closed
    // with its Cancel or Escape.
    Seen Dialog(QAction* menu, QAction* entry, const char* className, bool realFileDialog);
    static bool Press(QAction* tool, QWidget* button);

    Orvane& m_window;
    CPrintResponder& m_responder;
    CActionDialogs& m_dialogs;
    const QString m_printed;   // the file the print dialog proposes
    WindowParts m_parts;
};
