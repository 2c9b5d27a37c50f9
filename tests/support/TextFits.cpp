/*
 * Finds text that a window does not show in full. CutTexts walks the window and each descendant
 * widget, skipping hidden ones and those below a listed class. It reports any widget lying past
 * the window, unless it sits inside a scroll area's viewport. Otherwise it hands the widget to one
 * type-specific check, which compares the room the style or widget leaves with the font advance of
 * the text and appends a message such as "QLabel "Hi" shows 20 px of 31". HorizontalScrollBars
 * separately lists scroll areas whose content is wider than their view.
 */
#include "TextFits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QtMath>
#include <QToolButton>

namespace textfits {

// Eight entries, numbered 0 to 7 in declaration order.
const Language kLatinLanguages[8] = {{0, "English"}, {1, "French"},  {2, "German"},     {3, "Dutch"},
                                     {4, "Spanish"}, {5, "Italian"}, {6, "Brazilian"}, {7, "Czech"}};

namespace {

// U+2026, the single-character ellipsis. A text that already holds it has been shortened.
const QChar kEllipsis(0x2026);

// The text as drawn: an "&" marks the mnemonic and is not shown.
QString Shown(const QString& text)
{
    QString shown = text;
    // A doubled ampersand is parked as \x01 so it survives the removal. For example, "Save &&
    // &Quit" becomes "Save & Quit".
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown;
}

int Advance(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(Shown(text));
}

QString Name(const QWidget* widget, const QString& text)
{
    // For example, QLabel#title "Hello"; the part after "#" appears only when the widget has an
    // object name.
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

QString Cut(const QWidget* widget, const QString& text, int width, int needed)
{
    return QStringLiteral("%1 shows %2 px of %3").arg(Name(widget, text)).arg(width).arg(needed);
}

bool Shows(const QWidget* widget, const QWidget* window)
{
    // isVisibleTo(window) alone would pass a widget whose window is hidden, and a zero width shows
    // nothing to measure.
    return widget->isVisible() && widget->isVisibleTo(window) && widget->width() > 0;
}

void CheckLabel(const QLabel* label, QStringList& cuts)
{
    const QString text = label->text();
    // Labels showing a pixmap or markup are skipped, because a plain advance of their text would
    // not be what is drawn.
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    if (text.contains(kEllipsis)) {
        cuts << Name(label, text) + QStringLiteral(" is elided");
        return;
    }
    // The margin is taken off every side of the contents rectangle.
    const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
    if (label->wordWrap()) {
        // A wrapped text fits when its longest word does and its lines do.
        int widest = 0;
        // Wrapping never breaks a word, so each word has to fit on its own. The height the lines
        // need at the current width is then compared with the label's height.
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, Advance(label, word));
        if (contents.width() < widest)
            cuts << Cut(label, text, contents.width(), widest);
        const int height = label->heightForWidth(label->width());
        if (label->height() < height)
            cuts << Name(label, text) + QStringLiteral(" shows %1 px of %2 px of lines").arg(label->height()).arg(height);
        return;
    }
    int indent = label->indent();
    // A negative indent follows QLabel's own rule: half an 'x' when the label has a frame,
    // otherwise nothing.
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    // The indent only takes room when the text is aligned to a side. For example, a 100 px
    // contents rectangle, indent 4 and left alignment leave 96 px; centred text keeps all 100.
    const int room = contents.width() - ((align & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
    int needed = 0;
    // Each line is measured separately, and the widest one counts.
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = std::max(needed, Advance(label, line));
    if (room < needed)
        cuts << Cut(label, text, room, needed);
}

// The room for the text that the style leaves in a button, and what the
// icon takes of it.
void CheckButton(const QAbstractButton* button, QStringList& cuts)
{
    const QString text = button->text();
    if (text.isEmpty() || qobject_cast<const QToolButton*>(button))
        return;   // icon-only tool buttons show no text
    if (text.contains(kEllipsis)) {
        cuts << Name(button, text) + QStringLiteral(" is elided");
        return;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The contents sub-element matches the button type, since check boxes and radio buttons give
    // their indicator part of the width.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<const QPushButton*>(button)) {
        // Flat and default features change the margins the style leaves, so they are set as the
        // button would draw them.
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    const int room = button->style()->subElementRect(contents, &option, button).width();
    int needed = Advance(button, text);
    // The icon plus a 4 px gap; a 16 px icon with 60 px of text needs 80 px.
    if (!option.icon.isNull())
        needed += option.iconSize.width() + 4;
    if (room < needed)
        cuts << Cut(button, text, room, needed);
}

void CheckGroup(const QGroupBox* group, QStringList& cuts)
{
    // Narrower than its title and rows need: something in it is squeezed.
    const int needed = group->minimumSizeHint().width();
    if (group->width() < needed)
        cuts << Cut(group, group->title(), group->width(), needed);
}

void CheckCombo(const QComboBox* combo, QStringList& cuts)
{
    if (combo->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    // The edit field less 2 px. Once one item does not fit the loop stops, so each combo gives at
    // most one message.
    const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                    combo).width() - 2;
    // Any item can be chosen, so each has to fit.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        int needed = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(i).isNull())
            needed += combo->iconSize().width() + 4;
        if (room < needed) {
            cuts << Cut(combo, text, room, needed);
            return;
        }
    }
}

void CheckSpinBox(const QAbstractSpinBox* box, QStringList& cuts)
{
    // A spin box without a line edit child is not checked.
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    if (!edit)
        return;
    QString widest = box->text();
    if (auto* spin = qobject_cast<const QSpinBox*>(box)) {
        // The widest candidate is picked by character count, not pixels: with minimum -100 and
        // maximum 50, "-100" replaces a shorter current text.
        for (int value : {spin->minimum(), spin->maximum()}) {
            const QString text = spin->prefix() + QString::number(value) + spin->suffix();
            if (text.size() > widest.size())
                widest = text;
        }
    }
    // A line edit keeps 2 px of its own on each side of the text.
    const int room = edit->contentsRect().width() - 4;
    const int needed = edit->fontMetrics().horizontalAdvance(widest);
    if (room < needed)
        cuts << Cut(box, widest, room, needed);
}

// A line edit's text between its frame and its own 2 px at each side.
void CheckLineEdit(const QLineEdit* edit, QStringList& cuts)
{
    // Edits belonging to a spin box or combo box are left to those widgets' own checks.
    if (edit->text().isEmpty() || qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())
        || qobject_cast<const QComboBox*>(edit->parentWidget()))
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame width counts only when the edit is framed.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // Text margins and 2 px on each side come off the contents rectangle.
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
                     - margins.left() - margins.right() - 4;
    // displayText measures what is drawn, such as password echo characters, rather than the stored
    // text.
    const int needed = edit->fontMetrics().horizontalAdvance(edit->displayText());
    if (room < needed)
        cuts << Cut(edit, edit->displayText(), room, needed);
}

void CheckTabBar(const QTabBar* bar, QStringList& cuts)
{
    // Any visible tool button child is taken as the scroll arrows. That is reported once, naming
    // the last tab's text.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        if (arrow->isVisible()) {
            cuts << Name(bar, bar->tabText(bar->count() - 1)) + QStringLiteral(" needs scroll arrows");
            return;
        }
    // Tabs at a side run their texts along the bar, downwards.
    const QTabBar::Shape shape = bar->shape();
    const bool vertical = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast
                          || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
    // A tab is reported when it runs past the bar or is narrower than its text and icon. For
    // example, on a 300 px bar a tab starting at 250 with size 80 is reported as showing min(80,
    // 50) = 50 px.
    const int length = vertical ? bar->height() : bar->width();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect rect = bar->tabRect(i);
        const int start = vertical ? rect.top() : rect.left();
        const int size = vertical ? rect.height() : rect.width();
        int needed = Advance(bar, bar->tabText(i));
        if (!bar->tabIcon(i).isNull())
            needed += bar->iconSize().width();
        if (start + size > length || size < needed)
            cuts << Cut(bar, bar->tabText(i), std::min(size, length - start), needed);
    }
}

void CheckHeader(const QHeaderView* header, QStringList& cuts)
{
    // Only horizontal headers with a model are checked.
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.text = text;
        option.section = section;
        // The option's rectangle is the section's own size, so the style returns the label room
        // for that section.
        option.rect = QRect(0, 0, header->sectionSize(section), header->height());
        const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        const int needed = Advance(header, text);
        if (room < needed)
            cuts << Cut(header, text, room, needed);
    }
}

