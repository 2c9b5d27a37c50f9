/*
 * Builds and runs the preset panel's entries for one fixture's profile. CSelPresetsWnd makes the
 * entries in layout order: master dimmers, then per-beam dimmers, then every other preset channel.
 * Each CSelPresetWnd sends its fader moves to the document through ApplySelPreset while m_silent
 * is false. UpdateValue works the other way: it shows the computed levels with m_silent set, so
 * nothing it moves is written back. CDimmerPresetWnd sends its fader to SetDimmerLevel and scales
 * the levels it shows. The mode toggle re-sends the fader values when switched on, and clears the
 * choice and deactivates the channel when switched off.
 */
#include "SelPresetWnd.h"

#include "Channel.h"
#include "ChannelPictures.h"
#include "ChannelTypes.h"
#include "FittedText.h"
#include "Fixture.h"
#include "OVListItemDelegate.h"
#include "OVSlider.h"
#include "PresetModeCtrl.h"
#include "Profile.h"
#include "ProgramEditing.h"
#include "Project.h"
#include "Scene.h"
#include "SliderCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QColor kMasterBack(200, 200, 215);
const QColor kFrameGrey(160, 160, 160);
// The channels offered by preset: no pan, tilt, colour or fine half.
bool IsPresetChannel(const CChannel* c)
{
    // A null channel is never offered. The colour test takes every type whose value lies between
    // Red and White inclusive, so it relies on the enum's order.
    return c && !c->m_lsb && c->m_type != ChannelType::Pan && c->m_type != ChannelType::Tilt
           && !(c->m_type >= ChannelType::Red && c->m_type <= ChannelType::White);
}

} // namespace

// ------------------------------------------------------------ picture list

CSelPresetsList::CSelPresetsList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(24, 24));
    setResizeMode(QListView::Adjust);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    // The background is set in all three colour groups, so it stays the same when the window is
    // inactive or disabled.
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, kMasterBack);
    setPalette(palette);
    setItemDelegate(new COVListItemDelegate(true, this));
}

CSelPresetsList::~CSelPresetsList() = default;

// ------------------------------------------------------------ one entry

CSelPresetWnd::CSelPresetWnd(CChannel* channel, CProfile* profile, bool master, QWidget* parent)
    : QWidget(parent), m_master(master), m_channel(channel)
{
    // A channel without presets gets no picture list and m_list stays null, which is why every
    // later use of m_list checks it first.
    const bool hasPresets = channel && !channel->m_presets.empty();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    column->addWidget(m_nameLabel);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (hasPresets) {
        m_list = new CSelPresetsList(this);
        // Presets are added last first, so list row r shows preset count - r - 1. With 4 presets,
        // row 0 holds preset 3. ItemOfPreset and OnPresetChanged both rely on this mapping.
        for (int i = int(channel->m_presets.size()) - 1; i >= 0; --i) {
            const CPreset* preset = channel->m_presets[size_t(i)].get();
            auto* item = new QListWidgetItem(QIcon(PresetPixmap(profile, channel, preset)), QString(), m_list);
            item->setToolTip(preset->m_name);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        }
        connect(m_list, &QListWidget::itemClicked, this, &CSelPresetWnd::OnPresetChanged);
        row->addWidget(m_list);
    }
    // A coarse channel with a 16-bit partner gets a second fader, labelled LSB, that drives the
    // partner; the first fader is then labelled MSB.
    const bool sixteenBit = channel && channel->m_msb && channel->m_partner16;
    auto* faders = new QVBoxLayout;
    faders->setContentsMargins(0, 0, 0, 0);
    faders->setSpacing(0);
    m_fader = new CSliderCtrl(sixteenBit ? QStringLiteral("MSB") : QString(), this);
    faders->addWidget(m_fader, 1);
    connect(m_fader, &CSliderCtrl::valueChanged, this, &CSelPresetWnd::OnPresetValueChanged);
    if (sixteenBit) {
        m_fineFader = new CSliderCtrl(QStringLiteral("LSB"), this);
        faders->addWidget(m_fineFader, 1);
        connect(m_fineFader, &CSliderCtrl::valueChanged, this, &CSelPresetWnd::OnPresetMValueChanged);
    }
    // SetRange acts on the coarse fader only; the fine fader keeps the range CSliderCtrl gives it.
    SetRange(0, 255);
    row->addLayout(faders, 1);
    column->addLayout(row, 1);

    // Hidden until ShowModeCtrl(true) is called.
    m_modeCtrl = new CPresetModeCtrl(this);
    m_modeCtrl->hide();
    connect(m_modeCtrl, &CPresetModeCtrl::modeChanged, this, &CSelPresetWnd::OnActivModeChanged);
    column->addWidget(m_modeCtrl);
    // Wider where the faders grew for their levels; the name fits what is left.
    SetFixedWidthForLayout(this, hasPresets ? kWidthWithPresets : kWidthWithoutPresets);
    // The name gets the window's width less the 6 px margins on both sides and the label's frame
    // on both sides. For example, 113 wide with a 1 px frame leaves 113 - 12 - 2 = 99 px.
    SetFittedText(m_nameLabel, channel ? channel->m_name : QString(), width() - 12 - 2 * m_nameLabel->frameWidth());
}

