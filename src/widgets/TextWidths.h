// Sizes that show texts whole in this platform's fonts and the chosen
// language: a table column wide enough for its header and its cells, the
// room a window may grow to. The layouts' own sizes are where these start;
// they only ever grow. Used by the dialogs and tables whose sizes are fixed;
// a fixed-size window's own size is FittedText.h's SetFixedSizeForFonts.
#pragma once

class QAbstractItemView;
class QComboBox;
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

// The width combo needs to show its widest choice whole.
int ComboWidthForTexts(const QComboBox* combo);

// From now on a cell of table that gets a new text widens its column to show
// it whole, whoever writes the cell (an edit, a dialog, a refill); columns
// never narrow here. A disabled table (editing locked while the show plays)
// only notes which columns changed and widens them once it is enabled again,
// so what playback rewrites costs no measuring. Hidden columns are left to
// whoever shows them again.
void FollowCellTexts(QTableWidget* table);

// The size a window opened from parent may take: the available area of the
// parent's screen (or of the primary screen without a parent), or the
// parent's window or a window it opened from where that is larger (a window
// across two screens), less the frame the parent's window has around it. No
// window is larger: what it cannot show scrolls.
QSize DesktopSize(const QWidget* parent);
