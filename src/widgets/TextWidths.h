// Sizes that show texts whole in this platform's fonts and the chosen
// language: a table column wide enough for its header and its cells, the
// room a window may grow to. The layouts' own sizes are where these start;
// they only ever grow. Used by the dialogs and tables whose sizes are fixed;
// a fixed-size window's own size is FittedText.h's SetFixedSizeForFonts.
#pragma once

class QAbstractItemView;
class QFont;
class QSize;
class QString;
class QTableWidget;
class QWidget;

// The width a cell of view needs to show text whole in font, as the item
// delegate lays it out: between two margins, beside the grid line a
// table's cell gives up.
int CellWidthForText(const QAbstractItemView* view, const QFont& font, const QString& text);

// The width column needs to show its header and each of its cells whole,
// or width when that is more.
int ColumnWidthForTexts(const QTableWidget* table, int column, int width);

// The size a window opened from parent may take: the available area of the
// parent's screen (or of the primary screen without a parent), or the
// parent's window or a window it opened from where that is larger (a window
// across two screens), less the frame the parent's window has around it. No
// window is larger: what it cannot show scrolls.
QSize DesktopSize(const QWidget* parent);
