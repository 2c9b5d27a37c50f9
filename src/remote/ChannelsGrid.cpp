/*
 * Draws and edits a page of 32 channel cells, 8 columns by 4 rows, from per-universe copies of
 * every channel's level and on flag. SetChannel and SetUniverse fill those copies from received
 * messages. A press either pages, changes the universe or opens the CChannelSlider pop-up on a
 * cell. The pop-up's OK or Off then writes the slider's value and the flag back for that channel.
 * Channels are 1-based on screen and in the pop-up, 0-based in the arrays, and presses and paints
 * use the cells laid out in resizeEvent.
 */
#include "ChannelsGrid.h"

#include "ChannelSlider.h"
#include "RemoteUi.h"
#include "SliderCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace nimbra {

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr int kCellsTop = 53;
constexpr int kPopupWidth = 100;
constexpr int kPopupHeight = 400;

// Indexed by Button: Less for kUniverseDown, Plus for kUniverseUp, Left and Right for paging,
// UnivBox for the universe box.
const char* const kButtonPictures[5] = {"Less", "Plus", "Left", "Right", "UnivBox"};

QFont BoldFont(int size)
{
    QFont font(QStringLiteral("Arial"), size);
    font.setBold(true);
    return font;
}

} // namespace

ChannelsGrid::ChannelsGrid(QWidget* parent)
    : QWidget(parent)
    , m_popup(new CChannelSlider(this))
{
    m_popup->hide();
    connect(m_popup, &CChannelSlider::ok, this, &ChannelsGrid::OnSliderOk);
    connect(m_popup, &CChannelSlider::off, this, &ChannelsGrid::OnSliderOff);
}

QRect ChannelsGrid::ButtonRect(int button) const
{
    const int b = width() - 1;
    // This offset centres the universe group: with width 400, b is 399 and e is 130, so the down
    // button spans x 140 to 171 and the box 172 to 227.
    const int e = (b - 139) / 2;
    switch (button) {
    case kUniverseDown: return QRect(QPoint(e + 10, 10), QPoint(e + 41, 41));
    case kUniverseUp: return QRect(QPoint(b - e - 42, 10), QPoint(b - e - 11, 41));
    case kPageBack: return QRect(QPoint(10, 10), QPoint(41, 41));
    case kPageForward: return QRect(QPoint(b - 42, 10), QPoint(b - 11, 41));
    default: return QRect(QPoint(e + 42, 10), QPoint(e + 97, 41));
    }
}

void ChannelsGrid::SetChannel(int channel, int universe, int level, bool on)
{
    // The unsigned cast rejects negatives in the same test, since universe -1 becomes a huge
    // value.
    if (unsigned(universe) >= unsigned(kUniverses) || unsigned(channel) >= unsigned(kChannels))
        return;
    m_levels[size_t(universe)][size_t(channel)] = quint8(ClampLevel(level));
    m_on[size_t(universe)][size_t(channel)] = on ? 1 : 0;
    update();
}

void ChannelsGrid::SetUniverse(int universe, const quint8* levels, const quint8* on)
{
    if (unsigned(universe) >= unsigned(kUniverses))
        return;
    // levels and on must each hold kChannels entries; on flags are stored as 0 or 1 whatever
    // nonzero value arrives.
    std::memcpy(m_levels[size_t(universe)].data(), levels, kChannels);
    for (int c = 0; c < kChannels; ++c)
        m_on[size_t(universe)][size_t(c)] = on[c] ? 1 : 0;
    update();
}

void ChannelsGrid::Store(bool on)
{
    // The pop-up's channel is 1-based, so channel 1 is index 0; the level stored is the slider's
    // own value, not the one carried by the ok signal.
    const size_t channel = size_t(m_popup->channel - 1);
    m_on[size_t(m_universe)][channel] = on ? 1 : 0;
    m_levels[size_t(m_universe)][channel] = quint8(m_popup->Slider()->Value());
    m_popup->hide();
    update();
}

void ChannelsGrid::OnSliderOk(int)
{
    Store(true);
}

void ChannelsGrid::OnSliderOff()
{
    Store(false);
}

