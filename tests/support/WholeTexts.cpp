#include "WholeTexts.h"

#include "TestWaits.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTranslator>
#include <QLibraryInfo>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wholetexts {

const Language kLanguages[kLanguageCount] = {
    {0, "English", "en_US", QFontDatabase::Latin},
    {1, "French", "fr_FR", QFontDatabase::Latin},
    {2, "German", "de_DE", QFontDatabase::Latin},
    {3, "Dutch", "nl_NL", QFontDatabase::Latin},
    {4, "Spanish", "es_ES", QFontDatabase::Latin},
    {5, "Italian", "it_IT", QFontDatabase::Latin},
    {6, "Brazilian", "pt_BR", QFontDatabase::Latin},
    {7, "Czech", "cs_CZ", QFontDatabase::Latin},
    {8, "SimplifiedChinese", "zh_CN", QFontDatabase::SimplifiedChinese},
    {9, "TraditionalChinese", "zh_TW", QFontDatabase::TraditionalChinese},
    {10, "Korean", "ko_KR", QFontDatabase::Korean},
    {11, "Japanese", "ja_JP", QFontDatabase::Japanese},
};

QString MissingFont(const Language& language)
{
    if (!QFontDatabase().families(language.letters).isEmpty())
        return QString();
    return QStringLiteral("the machine has no font for %1 (fonts-wqy-microhei has them)")
        .arg(QLatin1String(language.name));
}

std::vector<Language> JudgedLanguages()
{
    std::vector<Language> judged;
    for (const Language& language : kLanguages)
        if (MissingFont(language).isEmpty())
            judged.push_back(language);
    return judged;
}

namespace {

constexpr int kMaxRowsLooked = 400;   // rows of a list looked at; those further down repeat their forms
constexpr qreal kRounding = 1.0;      // font metrics in fractions of a pixel; a glyph's last one is its soft edge

const QChar kEllipsis(0x2026);

// The text as painted: "&&" shows one ampersand, a single one marks a shortcut.
QString Shown(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown.append(text.at(i));
    }
    return shown;
}

qreal Advance(const QFont& font, const QString& text)
{
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(line));
    return widest;
}

QString Quoted(const QString& text)
{
    QString one = text;
    one.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + one + QLatin1Char('"');
}

// The scroll area whose view shows w's contents, when w is such a view.
const QAbstractScrollArea* AreaOfViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

// The part of w (in its own coordinates) that its parents let be seen, up to
// its window or to the view of a scroll area it is the contents of.
QRect VisiblePart(const QWidget* w, const QWidget** cutter)
{
    QRect visible = w->rect();
    *cutter = nullptr;
    for (const QWidget* child = w; !child->isWindow();) {
        const QWidget* parent = child->parentWidget();
        if (!parent || AreaOfViewport(parent))
            break;
        const QRect clip = parent->rect().translated(-w->mapTo(parent, QPoint(0, 0)));
        if (!clip.contains(visible) && !*cutter)
            *cutter = parent;
        visible &= clip;
        child = parent;
    }
    return visible;
}

// Part of w lies outside its window, where no scroll area brings it into
// view: the window is smaller than its layout needs.
bool PastWindow(const QWidget* w)
{
    if (w->isWindow())
        return false;
    for (const QWidget* parent = w->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
        if (AreaOfViewport(parent))
            return false;
    const QWidget* window = w->window();
    return !window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
}

// Where a label lays out its text: inside its margin and indent.
QRect LabelRoom(const QLabel* label)
{
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        room.setWidth(room.width() - indent);
    return room;
}

bool IsRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// How an item delegate lays out a cell's text: in its font, beside its
// picture and check box (or under its picture in an icon view), between
// its margins, and whether it wraps words.
struct CellText
{
    QFont font;
    bool wraps = false;
    qreal beside = 0;   // the cell's width that the text does not get
    qreal above = 0;    // the picture above it
};

CellText CellTextOf(const QAbstractItemView* view, const QModelIndex& index)
{
    CellText c;
    const QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QVariant fontData = index.data(Qt::FontRole);
    c.font = fontData.isValid() ? fontData.value<QFont>() : view->font();
    const auto* list = qobject_cast<const QListView*>(view);
    const auto* table = qobject_cast<const QTableView*>(view);
    c.wraps = (list && list->wordWrap()) || (table && table->wordWrap());
    const QVariant decoration = index.data(Qt::DecorationRole);
    QSize picture;
    if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
        picture = decoration.value<QPixmap>().size();
    else if (decoration.isValid()) {
        const int small = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        picture = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
    }
    const bool pictureAbove = list && list->viewMode() == QListView::IconMode;
    c.beside = 2 * margin;
    if (picture.isValid() && !pictureAbove)
        c.beside += picture.width() + margin;
    if (index.data(Qt::CheckStateRole).isValid())
        c.beside += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + margin;
    c.above = pictureAbove && picture.isValid() ? picture.height() + margin : 0;
    return c;
}

// Each cell a user can scroll to, down to kMaxRowsLooked rows: hidden rows
// and columns left out.
void ForEachCell(const QAbstractItemView* view,
                 const std::function<void(int row, int column, const QModelIndex&)>& look)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const auto* table = qobject_cast<const QTableView*>(view);
    const auto* list = qobject_cast<const QListView*>(view);
    const int rows = std::min(model->rowCount(view->rootIndex()), kMaxRowsLooked);
    const int columns = model->columnCount(view->rootIndex());
    for (int row = 0; row < rows; ++row) {
        if ((table && table->isRowHidden(row)) || (list && list->isRowHidden(row)))
            continue;
        for (int column = 0; column < columns; ++column)
            if (!table || !table->isColumnHidden(column))
                look(row, column, model->index(row, column, view->rootIndex()));
    }
}

