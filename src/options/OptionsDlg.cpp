#include "OptionsDlg.h"

#include "ArtNetPage.h"
#include "DevicePage.h"
#include "FittedText.h"
#include "GeneralPage.h"
#include "LivePage.h"
#include "MidiPage.h"
#include "NetworkPage.h"
#include "OptionsHost.h"
#include "TextList.h"
#include "TextWidths.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextOptions = 145;
constexpr int kWidth = 650;    // where the dialog starts; wider where a page needs it
constexpr int kHeight = 600;
constexpr int kListWidth = 82;   // the page icons' column
constexpr int kTextApply = 160;

struct PageItem
{
    const char* icon;
    int text;   // -1: "Art-Net", not translated
};
const PageItem kPageItems[COptionsDlg::kPageCount] = {
    {":/Orvane/Images/Options/General.png", 253}, {":/Orvane/Images/Options/Network.png", 392},
    {":/Orvane/Images/Options/Live.png", 254},    {":/Orvane/Images/Options/Device.png", 192},
    {":/Orvane/Images/Options/Midi.png", 314},    {":/Orvane/Images/Options/ArtNet.png", -1},
};

QString ItemText(int page)
{
    return kPageItems[page].text >= 0 ? GetText(kPageItems[page].text) : QStringLiteral("Art-Net");
}

} // namespace

