// What the main window's larger windows take of memory before they stand,
// asked of MemoryRoom as their actions run, before the toolkit builds them;
// a click or a key asks only for what it may open itself, a box or a small
// dialog (InputRoom.h). Sized from what the windows were seen to take on a
// 1600 x 1000 display with the heap full (tools/memlimit/measure.sh actions
// ... none filled <command>: the print dialog and its printing 21 MB, the
// preview 6 MB, the add-fixtures dialog of 6 universes 7 MB, the others
// below), with a margin: the screen drawn whole and handed to the display
// (two pictures of it), the widgets, and a thread's stack for what the
// toolkit starts beside a dialog (file lists, the session bus). Address
// space only: a probe touches no page.
#pragma once

#include "MemoryRoom.h"

#include <QtGlobal>

namespace WindowRoom {

using MemoryRoom::kMB;

// The screen drawn and handed to the display: a window as large as the screen.
inline size_t Screen()
{
    return 2 * MemoryRoom::ScreenPictureBytes();
}

// The add-fixtures dialog: one grid of 512 cells per universe, some 220 kB
// each as measured, on top of the dialog's own 6 MB.
inline size_t AddFixtures(int universes)
{
    return Screen() + 8 * kMB + size_t(qMax(universes, 1)) * 256 * 1024;
}

// The print dialog (its printers, its file list's thread) and a patch's
// rows, one line of five texts each.
inline size_t Print(int rows)
{
    return Screen() + 16 * kMB + size_t(qMax(rows, 0)) * 256;
}

// The print preview: every page as a recorded picture, shown at screen size.
inline size_t Preview(int rows)
{
    return Screen() + 24 * kMB + size_t(qMax(rows, 0)) * 1024;
}

// The live board over the whole screen, its buttons' pictures (18.8 MB).
inline size_t LiveBoard()
{
    return Screen() + 12 * kMB;
}

// The stand-alone page in place of the editors, its tables and time line
// (2.3 MB).
inline size_t StandAlone()
{
    return Screen() + 4 * kMB;
}

// The options dialog with its pages (7.7 MB).
inline size_t Options()
{
    return Screen() + 4 * kMB;
}

// A file dialog: its lists, and the thread that reads the folder (2.4 MB).
inline size_t FileDialog()
{
    return Screen() + 8 * kMB;
}

// The DMX levels window: a grid of a universe's levels (1.2 MB), drawn
// again at every tick.
inline size_t DmxLevels()
{
    return Screen() + 4 * kMB;
}


} // namespace WindowRoom