// Qt's file dialog lists the user's files in columns of Qt's own widths,
// which the user sets: its names, dates and their headers are not the
// program's texts.
bool InFileList(const QWidget* w)
{
    return qobject_cast<const QFileDialog*>(w->window())
           && (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractItemView*>(w->parentWidget())
               || w->objectName() == QLatin1String("lookInCombo"));   // the folder's path
}

// The text a control shows, for naming it.
QString TextOfControl(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return Shown(button->text());
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* tabs = qobject_cast<const QTabBar*>(w))
        return tabs->count() > 0 ? tabs->tabText(tabs->count() - 1) : QString();
    return QString();
}

bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QSlider*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget())
               && !qobject_cast<const QComboBox*>(w->parentWidget()))
           || (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

class Checker
{
public:
    Checker(QWidget* root, const PaintedText& painted) : m_root(root), m_painted(painted) {}

    QStringList Run()
    {
        Look(m_root);
        for (QWidget* w : m_root->findChildren<QWidget*>())
            if (w->isVisible() && !w->isWindow() && w->window() == m_root->window())
                Look(w);
        return m_found;
    }

private:
    void Add(const QWidget* w, const QString& text, const QString& what)
    {
        m_found << QStringLiteral("%1 %2: %3").arg(PathOf(w, m_root), Quoted(text), what);
    }

    // Text that needs `need` pixels where `have` are shown.
    void Narrow(const QWidget* w, const QString& text, const QString& kind, qreal have, qreal need)
    {
        if (need > have + kRounding)
            Add(w, text, QStringLiteral("%1 %2 px wide, its text needs %3").arg(kind).arg(std::floor(have)).arg(
                             std::ceil(need)));
    }

    void Look(QWidget* w)
    {
        if (IsControl(w) && !w->rect().isEmpty()) {
            const QWidget* cutter = nullptr;
            const QRect visible = VisiblePart(w, &cutter);
            if (visible != w->rect())
                Add(w, TextOfControl(w), QStringLiteral("cut by %1: %2 x %3 of %4 x %5 shown")
                                      .arg(PathOf(cutter, m_root))
                                      .arg(std::max(0, visible.width()))
                                      .arg(std::max(0, visible.height()))
                                      .arg(w->width())
                                      .arg(w->height()));
        } else if (!IsControl(w) && PastWindow(w)) {
            Add(w, QString(), QStringLiteral("reaches past the window"));
        }
        if (auto* area = qobject_cast<QScrollArea*>(w))
            LookContents(area);
        if (auto* label = qobject_cast<QLabel*>(w))
            LookLabel(label);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            LookButton(check, QStyle::SE_CheckBoxContents, QStringLiteral("check box"));
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            LookButton(radio, QStyle::SE_RadioButtonContents, QStringLiteral("option"));
        else if (auto* push = qobject_cast<QPushButton*>(w))
            LookButton(push, QStyle::SE_PushButtonContents, QStringLiteral("button"));
        else if (auto* tool = qobject_cast<QToolButton*>(w))
            LookToolButton(tool);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            LookGroup(group);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            LookTabs(tabs);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            LookHeader(header);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            LookCombo(combo);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            LookLineEdit(edit);
        else if (auto* toolBar = qobject_cast<QToolBar*>(w))
            LookToolBar(toolBar);
        else if (auto* menuBar = qobject_cast<QMenuBar*>(w))
            LookMenuBar(menuBar);
        else if (m_painted) {
            const QString text = m_painted(w);
            if (!text.isEmpty())
                Narrow(w, text, QStringLiteral("caption"), w->width(), Advance(w->font(), text));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            LookCells(view);
    }

    // A text cut to its control with an ellipsis; one whose tool tip holds
    // it whole is a caption fitted on purpose (a fader's), and reads whole there.
    void Elided(const QWidget* w, const QString& text)
    {
        // A browse button's whole text may be the sign itself.
        if (!text.contains(kEllipsis) || text.trimmed() == kEllipsis)
            return;
        const QString stem = text.left(text.indexOf(kEllipsis));
        if (w->toolTip().startsWith(stem) && w->toolTip().size() > stem.size())
            return;
        Add(w, text, QStringLiteral("elided"));
    }

    void LookLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        Elided(label, text);
        const QRect room = LabelRoom(label);
        const bool rich = IsRich(label);
        QSizeF need;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            if (label->wordWrap())
                document.setTextWidth(room.width());
            need = QSizeF(document.idealWidth(), document.size().height());
        } else {
            const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0)
                              | (label->buddy() ? Qt::TextShowMnemonic : 0);
            const QRectF bounds = QFontMetricsF(label->font())
                                      .boundingRect(QRectF(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
                                                    flags, text);
            need = bounds.size();
        }
        Narrow(label, text, QStringLiteral("label"), room.width(), need.width());
        // The font's full height holds room above the accents and below the
        // descenders: a line may lose a little of it and still read whole.
        const qreal spare = std::max<qreal>(2, QFontMetricsF(label->font()).height() / 10);
        if (need.height() > room.height() + spare)
            Add(label, text, QStringLiteral("label %1 px high, its text needs %2").arg(room.height()).arg(
                                 std::ceil(need.height())));
    }

    // A push button, check box or option: its text beside its icon, in the
    // room the style leaves between its frame or indicator and its edge.
    void LookButton(QAbstractButton* button, QStyle::SubElement contents, const QString& kind)
    {
        const QString text = Shown(button->text());
        if (text.isEmpty())
            return;
        Elided(button, text);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const auto* push = qobject_cast<const QPushButton*>(button);
        if (push && push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push && push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push && push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        qreal need = Advance(button->font(), text);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
        if (push && push->menu())
            need += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        Narrow(button, text, kind, room.width(), need);
    }

    void LookToolButton(QToolButton* button)
    {
        const QString text = Shown(button->text());
        // A tool button shows its text where it has no icon, or where its style asks for both.
        if (text.isEmpty() || (!button->icon().isNull() && button->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return;
        Elided(button, text);
        Narrow(button, text, QStringLiteral("button"), button->width(), button->sizeHint().width());
    }

    // Its title, and the width its rows need: a narrower group squeezes what is in it.
    void LookGroup(QGroupBox* group)
    {
        const int rows = group->minimumSizeHint().width();
        if (group->width() < rows)
            Add(group, Shown(group->title()),
                QStringLiteral("group %1 px wide, its rows need %2").arg(group->width()).arg(rows));
        const QString title = Shown(group->title());
        if (title.isEmpty())
            return;
        Elided(group, title);
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::Alignment(group->alignment());
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        Narrow(group, title, QStringLiteral("group title"), group->width() - std::max(0, label.left()),
               Advance(group->font(), title));
    }

    void LookTabs(QTabBar* tabs)
    {
        for (QToolButton* arrow : tabs->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (arrow->isVisible()) {
                Add(tabs, TextOfControl(tabs), QStringLiteral("tabs behind scroll arrows"));
                break;
            }
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QString text = Shown(tabs->tabText(i));
            const QRect r = tabs->tabRect(i);
            // What the tab takes with its whole text, as the tab row sizes it.
            const bool hasIcon = !tabs->tabIcon(i).isNull();
            const QSize textSize = QFontMetrics(tabs->font()).size(Qt::TextShowMnemonic, tabs->tabText(i));
            const QStyle* style = tabs->style();
            const QSize hint(textSize.width() + style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs)
                                 + (hasIcon ? tabs->iconSize().width() + 4 : 0),
                             textSize.height() + style->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, tabs));
            const bool horizontal = tabs->shape() == QTabBar::RoundedNorth || tabs->shape() == QTabBar::RoundedSouth
                                    || tabs->shape() == QTabBar::TriangularNorth
                                    || tabs->shape() == QTabBar::TriangularSouth;
            if (horizontal) {
                Narrow(tabs, text, QStringLiteral("tab"), r.width(), hint.width());
                if (r.right() >= tabs->width() || r.left() < 0)
                    Add(tabs, text, QStringLiteral("tab outside its tab row"));
            } else {
                Narrow(tabs, text, QStringLiteral("tab"), r.height(), hint.width());   // the text runs down
                if (r.bottom() >= tabs->height() || r.top() < 0)
                    Add(tabs, text, QStringLiteral("tab outside its tab row"));
            }
        }
    }

    void LookHeader(QHeaderView* header)
    {
        QAbstractItemModel* model = header->model();
        if (!model || InFileList(header))
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool horizontal = header->orientation() == Qt::Horizontal;
        const int length = horizontal ? header->viewport()->width() : header->viewport()->height();
        const auto* view = qobject_cast<const QAbstractScrollArea*>(header->parentWidget());
        const bool scrolls = view && (horizontal ? view->horizontalScrollBar() : view->verticalScrollBar())->isVisible();
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const int at = header->sectionViewportPosition(logical);
            const int size = header->sectionSize(logical);
            if (size <= 0 || at >= length || at + size <= 0)
                continue;
            const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant fontData = model->headerData(logical, header->orientation(), Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : header->font();
            Elided(header, text);
            if (horizontal) {
                Narrow(header, text, QStringLiteral("column header"), size - 2 * margin, Advance(font, text));
                if (at + size > length && !scrolls)
                    Add(header, text, QStringLiteral("column partly outside its table: %1 of %2 px shown")
                                          .arg(length - at)
                                          .arg(size));
            } else {
                Narrow(header, text, QStringLiteral("row header"), header->width() - 2 * margin, Advance(font, text));
            }
        }
    }

    // Every cell down to the last row, which the user scrolls to, within
    // its width; or within the view's, where nothing scrolls sideways.
    void LookCells(QAbstractItemView* view)
    {
        if (qobject_cast<QHeaderView*>(view) || InFileList(view))
            return;
        const int right = view->horizontalScrollBar()->isVisible() ? std::numeric_limits<int>::max()
                                                                   : view->viewport()->width();
        ForEachCell(view, [&](int, int, const QModelIndex& index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                return;
            const QRect cell = view->visualRect(index);
            if (!cell.isValid() || cell.left() >= right)
                return;
            if (text.contains(kEllipsis))
                Add(view, text, QStringLiteral("elided cell"));
            const int width = std::min(cell.right() + 1, right) - cell.left();
            // The item delegate elides at a fraction of a pixel too many.
            const QSizeF need = CellNeed(view, index, text, cell);
            if (need.width() > width)
                Add(view, text, QStringLiteral("cell %1 px wide, its text needs %2").arg(width).arg(
                                    std::ceil(need.width())));
            else if (need.height() > cell.height() + kRounding)
                Add(view, text, QStringLiteral("cell %1 px high, its lines need %2").arg(cell.height()).arg(
                                    std::ceil(need.height())));
        });
    }

    // What a cell takes to show its text whole, as the item delegates lay
    // it out: the text between its margins, beside its picture and check
    // box, or under its picture in an icon view; a view that wraps words
    // may use more lines where the cell is high enough.
    static QSizeF CellNeed(const QAbstractItemView* view, const QModelIndex& index, const QString& text,
                           const QRect& cell)
    {
        const CellText c = CellTextOf(view, index);
        const QFontMetricsF metrics(c.font);
        if (!c.wraps)
            return QSizeF(Advance(c.font, text) + c.beside, 0);
        const qreal room = cell.width() - c.beside;
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, std::max<qreal>(room, 1), 100000),
                                                  Qt::TextWordWrap, text);
        // One line would do: no wrap needed. Else the lines must fit the cell's height.
        if (lines.height() <= metrics.height() + kRounding)
            return QSizeF(lines.width() + c.beside, 0);
        return QSizeF(lines.width() + c.beside, lines.height() + c.above - metrics.height() / 10);
    }

    // Any item of a choice can be the one shown: each must fit, in an
    // editable choice between the margins of its edit.
    void LookCombo(QComboBox* combo)
    {
        if (InFileList(combo))
            return;
        Elided(combo, combo->currentText());
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.iconSize = combo->iconSize();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            qreal need = Advance(combo->font(), text) + (combo->isEditable() ? 2 * 2 : 2);
            if (!combo->itemIcon(i).isNull())
                need += combo->iconSize().width() + 4;
            if (need > field.width() + kRounding) {
                Narrow(combo, text, QStringLiteral("choice"), field.width(), need);
                return;
            }
        }
    }

    // The text boxes: what the program wrote in a field, and in a number
    // box its widest value, which the user may reach at any time.
    void LookLineEdit(QLineEdit* edit)
    {
        const QWidget* owner = edit->parentWidget();
        if (qobject_cast<const QComboBox*>(owner))
            return;
        const auto* box = qobject_cast<const QAbstractSpinBox*>(owner);
        QString widest = edit->displayText();
        if (const auto* spin = qobject_cast<const QSpinBox*>(box)) {
            for (int value : {spin->minimum(), spin->maximum()}) {
                QString text = value == spin->minimum() && !spin->specialValueText().isEmpty()
                                   ? spin->specialValueText()
                                   : spin->prefix() + spin->locale().toString(value) + spin->suffix();
                if (!spin->isGroupSeparatorShown())
                    text.remove(spin->locale().groupSeparator());
                if (Advance(edit->font(), text) > Advance(edit->font(), widest))
                    widest = text;
            }
        }
        if (widest.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        // The edit keeps 2 px of its own at each side of its text.
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
                         - margins.left() - margins.right() - 2 * 2;
        Narrow(box ? static_cast<const QWidget*>(box) : edit, widest,
               box ? QStringLiteral("number box") : QStringLiteral("field"), room, Advance(edit->font(), widest));
    }

    // Contents larger than their view where no scroll bar brings the rest in.
    void LookContents(QScrollArea* area)
    {
        const QWidget* contents = area->widget();
        if (!contents || !contents->isVisible())
            return;
        const QSize view = area->viewport()->size();
        if (!area->horizontalScrollBar()->isVisible() && contents->width() > view.width())
            Add(area, QString(), QStringLiteral("contents %1 px wide in a view of %2, and nothing scrolls them")
                                     .arg(contents->width())
                                     .arg(view.width()));
        if (!area->verticalScrollBar()->isVisible() && contents->height() > view.height())
            Add(area, QString(), QStringLiteral("contents %1 px high in a view of %2, and nothing scrolls them")
                                     .arg(contents->height())
                                     .arg(view.height()));
    }

    // Actions a tool bar or a menu bar has no room for go behind an arrow.
    void LookToolBar(QToolBar* bar)
    {
        for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (button->isVisible() && QByteArray(button->metaObject()->className()) == "QToolBarExtension")
                Add(bar, QString(), QStringLiteral("actions hidden behind the tool bar's arrow"));
    }

    void LookMenuBar(QMenuBar* bar)
    {
        for (QToolButton* button : bar->findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
            if (button->isVisible())
                Add(bar, QString(), QStringLiteral("menus hidden behind the menu bar's arrow"));
    }

    QWidget* m_root;
    PaintedText m_painted;
    QStringList m_found;
};


// The signs that French sets apart with a space: a line must not start with
// one, as with their full-width forms.
bool StartsWithSign(const QString& line, QChar* sign)
{
    static const QString kSigns = QStringLiteral("?!:;\uFF1F\uFF01\uFF1A\uFF1B");
    for (const QChar c : line) {
        if (c.isSpace())
            continue;
        *sign = c;
        return kSigns.contains(c);
    }
    return false;
}

// A name, caption, page name or button: one line, short, closing no
// sentence (a menu's "..." closes none).
bool IsShortText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kShortText || t.contains(QLatin1Char('\n')) || t.contains(QChar::LineSeparator))
        return false;
    if (t.endsWith(QLatin1String("...")) || t.endsWith(kEllipsis))
        return true;
    static const QString kClosing = QStringLiteral(".!?\u3002\uFF01\uFF1F");
    return !kClosing.contains(t.back());
}

