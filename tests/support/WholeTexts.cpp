#include "WholeTexts.h"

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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace wholetexts {

namespace {

constexpr int kMaxRowsLooked = 400;   // enough for any list a window shows at once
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
                Add(w, TextOf(w), QStringLiteral("cut by %1: %2 x %3 of %4 x %5 shown")
                                      .arg(PathOf(cutter, m_root))
                                      .arg(std::max(0, visible.width()))
                                      .arg(std::max(0, visible.height()))
                                      .arg(w->width())
                                      .arg(w->height()));
        }
        if (auto* label = qobject_cast<QLabel*>(w))
            LookLabel(label);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            LookOption(check, QStyle::SE_CheckBoxContents, QStringLiteral("check box"));
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            LookOption(radio, QStyle::SE_RadioButtonContents, QStringLiteral("option"));
        else if (auto* push = qobject_cast<QPushButton*>(w))
            LookPushButton(push);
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

    static QString TextOf(const QWidget* w)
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

    // A text cut to its control with an ellipsis; one whose tool tip holds
    // it whole is a caption fitted on purpose (a fader's), and reads whole there.
    void Elided(const QWidget* w, const QString& text)
    {
        if (!text.contains(kEllipsis))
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
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
            room.setWidth(room.width() - indent);
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSizeF need;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            if (label->wordWrap())
                document.setTextWidth(room.width());
            need = QSizeF(label->wordWrap() ? document.idealWidth() : document.idealWidth(),
                          document.size().height());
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

    void LookOption(QAbstractButton* button, QStyle::SubElement contents, const QString& kind)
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
        QRect room = button->style()->subElementRect(contents, &option, button);
        qreal need = Advance(button->font(), text);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
        Narrow(button, text, kind, room.width(), need);
    }

    void LookPushButton(QPushButton* button)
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
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        qreal need = Advance(button->font(), text);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
        if (button->menu())
            need += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        Narrow(button, text, QStringLiteral("button"), room.width(), need);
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

    void LookGroup(QGroupBox* group)
    {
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
                Add(tabs, TextOf(tabs), QStringLiteral("tabs behind scroll arrows"));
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

    // Qt's file dialog lists the user's files in columns of Qt's own
    // widths, which the user sets: its names, dates and their headers are
    // not the program's texts.
    static bool InFileList(const QWidget* w)
    {
        return qobject_cast<const QFileDialog*>(w->window())
               && (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractItemView*>(w->parentWidget())
                   || w->objectName() == QLatin1String("lookInCombo"));   // the folder's path
    }

    void LookCells(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model || qobject_cast<QHeaderView*>(view) || InFileList(view))
            return;
        const QRect shown = view->viewport()->rect();
        const int rows = std::min(model->rowCount(view->rootIndex()), kMaxRowsLooked);
        const int columns = model->columnCount(view->rootIndex());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const QRect r = view->visualRect(index);
                if (!r.isValid() || !r.intersects(shown))
                    continue;
                if (text.contains(kEllipsis))
                    Add(view, text, QStringLiteral("elided cell"));
                const QSizeF need = CellNeed(view, index, text, r);
                if (need.width() > r.width() + kRounding)
                    Add(view, text, QStringLiteral("cell %1 px wide, its text needs %2").arg(r.width()).arg(
                                        std::ceil(need.width())));
                else if (need.height() > r.height() + kRounding)
                    Add(view, text, QStringLiteral("cell %1 px high, its lines need %2").arg(r.height()).arg(
                                        std::ceil(need.height())));
            }
        }
    }

    // What a cell takes to show its text whole, as the item delegates lay
    // it out: the text between its margins, beside its picture and check
    // box, or under its picture in an icon view; a view that wraps words
    // may use more lines where the cell is high enough.
    static QSizeF CellNeed(const QAbstractItemView* view, const QModelIndex& index, const QString& text,
                           const QRect& cell)
    {
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QVariant fontData = index.data(Qt::FontRole);
        const QFont font = fontData.isValid() ? fontData.value<QFont>() : view->font();
        const auto* list = qobject_cast<const QListView*>(view);
        const auto* table = qobject_cast<const QTableView*>(view);
        const bool wraps = (list && list->wordWrap()) || (table && table->wordWrap());
        const QVariant decoration = index.data(Qt::DecorationRole);
        QSize picture;
        if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
            picture = decoration.value<QPixmap>().size();
        else if (decoration.isValid()) {
            const int small = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
            picture = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        }
        const bool pictureAbove = list && list->viewMode() == QListView::IconMode;
        qreal beside = 2 * margin;
        if (picture.isValid() && !pictureAbove)
            beside += picture.width() + margin;
        if (index.data(Qt::CheckStateRole).isValid())
            beside += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + margin;
        const qreal above = pictureAbove && picture.isValid() ? picture.height() + margin : 0;
        const QFontMetricsF metrics(font);
        if (!wraps)
            return QSizeF(Advance(font, text) + beside, 0);
        const qreal room = cell.width() - beside;
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, std::max<qreal>(room, 1), 100000),
                                                  Qt::TextWordWrap, text);
        // One line would do: no wrap needed. Else the lines must fit the cell's height.
        if (lines.height() <= metrics.height() + kRounding)
            return QSizeF(lines.width() + beside, 0);
        return QSizeF(lines.width() + beside, lines.height() + above - metrics.height() / 10);
    }

    void LookCombo(QComboBox* combo)
    {
        const QString text = combo->currentText();
        if (text.isEmpty() || combo->isEditable() || InFileList(combo))
            return;
        Elided(combo, text);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = text;
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        qreal need = Advance(combo->font(), text) + 2;
        if (!option.currentIcon.isNull())
            need += combo->iconSize().width() + 4;
        Narrow(combo, text, QStringLiteral("choice"), field.width(), need);
    }

    // The text boxes that show what the program wrote: number boxes and
    // read-only fields. What a user types may scroll.
    void LookLineEdit(QLineEdit* edit)
    {
        const QWidget* owner = edit->parentWidget();
        const bool ofSpinBox = qobject_cast<const QAbstractSpinBox*>(owner);
        if (!ofSpinBox && !edit->isReadOnly())
            return;
        const QString text = edit->displayText();
        if (text.isEmpty())
            return;
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 2 * 2;   // 2: the edit's own margin
        const QWidget* shown = ofSpinBox ? owner : edit;
        Narrow(shown, text, ofSpinBox ? QStringLiteral("number box") : QStringLiteral("field"), room,
               Advance(edit->font(), text));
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

} // namespace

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
    s.cuts = CutTexts(window, m_painted);
    if (window->isWindow() && (window->width() > m_screen.width() || window->height() > m_screen.height()))
        s.cuts << QStringLiteral("the window (%1 x %2) is larger than the screen").arg(window->width()).arg(
            window->height());
    s.bars = ShownScrollBars(window);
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
    dialog->show();
    QTest::qWaitForWindowExposed(dialog);
    Look(dialog, name);
    const auto act = inside.find(className);
    if (act != inside.end()) {
        const QString outer = step;
        step = name;
        act->second(dialog);
        step = outer;
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        if (QAbstractButton* cancel = box->escapeButton())
            cancel->click();
    if (dialog->isVisible())
        dialog->reject();
    return QDialog::Rejected;
}

