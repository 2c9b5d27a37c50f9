/*
 * Builds a read-only, two-column table of keys and actions from the UI text lists, filled top to
 * bottom by AddRow with shaded section rows, then fixes the window's size to the texts' width
 * within the desktop's. The live-board rows take their key texts from the loaded settings, in
 * their trigger order. The main window's palette is used when one exists, and the close button
 * accepts the dialog.
 */
#include "ShortCutsDlg.h"

#include "AppSettings.h"
#include "FittedText.h"
#include "InputRoom.h"
#include "Orvane.h"
#include "TextList.h"
#include "TextWidths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used both for the close-window shortcut's action and for the dialog's own button.
constexpr int kTextClose = 9;
constexpr int kTextShortCuts = 348;
constexpr int kTextShortcut = 312;
constexpr int kTextAction = 349;
constexpr int kTextSelectZoom = 351;    // 351 to 360: the slider of keys "0" to "9"
const QColor kSectionColor(210, 218, 238);
// The starting size; longer texts widen the window below, never narrow it.
constexpr int kWidth = 700;
constexpr int kHeight = 400;
constexpr int kMargin = 4;

} // namespace

CShortCutsDlg::CShortCutsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(GetText(kTextShortCuts));
    // Without a main window the dialog keeps the default palette.
    if (g_mainWindow) {
        setPalette(g_mainWindow->Palette());
        setAutoFillBackground(true);
    }

    // Rows are made up front: 26 fixed rows follow, plus one per live trigger, and AddRow drops
    // any row beyond kRowCount.
    m_table = new QTableWidget(kRowCount, 2, this);
    m_table->setHorizontalHeaderLabels({GetText(kTextShortcut), GetText(kTextAction)});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    // With no wrapping, a long action stays on one line and the column width decides whether it
    // fits.
    m_table->setWordWrap(false);   // rows of one line: the columns take the texts' width
    m_table->verticalHeader()->setMinimumSectionSize(20);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultSectionSize(100);
    m_table->horizontalHeader()->setMinimumSectionSize(20);

    AddRow(GetText(253), QString(), true);   // General
    AddRow(QStringLiteral("CTRL + N"), GetText(5));
    AddRow(QStringLiteral("CTRL + O"), GetText(6));
    AddRow(QStringLiteral("CTRL + S"), GetText(7));
    AddRow(QStringLiteral("CTRL + P"), GetText(265));
    AddRow(QStringLiteral("CTRL + W"), GetText(kTextClose));
    AddRow(QStringLiteral("F1-F12"), GetText(350));
    AddRow(GetText(28), QString(), true);    // Steps
    AddRow(QStringLiteral("CTRL + M"), GetText(40));
    AddRow(QStringLiteral("CTRL + X"), GetText(52));
    AddRow(QStringLiteral("CTRL + C"), GetText(53));
    AddRow(QStringLiteral("CTRL + V"), GetText(54));
    AddRow(QStringLiteral("Delete"), GetText(44));
    // Unlike the other section rows, Presets shows a text in its action column as well.
    AddRow(GetText(35), GetText(364), true);   // Presets
    for (int digit = 0; digit < 10; ++digit)
        AddRow(QString::number(digit), GetText(kTextSelectZoom + digit));
    AddRow(GetText(254), QString(), true);   // Live Board
    AddRow(QStringLiteral("CTRL + Exit"), GetText(187));

    // The live-board keys in the settings' trigger order.
    static constexpr int kLiveKeyTexts[kLiveTriggerCount] = {361, 362, 2, 363, 245, 246};
    for (int trigger = 0; trigger < kLiveTriggerCount; ++trigger) {
        // Without loaded settings the key cell stays empty, but the action text still shows.
        const QString key = g_settings ? g_settings->LiveTrigger[std::size_t(trigger)].m_keyText : QString();
        AddRow(key, GetText(kLiveKeyTexts[trigger]));
    }

    auto* closeButton = new QPushButton(GetText(kTextClose), this);
    InputRoom::Keep(closeButton);
    // Tied to pressed, not clicked: the dialog closes as soon as the button goes down.
    connect(closeButton, &QAbstractButton::pressed, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_table);
    layout->addLayout(buttons);

    // 700 x 400 is where the list starts: a language whose texts are longer
    // widens the columns, and the window with them.
    QHeaderView* header = m_table->horizontalHeader();
    // The key column is sized first, since the wanted window width is built on its size.
    header->resizeSection(0, ColumnWidthForTexts(m_table, 0, header->defaultSectionSize()));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table->verticalScrollBar());
    // What surrounds the two columns: the frame on both sides, the vertical scroll bar and both
    // layout margins; a frame of 1 and a bar of 16 give 2 + 16 + 8 = 26.
    const int around = 2 * m_table->frameWidth() + bar + 2 * kMargin;
    const int wanted = header->sectionSize(0) + ColumnWidthForTexts(m_table, 1, 0) + around;
    // Clamped between 700 and the desktop's width: a wanted 900 gives 900 on a 1280-wide desktop
    // and 800 on an 800-wide one.
    SetFixedSizeForFonts(this, std::min(std::max(kWidth, wanted), DesktopSize(parent).width()), kHeight);
    if (width() < wanted) {
        // A desktop too narrow for the longest action: the list scrolls sideways.
        header->setStretchLastSection(false);
        header->resizeSection(1, ColumnWidthForTexts(m_table, 1, 0));
    }
}

void CShortCutsDlg::AddRow(const QString& keyText, const QString& actionText, bool section)
{
    // Rows past the table's count are dropped without a word, so a longer list never grows the
    // table.
    if (m_row >= m_table->rowCount())
        return;
    int column = 0;
    // Both cells are made the same way, the key in column 0 and the action in column 1.
    for (const QString& text : {keyText, actionText}) {
        auto* item = new QTableWidgetItem(text);
        // Enabled only: the cells can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        if (section)
            item->setBackground(kSectionColor);
        m_table->setItem(m_row, column++, item);
    }
    ++m_row;
}