QString PlainOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The lines text breaks into at width in font, as the widgets wrap words
// (rich: as a rich text label lays out its HTML): one list per paragraph.
QList<QStringList> WrappedLines(const QString& text, const QFont& font, qreal width, bool rich)
{
    QList<QStringList> paragraphs;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setHtml(text);
        document.setTextWidth(width);
        document.size();   // lays it out
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            QStringList lines;
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString shown = block.text().mid(line.textStart(), line.textLength());
                lines << shown;
                // A line break inside the block starts a paragraph of its own.
                if (shown.endsWith(QChar::LineSeparator)) {
                    paragraphs << lines;
                    lines.clear();
                }
            }
            if (!lines.isEmpty())
                paragraphs << lines;
        }
        return paragraphs;
    }
    QString plain = text;
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        paragraphs << lines;
    }
    return paragraphs;
}

// Texts as the widgets show them: each by its place, and the ones that
// wrap words with the width and font they are laid out in.
class Reader
{
public:
    struct Wrapped
    {
        QString place;
        QString text;
        QFont font;
        qreal width;
        bool rich;
    };

    Reader(QWidget* root, const PaintedText& painted) : m_root(root), m_painted(painted)
    {
        if (root->isWindow())
            Put(QStringLiteral("title"), root->windowTitle());
        Read(root);
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->isVisible() && !w->isWindow() && w->window() == root->window())
                Read(w);
    }

    QHash<QString, QString> texts;
    std::vector<Wrapped> wrapped;

