#include "TextWidths.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Whole pixels that hold the text: the layouts place glyphs at fractions of one.
int Advance(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QFont CellFont(const QTableWidget* table, const QTableWidgetItem* item)
{
    return item->data(Qt::FontRole).isValid() ? item->font() : table->font();
}

// The last shown section, which a stretching header stretches; -1 when none is.
int StretchedSection(const QHeaderView* header)
{
    if (!header->stretchLastSection())
        return -1;
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            return header->logicalIndex(visual);
    return -1;
}

// Widens one table's columns as their cells' texts change (FollowCellTexts).
class CCellTextFollower : public QObject
{
public:
    explicit CCellTextFollower(QTableWidget* table) : QObject(table), m_table(table)
    {
        table->installEventFilter(this);
        connect(table->model(), &QAbstractItemModel::dataChanged, this, &CCellTextFollower::OnDataChanged);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_table && event->type() == QEvent::EnabledChange && m_table->isEnabled() && m_pending) {
            for (int column = 0; column < m_table->columnCount(); ++column)
                if (m_pending & Bit(column))
                    Widen(column, ColumnWidthForTexts(m_table, column, 0));
            m_pending = 0;
        }
        return false;
    }

private:
    // One bit per column; the last one stands for every column from there on.
    static quint64 Bit(int column) { return quint64(1) << std::min(column, 63); }

    void OnDataChanged(const QModelIndex& first, const QModelIndex& last, const QVector<int>& roles)
    {
        if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole)
            && !roles.contains(Qt::FontRole))
            return;
        if (!m_table->isEnabled()) {
            for (int column = first.column(); column <= last.column(); ++column)
                m_pending |= Bit(column);
            return;
        }
        for (int column = first.column(); column <= last.column(); ++column)
            for (int row = first.row(); row <= last.row(); ++row)
                if (const QTableWidgetItem* item = m_table->item(row, column))
                    Widen(column, CellWidthForText(m_table, CellFont(m_table, item), item->text()));
    }

    void Widen(int column, int need)
    {
        QHeaderView* header = m_table->horizontalHeader();
        if (header->isSectionHidden(column))
            return;   // sized by whoever shows it again
        if (column != StretchedSection(header)) {
            if (need > header->sectionSize(column))
                header->resizeSection(column, need);
            return;
        }
        // A stretched section shows more than it keeps: what it falls back to
        // when the table narrows is the width it was last given, which must
        // hold its widest text.
        if (column != m_stretched) {
            m_stretched = column;
            m_stretchedNeed = ColumnWidthForTexts(m_table, column, 0);
            header->resizeSection(column, m_stretchedNeed);
        }
        if (need > m_stretchedNeed) {
            m_stretchedNeed = need;
            header->resizeSection(column, need);
        }
    }

    QTableWidget* m_table;
    quint64 m_pending = 0;     // columns changed while the table was disabled
    int m_stretched = -1;      // the stretched section last widened
    int m_stretchedNeed = 0;   // and the width it keeps
};

} // namespace

int CellWidthForText(const QAbstractItemView* view, const QFont& font, const QString& text)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<const QTableView*>(view);
    return Advance(font, text) + 2 * margin + (table && table->showGrid() ? 1 : 0);
}

int ColumnWidthForTexts(const QTableWidget* table, int column, int width)
{
    // As the header lays its text out: between two margins.
    const int headerMargin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
        width = std::max(width, Advance(table->horizontalHeader()->font(), header->text()) + 2 * headerMargin);
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* item = table->item(row, column))
            width = std::max(width, CellWidthForText(table, CellFont(table, item), item->text()));
    return width;
}

void FollowCellTexts(QTableWidget* table)
{
    new CCellTextFollower(table);
}

QSize DesktopSize(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize room = screen->availableGeometry().size();
    if (!window)
        return room;
    // The windows it opens from, down to the main window, may span screens.
    for (const QWidget* opener = window; opener;
         opener = opener->parentWidget() ? opener->parentWidget()->window() : nullptr)
        room = room.expandedTo(opener->frameGeometry().size());
    // A dialog gets the frame the window manager gave its parent.
    return room - (window->frameGeometry().size() - window->size());
}

int ComboWidthForTexts(const QComboBox* combo)
{
    // The field the choice's text is drawn in, and what the frame and the
    // arrow take around it.
    constexpr int kProbeWidth = 1000;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    option.rect = QRect(0, 0, kProbeWidth, combo->height());
    const int around =
        kProbeWidth
        - combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    // The field's own margins: one pixel each side, an edit's two.
    const int margins = combo->isEditable() ? 4 : 2;
    const QFontMetricsF metrics(combo->font());
    qreal widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        qreal need = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            need += combo->iconSize().width() + 4;
        widest = std::max(widest, need);
    }
    return int(std::ceil(widest)) + margins + around;
}