CSelPresetWnd::~CSelPresetWnd() = default;

int CSelPresetWnd::PresetCount() const
{
    return m_channel ? int(m_channel->m_presets.size()) : 0;
}

QListWidgetItem* CSelPresetWnd::ItemOfPreset(int i) const
{
    // Null when there is no list or i lies outside 0..PresetCount()-1.
    if (!m_list || i < 0 || i >= PresetCount())
        return nullptr;
    return m_list->item(PresetCount() - i - 1);
}

void CSelPresetWnd::ShowModeCtrl(bool show)
{
    m_modeCtrl->setVisible(show);
}

void CSelPresetWnd::FocusFader()
{
    m_fader->Slider()->setFocus();
}

void CSelPresetWnd::SetRange(int start, int end)
{
    m_fader->SetRange(start, end);
}

void CSelPresetWnd::SetFaderValue(CSliderCtrl* fader, int v)
{
    // A null fader (no fine fader) is ignored, and an equal value is not set again.
    if (fader && fader->Value() != v)
        fader->SetValue(v);
}

// Sets no m_silent of its own; OnActivModeChanged and UpdateValue set it around their calls.
void CSelPresetWnd::ClearChoice()
{
    m_current = nullptr;
    if (m_list) {
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
    }
    SetRange(0, 255);
    SetFaderValue(m_fader, 0);
    SetFaderValue(m_fineFader, 0);
}

void CSelPresetWnd::OnPresetChanged(QListWidgetItem* item)
{
    if (!item || !m_list)
        return;
    // A second click on the chosen picture acts as a toggle: it drops the choice and resets the
    // faders.
    if (item == m_current) {
        ClearChoice();
        return;
    }
    m_current = item;
    // Turns the row back into a preset index. With 4 presets, a click on row 0 chooses preset 3.
    const int index = PresetCount() - m_list->row(item) - 1;
    if (index >= 0 && index < PresetCount())
        ChoosePreset(m_channel->m_presets[size_t(index)].get());
}

void CSelPresetWnd::ChoosePreset(const CPreset* preset)
{
    // The coarse fader moves to the preset's DMX span and its default; the fine fader goes to 127.
    SetRange(preset->m_dmxStart, preset->m_dmxEnd);
    SetFaderValue(m_fader, preset->m_dmxDefault);
    SetFaderValue(m_fineFader, 127);
}

void CSelPresetWnd::LightToggle()
{
    // A fader move while a program is being edited switches this entry's toggle on.
    if (IsEditingProgram(g_project))
        m_modeCtrl->SetState(CPresetModeCtrl::kOn);
}

void CSelPresetWnd::OnPresetValueChanged(int v)
{
    if (m_silent || !g_project)
        return;
    g_project->ApplySelPreset(m_channel, v);
    LightToggle();
}

void CSelPresetWnd::OnPresetMValueChanged(int v)
{
    if (m_silent || !g_project || !m_channel || !m_channel->m_partner16)
        return;
    // The fine fader writes to the partner channel, never to m_channel.
    g_project->ApplySelPreset(m_channel->m_partner16, v);
    LightToggle();
}

void CSelPresetWnd::OnActivModeChanged(bool on)
{
    if (!g_project || !m_channel)
        return;
    // When switched on, the current fader values are sent again so the channel takes them at once.
    if (on) {
        g_project->ApplySelPreset(m_channel, m_fader->Value());
        if (m_channel->m_partner16 && m_fineFader)
            g_project->ApplySelPreset(m_channel->m_partner16, m_fineFader->Value());
        return;
    }
    // The faders are reset silently so the reset itself writes nothing; only then is the channel
    // deactivated by its number.
    m_silent = true;
    ClearChoice();
    m_silent = false;
    g_project->DeactivateSelectionChannel(m_channel->m_number);
}

quint8 CSelPresetWnd::LevelOf(const CFixture* fixture, const CChannel* channel) const
{
    if (!g_project || !fixture || !channel)
        return 0;
    // The DMX slot is the fixture's base address plus the channel number. Any missing piece or
    // invalid slot gives 0, so 0 also stands for no level.
    const int at = fixture->m_address + channel->m_number;
    if (!g_project->IsValidChannel(fixture->m_universe, at))
        return 0;
    return g_project->m_computedLevels[size_t(fixture->m_universe)][size_t(at)];
}