private:
    void Put(const QString& place, const QString& text)
    {
        if (!text.trimmed().isEmpty())
            texts.insert(place, text);
    }

    void Read(QWidget* w)
    {
        const QString path = PathOf(w, m_root);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                return;
            const bool rich = IsRich(label);
            const QString plain = rich ? PlainOf(label->text()) : label->buddy() ? Shown(label->text()) : label->text();
            Put(path, plain);
            if (label->wordWrap())
                wrapped.push_back(
                    {path, rich ? label->text() : plain, label->font(), qreal(LabelRoom(label).width()), rich});
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                Put(path, Shown(tool->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            Put(path, Shown(button->text()));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            Put(path, Shown(group->title()));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    Put(path + QStringLiteral("#%1").arg(i), Shown(tabs->tabText(i)));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->model() && !InFileList(header))
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        Put(path + QStringLiteral("#%1").arg(i),
                            header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!InFileList(combo))
                for (int i = 0; i < combo->count(); ++i)
                    Put(path + QStringLiteral("#%1").arg(i), combo->itemText(i));
        } else if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
            Put(path, box->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
                Put(path, edit->displayText());
        } else if (auto* document = qobject_cast<QTextEdit*>(w)) {
            Put(path, document->toPlainText());
            const qreal margin = document->document()->documentMargin();
            if (document->lineWrapMode() != QTextEdit::NoWrap)
                wrapped.push_back({path, document->toHtml(), document->font(),
                                   document->document()->textWidth() - 2 * margin, true});
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            const QList<QAction*> actions = menus->actions();
            for (int i = 0; i < actions.size(); ++i)
                if (actions[i]->isVisible())
                    Put(path + QStringLiteral("#%1").arg(i), Shown(actions[i]->text()));
        } else if (m_painted) {
            Put(path, m_painted(w));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            if (!qobject_cast<QHeaderView*>(view) && !InFileList(view))
                ReadCells(view, path);
    }

    void ReadCells(QAbstractItemView* view, const QString& path)
    {
        ForEachCell(view, [&](int row, int column, const QModelIndex& index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QString place = path + QStringLiteral("[%1,%2]").arg(row).arg(column);
            Put(place, text);
            const CellText c = CellTextOf(view, index);
            const QRect cell = view->visualRect(index);
            if (c.wraps && cell.isValid() && !text.isEmpty())
                wrapped.push_back({place, text, c.font, cell.width() - c.beside, false});
        });
    }

    QWidget* m_root;
    PaintedText m_painted;
};

} // namespace