COptionsDlg::COptionsDlg(COptionsHost& host, QWidget* parent) : QDialog(parent, Qt::Tool), m_host(host)
{
    setWindowTitle(GetText(kTextOptions));
    setFixedSize(kWidth, kHeight);
    setPalette(m_host.Palette());
    setAutoFillBackground(true);

    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(64, 48));
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(4);
    // A text wider than the column ("Live Board" in a wide font) takes two lines.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_stack = new QStackedWidget(this);
    m_general = new CGeneralPage(m_host);
    m_network = new CNetworkPage(m_host);
    m_live = new CLivePage(m_host);
    m_device = new CDevicePage(m_host);
    m_midi = new CMidiPage(m_host);
    m_artNet = new CArtNetPage(m_host);
    for (QWidget* page : std::initializer_list<QWidget*>{m_general, m_network, m_live, m_device, m_midi, m_artNet}) {
        // The dialog's own margins frame the page: all its room is for the groups.
        if (QLayout* layout = page->layout()) {
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(4);
        }
        // A page taller than the fixed dialog (long texts in a wide font take
        // more rows) scrolls rather than squeezing its rows into each other.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(page);
        m_stack->addWidget(scroll);
    }

    m_apply = new QPushButton(GetText(kTextApply), this);
    connect(m_apply, &QPushButton::pressed, this, &COptionsDlg::Apply);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (int i = 0; i < kPageCount; ++i) {
        m_items[i] = new QListWidgetItem(QIcon(QString::fromLatin1(kPageItems[i].icon)), ItemText(i), m_list);
        m_items[i]->setTextAlignment(Qt::AlignHCenter);
        m_items[i]->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    FitPageList();
    connect(m_list, &QListWidget::currentItemChanged, this, &COptionsDlg::changePage);
    m_list->setCurrentRow(0);

    auto* top = new QHBoxLayout;
    top->addWidget(m_list);
    top->addWidget(m_stack, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_apply);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    // The fixed size leaves the pages little room.
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(bottom);
    FitSize();
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::changePage(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidgetItem* item = current ? current : previous;
    if (!item)
        return;
    m_page = m_list->row(item);
    m_stack->setCurrentIndex(m_page);
    switch (m_page) {
    case kPageNetwork:
        m_network->UpdateStates();
        m_apply->setEnabled(true);
        break;
    case kPageDevice:
        m_apply->setEnabled(false);
        break;
    case kPageArtNet:
        m_artNet->UpdateInterface();
        m_apply->setEnabled(false);
        break;
    default:
        m_apply->setEnabled(true);
        break;
    }
}

void COptionsDlg::Apply()
{
    switch (m_page) {
    case kPageGeneral:
        m_general->ApplySettings();
        setPalette(m_host.Palette());
        Retranslate();
        break;
    case kPageNetwork:
        m_network->ApplySettings();
        break;
    case kPageLive:
        m_live->ApplySettings();
        break;
    case kPageMidi:
        m_midi->ApplySettings();
        break;
    default:
        break;
    }
}

void COptionsDlg::ApplyAll()
{
    m_general->ApplySettings();
    m_network->ApplySettings();
    m_live->ApplySettings();
    m_device->ApplySettings();
    m_midi->ApplySettings();
    m_artNet->ApplySettings();
}

void COptionsDlg::Retranslate()
{
    setWindowTitle(GetText(kTextOptions));
    m_apply->setText(GetText(kTextApply));
    for (int i = 0; i < kPageCount; ++i)
        m_items[i]->setText(ItemText(i));
    m_general->Retranslate();
    m_network->Retranslate();
    m_live->Retranslate();
    m_device->Retranslate();
    m_midi->Retranslate();
    m_artNet->Retranslate();
    FitPageList();
    FitSize();
}

void COptionsDlg::FitPageList()
{
    // A name wraps between its words and never inside one: a Japanese or
    // Chinese name has no space and keeps to one line. The cells are as wide
    // as the widest word of any name, as the column's fixed width leaves
    // them at the least, and as high as the name of the most lines.
    const int around = 2 * m_list->spacing() + 2 * m_list->frameWidth();
    int cell = kListWidth - around;
    for (const QListWidgetItem* item : m_items)
        for (const QString& word : item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            cell = std::max(cell, CellWidthForText(m_list, m_list->font(), word));
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    option.font = m_list->font();
    option.decorationSize = m_list->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignCenter;
    option.features = QStyleOptionViewItem::WrapText;
    option.rect = QRect(0, 0, cell + 2 * m_list->spacing(), 1);   // the grid's width, where the names wrap
    int tallest = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        const QModelIndex index = m_list->model()->index(row, 0);
        tallest = std::max(tallest, m_list->itemDelegate()->sizeHint(option, index).height());
    }
    m_list->setGridSize(QSize(cell, tallest) + 2 * QSize(m_list->spacing(), m_list->spacing()));
    m_list->setFixedWidth(cell + around);
}

void COptionsDlg::FitSize()
{
    // Each page whole: the dialog as much taller as its tallest page needs,
    // where the desktop has the room; beyond it the pages scroll down, never
    // sideways: the widest page's least width, beside the icons and a
    // vertical scroll bar where it scrolls, is the least the stack gets.
    InvalidateLayouts(this);
    const auto* scroll = static_cast<QScrollArea*>(m_stack->widget(0));
    // The dialog's own layout, where a low desktop has put it on a page that scrolls.
    const int around = m_stack->parentWidget()->layout()->minimumSize().height() - m_stack->minimumSizeHint().height()
                       + 2 * scroll->frameWidth();
    const std::initializer_list<QWidget*> pages{m_general, m_network, m_live, m_device, m_midi, m_artNet};
    int tallest = 0;
    for (const QWidget* p : pages)
        tallest = std::max({tallest, p->minimumHeight(), p->minimumSizeHint().height()});
    // The page names whole beside them, or scrolling down on a low desktop.
    const int names = m_list->count() * m_list->gridSize().height() + 2 * m_list->frameWidth();
    const int height = std::max(kHeight, std::min(around + std::max(tallest, names), DesktopSize(parentWidget()).height()));
    if (around + names > height)
        m_list->setFixedWidth(m_list->minimumWidth() + m_list->verticalScrollBar()->sizeHint().width());
    const int viewHeight = height - around;
    int page = 0;
    for (const QWidget* p : pages) {
        const QSize least = p->minimumSizeHint();
        const int bar = least.height() > viewHeight ? scroll->verticalScrollBar()->sizeHint().width() : 0;
        page = std::max(page, least.width() + bar);
    }
    m_stack->setMinimumWidth(page + 2 * scroll->frameWidth());
    SetFixedSizeForFonts(this, kWidth, height);
}