void ChannelsGrid::mousePressEvent(QMouseEvent* event)
{
    // Sent for every press, even one ignored because the pop-up is open.
    emit mousePressed();
    if (m_popup->isVisible())
        return;
    const QPoint pos = RoundedPos(event->localPos());
    // This is 481, the first channel of the last page: going back from 1 wraps there, going
    // forward from 481 wraps to 1, and every step is 32 channels.
    const int lastPage = kChannels - kCells + 1;
    if (ButtonRect(kPageBack).contains(pos)) {
        m_firstChannel = m_firstChannel == 1 ? lastPage : m_firstChannel - kCells;
    } else if (ButtonRect(kPageForward).contains(pos)) {
        m_firstChannel = m_firstChannel == lastPage ? 1 : m_firstChannel + kCells;
    } else if (ButtonRect(kUniverseDown).contains(pos)) {
        // Adding kUniverses before the modulo keeps universe 0 from going negative: (0 + 31) % 32
        // is 31.
        m_universe = (m_universe + kUniverses - 1) % kUniverses;
    } else if (ButtonRect(kUniverseUp).contains(pos)) {
        m_universe = (m_universe + 1) % kUniverses;
    } else {
        for (int i = 0; i < kCells; ++i) {
            if (!m_cells[size_t(i)].contains(pos))
                continue;
            m_popup->channel = m_firstChannel + i;
            const int level = m_levels[size_t(m_universe)][size_t(m_popup->channel - 1)];
            // Set only when it differs, so a slider already at the stored level is left as it is.
            if (m_popup->Slider()->Value() != level)
                m_popup->Slider()->SetValue(level);
            m_popup->setGeometry(QRect(QPoint(width() / 2 - kPopupWidth / 2, height() / 2 - kPopupHeight / 2),
                                       QSize(kPopupWidth, kPopupHeight)));
            m_popup->show();
            m_popup->raise();
            m_popup->update();
            // Returns without update, as the grid itself has not changed.
            return;
        }
        // A press on no cell and no button changes nothing.
        return;
    }
    update();
}

void ChannelsGrid::resizeEvent(QResizeEvent*)
{
    const int cw = width() / kColumns;
    // The button row's 51 pixels sit above the cells: a 400 by 452 widget gives cells 50 wide and
    // 100 high, the first row starting at y 53.
    const int rh = (height() - 1 - 51) / kRows;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            m_cells[size_t(r * kColumns + c)] = QRect(1 + c * cw, kCellsTop + r * rh, cw, rh);
    }
}

void ChannelsGrid::paintEvent(QPaintEvent*)
{
    // Loaded once on the first paint, in the order of kButtonPictures, which the Button values
    // index.
    static const auto pictures = [] {
        std::array<QImage, 5> images;
        for (int i = 0; i < 5; ++i)
            images[size_t(i)] = Picture(QLatin1String(kButtonPictures[i]));
        return images;
    }();
    QPainter p(this);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int button : {kPageBack, kUniverseDown, kUniverseBox, kUniverseUp, kPageForward})
        p.drawImage(ButtonRect(button).topLeft(), pictures[size_t(button)]);

    const QRect box = ButtonRect(kUniverseBox);
    p.setFont(BoldFont(10));
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(box.left() + 20, box.top()), box.bottomRight()), Qt::AlignCenter,
               QString::number(m_universe + 1));

    const QFont levelFont = BoldFont(16);
    const QFont numberFont = BoldFont(12);
    for (int i = 0; i < kCells; ++i) {
        const QRect& cell = m_cells[size_t(i)];
        const int n = m_firstChannel + i;
        const int level = m_levels[size_t(m_universe)][size_t(n - 1)];
        const bool on = m_on[size_t(m_universe)][size_t(n - 1)] != 0;
        p.setPen(QColor(160, 160, 160));
        p.drawRect(cell);
        const QRect textRect(cell.topLeft(), QPoint(cell.right() - 6, cell.bottom() - 4));
        if (on) {
            // The bar's height follows the level: level 0 puts the top two pixels below the cell,
            // so nothing is filled, and kMaxLevel fills from one pixel under the cell's top edge.
            const int top = cell.bottom() - level * cell.height() / kMaxLevel + 2;
            if (top <= cell.bottom())
                p.fillRect(QRect(QPoint(cell.left() + 1, top), cell.bottomRight()), QColor(100, 160, 255));
        }
        p.setFont(levelFont);
        p.setPen(QColor(80, 80, 80));
        // A released channel shows Off and no bar, though its last level stays stored.
        p.drawText(textRect, Qt::AlignRight | Qt::AlignBottom, on ? QString::number(level) : QStringLiteral("Off"));
        p.setFont(numberFont);
        p.setPen(QColor(255, 0, 0));
        p.drawText(QRect(QPoint(cell.left() + 6, cell.top() + 6), cell.bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("#%1").arg(n));
    }
}

} // namespace nimbra