QStringList BrokenLines(QWidget* root)
{
    QStringList found;
    const Reader reader(root, nullptr);
    for (const Reader::Wrapped& w : reader.wrapped) {
        if (w.width <= 0)
            continue;
        const QString plain = w.rich ? PlainOf(w.text) : w.text;
        const bool isShort = IsShortText(plain);
        for (const QStringList& lines : WrappedLines(w.text, w.font, w.width, w.rich)) {
            for (int i = 1; i < lines.size(); ++i) {
                QChar sign;
                if (StartsWithSign(lines[i], &sign))
                    found << QStringLiteral("%1 %2: a line starts with \"%3\"").arg(w.place, Quoted(plain), sign);
                const QString& before = lines[i - 1];
                if (isShort && !before.isEmpty() && !lines[i].isEmpty() && !before.back().isSpace()
                    && !lines[i].front().isSpace())
                    found << QStringLiteral("%1 %2: broken inside a word, \"%3\" / \"%4\"")
                                 .arg(w.place, Quoted(plain), before, lines[i]);
            }
        }
    }
    return found;
}

Kept QtKept(const Language& language)
{
    auto qt = std::make_shared<QTranslator>();
    if (language.index != 0)
        qt->load(QLocale(QLatin1String(language.locale)), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    // Short captions Qt's translators leave untranslated because the
    // language's own words abbreviate to them (Italian "Saturazione",
    // Portuguese "Saturação").
    const QString locale = QLatin1String(language.locale);
    const bool sameAbbreviations = locale == QLatin1String("it_IT") || locale == QLatin1String("pt_BR");
    return [qt, sameAbbreviations](const QString& text) {
        if (sameAbbreviations && (text == QLatin1String("Sat:") || text == QLatin1String("Val:")))
            return true;
        static const char* const kContexts[] = {
            "QPrintDialog",     "QPrintWidget",     "QPrintPropertiesWidget", "QPrintSettingsOutput",
            "QPageSetupWidget", "QUnixPrintWidget", "QPrintPreviewDialog",    "QFileDialog",
            "QFileSystemModel", "QPlatformTheme",   "QDialogButtonBox",       "QMessageBox",
            "QColorDialog",     "QInputDialog",     "QFontDialog",            "QFontDatabase"};
        // The text as shown, or with the shortcut mark Qt's source puts before it.
        for (const QString& source : {text, QLatin1Char('&') + text}) {
            const QByteArray bytes = source.toUtf8();
            for (const char* context : kContexts)
                if (qt->translate(context, bytes.constData()) == text)
                    return true;
        }
        return false;
    };
}

namespace {

// The widgets a layout places, its nested layouts' included.
void Placed(const QLayout* layout, QList<QWidget*>& widgets)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            widgets << w;
        else if (const QLayout* inner = item->layout())
            Placed(inner, widgets);
    }
}

} // namespace