// The items of a list: their text, or with word wrap its longest word,
// within the item's part of the viewport.
void CheckListItems(const QListWidget* list, QStringList& cuts)
{
    // One focus-frame margin plus one pixel on each side of the text.
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int right = list->viewport()->width() - 1;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->isHidden() || item->text().isEmpty())
            continue;
        const QRect rect = list->visualItemRect(item);
        // Items with no rectangle, or starting right of the viewport's last pixel, are not on
        // screen.
        if (rect.isEmpty() || rect.left() > right)
            continue;
        int needed = 0;
        const QStringList parts = list->wordWrap() ? item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                   : QStringList{item->text()};
        for (const QString& part : parts)
            needed = std::max(needed, list->fontMetrics().horizontalAdvance(part) + margin);
        // Room is clipped to the visible viewport: an item spanning x 10..109 with right edge 79
        // gets 70 px.
        const int room = std::min(rect.right(), right) - std::max(rect.left(), 0) + 1;
        if (room < needed)
            cuts << Cut(list, item->text(), room, needed);
    }
}

// Cells of a table drawn by its delegates: the text with the margins both
// item delegates keep, in a cell the grid line takes a pixel of.
void CheckCells(const QTableWidget* table, QStringList& cuts)
{
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
                       + (table->showGrid() ? 1 : 0);
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, column);
            if (!item || item->text().isEmpty())
                continue;
            // The fractional advance is rounded up. The first row that does not fit ends the
            // column, so each column gives at most one message.
            const int needed = qCeil(QFontMetricsF(table->font()).horizontalAdvance(item->text())) + margin;
            if (table->columnWidth(column) < needed) {
                cuts << Cut(table, item->text(), table->columnWidth(column), needed);
                break;
            }
        }
    }
}

