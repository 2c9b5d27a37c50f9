// What the live board needs of the window that opens it: the show, the
// settings, the flags the main window keeps and what happens around the
// board's opening and closing. The main window implements it; tests give
// their own so the board runs without the main window's library.
#pragma once

#include <QRect>

class AppSettings;
class CProject;
class QWidget;

class CLiveHost
{
public:
    virtual ~CLiveHost();

    virtual CProject& LiveProject() = 0;
    virtual AppSettings& LiveSettings() = 0;
    // The main window's live-board-open flag.
    virtual bool IsLiveBoardOpen() const = 0;
    // A change of the show made on the board (button positions).
    virtual void SetShowModified() = 0;
    // The board has closed: the main window shows itself again.
    virtual void OnBoardClosed() = 0;
    // The board's close button: the program ends through the main window.
    virtual void CloseProgram() = 0;
    // Available desktop geometry of the main window's screen.
    virtual QRect DesktopGeometry() const = 0;
    // Moves the DMX levels dialog, when open, above this parent (the board
    // at its opening, the main window at its close).
    virtual void AdoptLevelsDialog(QWidget* board, bool toBoard) = 0;
};