QStringList LaidOver(QWidget* root, const PaintedText& painted)
{
    const auto text = [&painted](const QWidget* w) {
        const QString shown = TextOfControl(w);
        return Quoted(shown.isEmpty() && painted ? painted(w) : shown);
    };
    QStringList found;
    QList<QWidget*> owners = root->findChildren<QWidget*>();
    owners.prepend(root);
    for (QWidget* owner : owners) {
        // A stack shows one of its pages at a time, over the others.
        if (!owner->isVisible() || owner->window() != root->window() || !owner->layout()
            || qobject_cast<QStackedLayout*>(owner->layout()))
            continue;
        QList<QWidget*> placed;
        Placed(owner->layout(), placed);
        placed.erase(std::remove_if(placed.begin(), placed.end(), [](QWidget* w) { return !w->isVisible(); }),
                     placed.end());
        for (int i = 0; i < placed.size(); ++i)
            for (int j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    found << QStringLiteral("%1 and %2: laid over one another")
                                 .arg(PathOf(placed[i], root) + QLatin1Char(' ') + text(placed[i]),
                                      PathOf(placed[j], root) + QLatin1Char(' ') + text(placed[j]));
    }
    return found;
}

QHash<QString, QString> ShownTexts(QWidget* root, const PaintedText& painted)
{
    return Reader(root, painted).texts;
}

Kept KeptPieces(const QStringList& pieces)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList sorted;
    for (const QString& piece : pieces) {
        QString bare = piece;
        // A piece that is only a placeholder would let anything pass.
        if (bare.remove(placeholder).contains(letter) && !sorted.contains(piece))
            sorted << piece;
    }
    // Longest first: a phrase goes before the words in it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString& piece : sorted) {
        QString bare = piece;
        bare.remove(placeholder);
        const int letters = int(std::count_if(bare.begin(), bare.end(), [](QChar c) { return c.isLetter(); }));
        // A short piece ("F%1") names a series by number; a longer one takes any text.
        QString pattern = QRegularExpression::escape(piece);
        pattern.replace(QRegularExpression(QStringLiteral("\\\\%\\d")),
                        letters < 3 ? QStringLiteral("\\d+") : QStringLiteral("[^\\n]+"));
        alternatives << pattern;
    }
    const QRegularExpression kept(
        alternatives.isEmpty() ? QStringLiteral("(?!)")
                               : QStringLiteral("(?<!\\p{L})(?:%1)(?!\\p{L})").arg(alternatives.join(QLatin1Char('|'))),
        QRegularExpression::UseUnicodePropertiesOption);
    // A unit after a number, the "x" between two, a colour's number.
    static const QRegularExpression units(
        QStringLiteral("\\d\\s*(?:(?:ms|us|\u00B5s|s|m|min|h|px|Hz|dB|bpm|fps)(?!\\p{L})|x\\s*(?=\\d))"
                       "|#[0-9A-Fa-f]{6}(?![0-9A-Za-z])"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QSet<QString> whole(sorted.begin(), sorted.end());
    return [kept, sorted, whole](const QString& text) {
        if (whole.contains(text))
            return true;
        // A text cut to its control with an ellipsis: the start of a piece.
        if (text.endsWith(kEllipsis)) {
            const QString stem = text.chopped(1);
            for (const QString& piece : sorted)
                if (piece.startsWith(stem) && !piece.contains(QLatin1Char('%')))
                    return true;
        }
        QString rest = text;
        rest.replace(kept, QStringLiteral(" "));
        rest.replace(units, QStringLiteral(" "));
        return !rest.contains(letter);
    };
}

QStringList CutTexts(QWidget* root, const PaintedText& painted)
{
    return Checker(root, painted).Run();
}

Looks::Looks(const QString& prefix, const PaintedText& painted, const QSize& screen)
    : m_prefix(prefix), m_painted(painted), m_screen(screen), m_shots(qEnvironmentVariable("ORVANE_WINDOW_SHOTS"))
{
}

void Looks::Look(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    Seen s;
    s.window = name;
    s.cuts = CutTexts(window, m_painted) + BrokenLines(window) + LaidOver(window, m_painted)
             + HiddenBelow(window, m_screen);
    if (window->isWindow() && (window->width() > m_screen.width() || window->height() > m_screen.height()))
        s.cuts << QStringLiteral("the window (%1 x %2) is larger than the screen").arg(window->width()).arg(
            window->height());
    s.bars = ShownScrollBars(window);
    s.texts = ShownTexts(window, m_painted);
    seen.push_back(s);
    if (!m_shots.isEmpty()) {
        QString file = m_prefix + QLatin1Char('-') + name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("_"));
        window->grab().save(QDir(m_shots).filePath(file + QStringLiteral(".png")));
    }
}