void CSelPresetWnd::UpdateValue(CFixture* fixture)
{
    m_silent = true;
    const quint8 v = LevelOf(fixture, m_channel);
    // A level of 0 counts as no choice: the faders reset and the list scrolls to the bottom, where
    // the first preset sits.
    if (v != 0) {
        const CPreset* preset = m_channel ? m_channel->FindPreset(v) : nullptr;
        if (preset && m_list) {
            int index = 0;
            // Linear search for FindPreset's preset gives its index, and ItemOfPreset turns that
            // into its reversed row.
            while (index < PresetCount() && m_channel->m_presets[size_t(index)].get() != preset)
                ++index;
            m_current = ItemOfPreset(index);
            m_list->setCurrentItem(m_current);
            SetRange(preset->m_dmxStart, preset->m_dmxEnd);
        }
        // The coarse fader shows v even when no preset matched; its range is then whatever was
        // last set.
        SetFaderValue(m_fader, v);
        if (m_fineFader)
            SetFaderValue(m_fineFader, LevelOf(fixture, m_channel->m_partner16));
    } else {
        ClearChoice();
        if (m_list)
            m_list->scrollToBottom();
    }
    m_silent = false;
}

void CSelPresetWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only master entries get the filled background. The frame is drawn one pixel in so its right
    // and bottom edges show.
    if (m_master)
        p.fillRect(rect(), kMasterBack);
    p.setPen(kFrameGrey);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ------------------------------------------------------------ dimmer entry

CDimmerPresetWnd::CDimmerPresetWnd(CChannel* channel, const QList<CChannel*>& dimmers, bool master,
                                   QWidget* parent)
    : CSelPresetWnd(channel, nullptr, master, parent), m_dimmers(dimmers)
{
    // The first preset is the default; SetDimmer replaces it.
    if (channel && !channel->m_presets.empty())
        m_dimmerPreset = channel->m_presets.front().get();
}

CDimmerPresetWnd::~CDimmerPresetWnd() = default;

void CDimmerPresetWnd::SetDimmer(CChannel* channel, CPreset* preset)
{
    m_channel = channel;
    m_dimmerPreset = preset;
}

void CDimmerPresetWnd::ChoosePreset(const CPreset*)
{
    // The fader keeps 0..255: the document scales it into each dimmer's range.
    if (m_dimmerPreset)
        SetFaderValue(m_fader, m_dimmerPreset->m_dmxDefault);
}

void CDimmerPresetWnd::OnPresetValueChanged(int v)
{
    if (m_silent || !g_project)
        return;
    // One value goes to all dimmers of this kind, master or per-beam.
    g_project->SetDimmerLevel(v, m_master);
    LightToggle();
}

void CDimmerPresetWnd::OnPresetMValueChanged(int)
{
}

int CDimmerPresetWnd::DisplayLevel(int level, int start, int end)
{
    // For example, level 140 over 128..191 gives (140-128)*255/63 = 48 after integer division;
    // level 100 gives a negative value and shows as 0.
    if (start == end)
        return 255;
    // A level outside the range would wrap to a meaningless value: hold it
    // at the nearest end instead.
    return qBound(0, (level - start) * 255 / (end - start), 255);
}

void CDimmerPresetWnd::UpdateValue(CFixture* fixture)
{
    m_silent = true;
    const CChannel* read = m_channel;
    // The last dimmer that the fixture has active is read; when none is active, m_channel is read.
    for (const CChannel* dimmer : qAsConst(m_dimmers))
        if (fixture && dimmer && fixture->IsChannelActive(dimmer))
            read = dimmer;
    const int level = LevelOf(fixture, read);
    // Without a dimmer preset the range is 0..255, so the level shows unscaled.
    const int start = m_dimmerPreset ? m_dimmerPreset->m_dmxStart : 0;
    const int end = m_dimmerPreset ? m_dimmerPreset->m_dmxEnd : 255;
    SetFaderValue(m_fader, DisplayLevel(level, start, end));
    m_silent = false;
}

// ------------------------------------------------------------ the row

CSelPresetsWnd::CSelPresetsWnd(CFixture* fixture, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // No fixture or profile gives an empty row holding only the stretch.
    CProfile* profile = fixture ? fixture->m_profile : nullptr;
    if (profile) {
        m_mode = profile->m_currentMode;
        m_libraryPath = profile->m_libraryPath;
        AddDimmerEntries(profile, true);
        AddDimmerEntries(profile, false);
        // Dimmer-type channels are skipped here because AddDimmerEntries already covered them.
        for (CChannel* c : qAsConst(profile->m_otherChannels))
            if (IsPresetChannel(c) && c->m_type != ChannelType::Dimmer)
                m_entries << new CSelPresetWnd(c, profile, false, this);
    }
    for (CSelPresetWnd* entry : qAsConst(m_entries))
        row->addWidget(entry);
    row->addStretch();
}