// Outside the window's own rectangle, where no scroll area could bring it
// into view: the window is smaller than its layout needs.
bool OutsideWindow(const QWidget* widget, const QWidget* window)
{
    // A widget below a scroll area's viewport can be scrolled into view, so it never counts as
    // outside.
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()))
            if (area->viewport() == w)
                return false;
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // The widget's rectangle in window coordinates has to lie wholly within the window.
    return !window->rect().contains(inWindow);
}

QString Place(const QWidget* widget, const QWidget* window)
{
    QStringList path;
    // Class names, each followed by "#name" when set, are joined from just below the window down
    // to the widget; for example "QWidget#page/QScrollArea".
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        path.prepend(QString::fromLatin1(w->metaObject()->className())
                     + (w->objectName().isEmpty() ? QString() : QLatin1Char('#') + w->objectName()));
    return path.join(QLatin1Char('/'));
}

bool Inside(const QWidget* widget, const QWidget* window, const QStringList& classes)
{
    // Only ancestors are tested, so a widget of a listed class is still checked itself while
    // everything below it is skipped.
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (classes.contains(QLatin1String(w->metaObject()->className())))
            return true;
    return false;
}

} // namespace

QStringList CutTexts(const QWidget* window, const QStringList& keptSizes)
{
    QStringList cuts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window itself is checked too.
    widgets.prepend(const_cast<QWidget*>(window));
    for (const QWidget* widget : qAsConst(widgets)) {
        if (!Shows(widget, window) || Inside(widget, window, keptSizes))
            continue;
        // A widget reported as past the window gets no further checks.
        if (widget != window && OutsideWindow(widget, window)) {
            cuts << QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" reaches past the window");
            continue;
        }
        // Only the first matching type is checked.
        if (auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(label, cuts);
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            CheckButton(button, cuts);
        else if (auto* combo = qobject_cast<const QComboBox*>(widget))
            CheckCombo(combo, cuts);
        else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            CheckLineEdit(edit, cuts);
        else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            CheckSpinBox(spin, cuts);
        else if (auto* bar = qobject_cast<const QTabBar*>(widget))
            CheckTabBar(bar, cuts);
        else if (auto* header = qobject_cast<const QHeaderView*>(widget))
            CheckHeader(header, cuts);
        else if (auto* table = qobject_cast<const QTableWidget*>(widget))
            CheckCells(table, cuts);
        else if (auto* list = qobject_cast<const QListWidget*>(widget))
            CheckListItems(list, cuts);
        // Group boxes are checked separately from the chain above.
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            CheckGroup(group, cuts);
    }
    return cuts;
}

std::string Joined(const QStringList& lines)
{
    // Newline-joined, for use as an assertion message.
    return lines.join(QLatin1Char('\n')).toStdString();
}

QStringList HorizontalScrollBars(const QWidget* window)
{
    QStringList bars;
    for (const QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        if (!Shows(area, window))
            continue;
        // A scroll area without the bar cuts what is wider than its view.
        const auto* scroll = qobject_cast<const QScrollArea*>(area);
        // A QScrollArea whose bar is hidden still cuts content wider than its viewport, so that
        // case counts too.
        if (area->horizontalScrollBar()->isVisible()
            || (scroll && scroll->widget() && scroll->widget()->width() > scroll->viewport()->width()))
            bars << Place(area, window);
    }
    return bars;
}

} // namespace textfits