int Looks::Run(QDialog* dialog)
{
    const QString className = QLatin1String(dialog->metaObject()->className());
    const QString name = step + QStringLiteral(": ") + className;
    // A file dialog reads its folder on another thread: looked at before
    // that, its list would show or lack scroll bars by chance.
    // The program's file dialogs may have listed it before they open, so
    // files already there count as listed.
    bool listed = true;
    QMetaObject::Connection loaded;
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
    if (files) {
        listed = false;
        loaded = QObject::connect(files, &QFileSystemModel::directoryLoaded, [&listed] { listed = true; });
    }
    dialog->show();
    const bool shown = QTest::qWaitForWindowExposed(dialog);
    listed = QTest::qWaitFor(
        [&] {
            return listed
                   || (files && fileDialog
                       && files->rowCount(files->index(fileDialog->directory().absolutePath())) > 0);
        },
        kEventWaitMs);
    QObject::disconnect(loaded);
    Look(dialog, name);
    if (!shown)
        seen.back().cuts << QStringLiteral("the dialog never showed");
    if (!listed)
        seen.back().cuts << QStringLiteral("the file dialog never listed its folder");
    const auto act = inside.find(className);
    if (act != inside.end()) {
        const QString outer = step;
        step = name;
        act->second(dialog);
        step = outer;
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        if (QAbstractButton* cancel = box->escapeButton(); cancel && box->isVisible())
            cancel->click();
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}

QStringList Faults(const std::vector<Seen>& language, const std::vector<Seen>& english, const Kept& kept)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList faults;
    // A walk may show one window twice (an effect editor for each
    // selection): the n-th of a name is held against English's n-th.
    QHash<QString, int> met;
    for (const Seen& s : language) {
        for (const QString& cut : s.cuts)
            faults << s.window + QStringLiteral(": ") + cut;
        int rank = met[s.window]++;
        const Seen* same = nullptr;
        for (const Seen& e : english)
            if (e.window == s.window && rank-- == 0) {
                same = &e;
                break;
            }
        if (!same) {
            faults << s.window + QStringLiteral(": not opened in English");
            continue;
        }
        for (const QString& bar : s.bars)
            if (!same->bars.contains(bar))
                faults << s.window + QStringLiteral(": a scroll bar English does not show: ") + bar;
        if (!kept)
            continue;
        QStringList places = s.texts.keys();
        places.sort();
        for (const QString& place : places) {
            const QString text = s.texts.value(place);
            if (text == same->texts.value(place) && text.contains(letter) && !kept(text))
                faults << s.window + QStringLiteral(": ") + place + QLatin1Char(' ') + Quoted(text)
                              + QStringLiteral(": reads as in English");
        }
    }
    return faults;
}