CSelPresetsWnd::~CSelPresetsWnd() = default;

void CSelPresetsWnd::AddDimmerEntries(CProfile* profile, bool master)
{
    const CDimmers& dimmers = profile->GetDimmers(master);
    const int n = dimmers.Count();
    if (n == 0)
        return;
    // With three dimmers whose preset ranges all match, one shared entry is made; if any range
    // differs, each dimmer gets a plain entry. A single dimmer always gets a plain entry.
    bool sameRanges = true;
    bool sameDimmerPreset = true;
    for (int i = 1; i < n; ++i) {
        sameRanges = sameRanges && dimmers.m_channels[i]->SamePresetRanges(*dimmers.m_channels[0]);
        const CPreset* a = dimmers.m_presets[0];
        const CPreset* b = dimmers.m_presets[i];
        sameDimmerPreset = sameDimmerPreset && a && b && a->m_dmxStart == b->m_dmxStart && a->m_dmxEnd == b->m_dmxEnd;
    }
    if (n <= 1 || !sameRanges) {
        for (CChannel* c : dimmers.m_channels)
            m_entries << new CSelPresetWnd(c, profile, master, this);
        return;
    }
    CChannel* base = dimmers.m_channels[0];
    // When the dimmers' own dimmer presets differ in start or end, the shared entry shows a
    // made-up "Dimmer" channel with one 0..255 preset. That channel is made once and reused by
    // both the master and the per-beam call.
    if (!sameDimmerPreset) {
        if (!m_dimmerChannel) {
            m_dimmerChannel = std::make_unique<CChannel>();
            m_dimmerChannel->m_type = ChannelType::Dimmer;
            m_dimmerChannel->m_name = QStringLiteral("Dimmer");
            m_dimmerChannel->AddDimmerPreset(0, 255, true);
        }
        base = m_dimmerChannel.get();
    }
    auto* entry = new CDimmerPresetWnd(base, dimmers.m_channels, master, this);
    // After this, Channel() and DimmerPreset() point at the first real dimmer even when the entry
    // shows the made-up channel. UpdateModes and FocusType therefore test the real dimmer.
    entry->SetDimmer(dimmers.m_channels[0], dimmers.m_presets[0]);
    m_entries << entry;
}

void CSelPresetsWnd::UpdateValues(CFixture* fixture)
{
    for (CSelPresetWnd* entry : qAsConst(m_entries))
        entry->UpdateValue(fixture);
}

void CSelPresetsWnd::UpdateModes()
{
    // Without a current item or a selection, every toggle shows off.
    const CScene* item = g_project ? g_project->m_currentItem : nullptr;
    const QList<CFixture*> selection = g_project ? g_project->m_selectedFixtures : QList<CFixture*>();
    for (CSelPresetWnd* entry : qAsConst(m_entries)) {
        int state = CPresetModeCtrl::kOff;
        const CChannel* c = entry->Channel();
        if (item && c && !selection.isEmpty()) {
            bool first = true;
            bool firstOn = false;
            // The first fixture sets on or off; the first one that disagrees makes the state
            // mixed. For fixtures that are on, off, on, the loop stops at the second with kMixed.
            for (const CFixture* f : selection) {
                const bool on = item->IsActivated(f->m_universe, f->m_address + c->m_number);
                if (first) {
                    firstOn = on;
                    state = on ? CPresetModeCtrl::kOn : CPresetModeCtrl::kOff;
                    first = false;
                } else if (on != firstOn) {
                    state = CPresetModeCtrl::kMixed;
                    break;
                }
            }
        }
        entry->ModeCtrl()->SetState(state);
    }
}

void CSelPresetsWnd::ShowModeCtrls()
{
    for (CSelPresetWnd* entry : qAsConst(m_entries))
        entry->ShowModeCtrl(true);
}

void CSelPresetsWnd::HideModeCtrls()
{
    for (CSelPresetWnd* entry : qAsConst(m_entries))
        entry->ShowModeCtrl(false);
}

void CSelPresetsWnd::FocusType(int channelType)
{
    // Only the first entry of that channel type takes the focus.
    for (CSelPresetWnd* entry : qAsConst(m_entries))
        if (entry->Channel() && entry->Channel()->m_type == channelType) {
            entry->FocusFader();
            return;
        }
}
