// Whether a window shows its texts whole, as a reader of any language must
// see them: every visible label, button, option, check box, group title,
// tab, column header, list cell, choice and number box is measured against
// the text it shows in its own font, and every control against what its
// parents let be seen; wrapped texts break where a reader expects them to,
// and a translated window reads in its language where English's does.
// Used by the every-window, every-language checks and by each window test
// that opens its window in the twelve languages.
#pragma once

#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace wholetexts {

// A language a user can choose: the program's number for it, its name in
// messages and file names, the system locale of a user who reads it (the
// remote follows the system's), and the letters a font must have to show it.
struct Language
{
    int index;
    const char* name;
    const char* locale;
    QFontDatabase::WritingSystem letters;
};
constexpr int kLanguageCount = 12;
extern const Language kLanguages[kLanguageCount];

// Empty, or why this machine cannot judge language: no font has its letters.
QString MissingFont(const Language& language);
// The languages this machine can judge, in their order.
std::vector<Language> JudgedLanguages();

// A control that paints a text of its own across its width (a caption
// strip): the text, or an empty one for any other widget.
using PaintedText = std::function<QString(const QWidget*)>;

// Every control of root (root included) that shows less than its whole
// text, or that its parents cut; one line per control, naming it by its
// path and its text, with what it has and what it needs. Empty when all is
// whole. Any item of a choice and the widest value of a number box must fit,
// as the user may pick them; every cell of a list down to its last row; a
// group must have the width its rows need. A caption cut with an ellipsis
// whose tool tip holds it whole (the faders' captions) is fitted on purpose
// and not a fault. Hidden controls and the hidden pages of tabs and stacks
// are not looked at. A control inside a scroll area is measured against the
// area's contents, not its view: what scrolls is reachable, and
// ShownScrollBars tells when it must scroll; contents larger than a view
// that shows no scroll bar, and any widget reaching past its window, are cut.
QStringList CutTexts(QWidget* root, const PaintedText& painted = nullptr);

// Word-wrapped texts of root broken where a reader would not have them
// broken, one line per text: a line that starts with "?", "!", ":" or ";"
// (an ordinary space before the sign let it go to the next line), and a
// short text (a name, caption, page name or button: one line of at most
// kShortText characters that does not end a sentence) broken at a point
// that is not a space, as inside a Japanese or Chinese word. Texts are laid
// out as their widgets lay them out, at their text's width and in their
// font: labels that wrap, the cells of lists and tables that wrap, text
// boxes.
constexpr int kShortText = 24;
QStringList BrokenLines(QWidget* root);

// Controls of one layout that lie over one another, one line per pair: the
// layout had less room than it needs (a dialog of a fixed size), and what
// lies below is hidden, a caption under a picker.
QStringList LaidOver(QWidget* root, const PaintedText& painted = nullptr);

// Everything root shows as text, by a place that is the same in every
// language: each control's path, with the tab, section, cell or item of
// choice it shows; painted captions; the window's title. The user's own
// files in Qt's file dialog are left out.
QHash<QString, QString> ShownTexts(QWidget* root, const PaintedText& painted = nullptr);

// The scroll bars shown in root, one entry per bar ("<path> horizontal" or
// "<path> vertical"), by a path that names the same scroll area whatever the
// language: a bar that one language shows and English does not stands out
// by comparing the two sets. How far a file dialog's lists of files and
// places run down is the user's, and their vertical bars are left out.
QSet<QString> ShownScrollBars(QWidget* root, Qt::Orientations which = Qt::Horizontal | Qt::Vertical);

// The scroll areas of window that hide controls below their view where the
// window could grow to show them and still fit a screen of that size: one
// line each, with the height hidden. A list or table that scrolls its rows
// is not such an area, and a maximised window cannot grow.
QStringList HiddenBelow(QWidget* window, const QSize& screen);

// Lines as one text, for an assertion and its message: empty when there are none.
std::string Joined(const QStringList& lines);
std::string Joined(const QSet<QString>& lines);

// Names widget by its place under root: class names and, where a parent has
// several children of that class, their rank ("QDialog/QGroupBox[2]/QCheckBox").
QString PathOf(const QWidget* widget, const QWidget* root);

// What one window showed, under a name that is the same in every language.
struct Seen
{
    QString window;
    QStringList cuts;        // CutTexts, BrokenLines, LaidOver, HiddenBelow, a window larger than the screen
    QSet<QString> bars;      // ShownScrollBars
    QHash<QString, QString> texts = {};   // ShownTexts
};

// Whether a text of a translated window may read exactly as English's at
// the same place: a fixed name or text of the program, the show's own data.
using Kept = std::function<bool(const QString& text)>;

// A Kept for texts made only of pieces (whole words and phrases; "%1" in a
// piece stands for any text, or for a number in a piece of fewer than
// three letters: "F%1"), numbers with their units, and signs; and for the
// start of a piece cut with an ellipsis (a fader's caption).
Kept KeptPieces(const QStringList& pieces);

// A Kept for Qt's own texts that Qt's translation into language words as
// English does ("Printer" in Dutch, "HTML:"), in the Qt dialogs the
// programs show.
Kept QtKept(const Language& language);

// Looks at each window of a program as a user opens it, for one language:
// windows the test shows itself, and the modal dialogs the program runs
// through its seams (Run shows the dialog, waits for a file dialog to list
// its folder, looks at it, lets the test act inside it, closes it as Cancel
// would unless the test closed it, and answers as its exec() would).
// ORVANE_WINDOW_SHOTS names a folder that gets a picture of each window,
// "<prefix>-<name>.png".
class Looks
{
public:
    Looks(const QString& prefix, const PaintedText& painted = nullptr, const QSize& screen = QSize(1600, 1000));

    void Look(QWidget* window, const QString& name);
    int Run(QDialog* dialog);

    QString step;   // the command that opens what comes next: the name of its dialogs
    // What a user does inside a dialog of this class before leaving it.
    std::map<QString, std::function<void(QDialog*)>> inside;
    std::vector<Seen> seen;

private:
    QString m_prefix;
    PaintedText m_painted;
    QSize m_screen;
    QString m_shots;
};

// One line per fault of a language against English: a cut text, a window
// English did not open, a scroll bar English does not show in the same
// window, and, where kept is given, a text with letters that reads as
// English's at the same place and that kept does not let stand. English
// held against itself gives its cuts alone.
QStringList Faults(const std::vector<Seen>& language, const std::vector<Seen>& english, const Kept& kept = nullptr);

// Everything a user of a language opens in a program, in order: what each
// window showed.
using Walk = std::function<std::vector<Seen>(int language)>;

// The every-window check of one program: each language is walked and held
// against English, which is walked once per process, before the first.
class AgainstEnglish
{
public:
    // kept: what may read as English in a window of that language.
    explicit AgainstEnglish(std::function<Kept(int language)> kept) : m_kept(std::move(kept)) {}

    // The faults of language (English's own cuts for English); windows, when
    // given, gets the number of windows looked at. A walk stopped by a fatal
    // failure is judged no further.
    QStringList Faults(int language, const Walk& walk, std::size_t* windows = nullptr);

private:
    std::function<Kept(int language)> m_kept;
    std::vector<Seen> m_english;
};

} // namespace wholetexts