QStringList AgainstEnglish::Faults(int language, const Walk& walk, std::size_t* windows)
{
    if (m_english.empty()) {
        m_english = walk(0);
        if (::testing::Test::HasFatalFailure())
            return {};
    }
    const std::vector<Seen> seen = language == 0 ? m_english : walk(language);
    if (windows)
        *windows = seen.size();
    if (::testing::Test::HasFatalFailure())
        return {};
    return wholetexts::Faults(seen, m_english, language == 0 ? Kept() : m_kept(language));
}

QSet<QString> ShownScrollBars(QWidget* root, Qt::Orientations which)
{
    QSet<QString> bars;
    QList<QAbstractScrollArea*> areas = root->findChildren<QAbstractScrollArea*>();
    if (auto* self = qobject_cast<QAbstractScrollArea*>(root))
        areas.prepend(self);
    for (QAbstractScrollArea* area : areas) {
        if (!area->isVisible() || area->window() != root->window())
            continue;
        if ((which & Qt::Horizontal) && area->horizontalScrollBar()->isVisible())
            bars.insert(PathOf(area, root) + QStringLiteral(" horizontal"));
        // How far a file dialog's lists run down is the user's: how many files and places there are.
        if ((which & Qt::Vertical) && area->verticalScrollBar()->isVisible() && !InFileList(area))
            bars.insert(PathOf(area, root) + QStringLiteral(" vertical"));
    }
    return bars;
}

QStringList HiddenBelow(QWidget* window, const QSize& screen)
{
    QStringList hidden;
    // A maximised window has the screen already.
    if (window->isMaximized() || window->isFullScreen())
        return hidden;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        const QWidget* contents = area->widget();
        if (!area->isVisible() || area->window() != window || !contents || !area->verticalScrollBar()->isVisible())
            continue;
        const int below = contents->height() - area->viewport()->height();
        if (below > 0 && window->height() + below <= screen.height())
            hidden << QStringLiteral("%1: %2 px of its contents below the view, where the window (%3 px high) "
                                     "could grow to show them")
                          .arg(PathOf(area, window))
                          .arg(below)
                          .arg(window->height());
    }
    return hidden;
}

std::string Joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::string Joined(const QSet<QString>& lines)
{
    QStringList sorted(lines.begin(), lines.end());
    sorted.sort();
    return Joined(sorted);
}

QString PathOf(const QWidget* widget, const QWidget* root)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            part += QLatin1Char('#') + w->objectName();
        else if (const QWidget* parent = w->parentWidget()) {
            int rank = 0;
            int same = 0;
            for (const QObject* sibling : parent->children()) {
                if (!sibling->isWidgetType() || sibling->metaObject() != w->metaObject())
                    continue;
                ++same;
                if (sibling == w)
                    rank = same;
            }
            if (same > 1)
                part += QStringLiteral("[%1]").arg(rank);
        }
        parts.prepend(part);
        if (w == root)
            break;
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace wholetexts
