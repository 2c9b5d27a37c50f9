// Sizes that show texts whole in this platform's fonts and the chosen
// language: a table column wide enough for its header and its cells, the
// height a window may grow to. The layouts' own sizes are where these start;
// they only ever grow. Used by the dialogs and tables whose sizes are fixed;
// a fixed-size window's own size is FittedText.h's SetFixedSizeForFonts.
#pragma once

class QTableWidget;
class QWidget;

// The width column needs to show its header and each of its cells whole,
// or width when that is more.
int ColumnWidthForTexts(const QTableWidget* table, int column, int width);

// The height a window opened from parent may grow to: the available height
// of the parent's screen, or of the parent's window where that is taller
// (a window across two screens).
int DesktopHeight(const QWidget* parent);