QStringList Faults(const std::vector<Seen>& language, const std::vector<Seen>& english)
{
    QStringList faults;
    for (const Seen& s : language) {
        for (const QString& cut : s.cuts)
            faults << s.window + QStringLiteral(": ") + cut;
        QSet<QString> englishBars;
        bool inEnglish = false;
        for (const Seen& e : english)
            if (e.window == s.window) {
                englishBars = e.bars;
                inEnglish = true;
            }
        if (!inEnglish && &language != &english)
            faults << s.window + QStringLiteral(": not opened in English");
        for (const QString& bar : s.bars)
            if (!englishBars.contains(bar) && &language != &english)
                faults << s.window + QStringLiteral(": a scroll bar English does not show: ") + bar;
    }
    return faults;
}

QSet<QString> ShownScrollBars(QWidget* root)
{
    QSet<QString> bars;
    QList<QAbstractScrollArea*> areas = root->findChildren<QAbstractScrollArea*>();
    if (auto* self = qobject_cast<QAbstractScrollArea*>(root))
        areas.prepend(self);
    for (QAbstractScrollArea* area : areas) {
        if (!area->isVisible() || area->window() != root->window())
            continue;
        if (area->horizontalScrollBar()->isVisible())
            bars.insert(PathOf(area, root) + QStringLiteral(" horizontal"));
        if (area->verticalScrollBar()->isVisible())
            bars.insert(PathOf(area, root) + QStringLiteral(" vertical"));
    }
    return bars;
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
