// What a person reads of a window in another language: every label, button,
// option, check box, tab, combo box, line edit, list item, column header and
// table cell shows its text whole in its own font, and no scroll bar appears that the window does
// not need. Window tests open a window in each language and ask these.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace textfits {

// One line per visible control of window whose text is cut (narrower than
// its text's advance in the control's font, elided with "…", a tab row with
// scroll arrows, a combo box item that does not fit, a control past the
// window's edge where nothing scrolls it into view): class, object name,
// text and the widths. Empty when everything reads whole. Controls inside a
// widget of a class named in keptSizes are passed over: they keep a size of
// their own that the caller does not answer for.
QStringList CutTexts(const QWidget* window, const QStringList& keptSizes = {});

// One line per visible scroll area of window that shows a horizontal scroll
// bar, or cuts its content at the right where it has none, named by its
// place in the window (class names from the window down), so the lines of
// two languages compare.
QStringList HorizontalScrollBars(const QWidget* window);

// The lines as one text, for an assertion and its message.
std::string Joined(const QStringList& lines);

// The languages a user can choose, by index, with their names for messages.
struct Language
{
    int index;
    const char* name;
};
// The Latin-script languages; the machine has no CJK fonts to measure with.
extern const Language kLatinLanguages[8];

} // namespace textfits
