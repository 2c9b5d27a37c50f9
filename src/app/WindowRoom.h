// What the main window's actions take of memory before their windows stand,
// asked of MemoryRoom before the toolkit builds them. Sized from what the
// windows were seen to take on a 1600 x 1000 display with the heap full
// (tools/memlimit/measure.sh actions ... filled: the print dialog and its
// printing 21 MB, the preview 6 MB, the add-fixtures dialog of 6 universes
// 7 MB, a menu 0.1 MB), with a margin: the screen drawn whole and handed to
// the display (two pictures of it), the widgets, and a thread's stack for
// what the toolkit starts beside a dialog (file lists, the session bus).
// Address space only: a probe touches no page.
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

// A click or a key: a menu, a small dialog or the live board may follow.
inline size_t Input()
{
    return Screen() + 16 * kMB;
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

} // namespace WindowRoom
