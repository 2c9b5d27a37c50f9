/*
 * Builds 512 faders once and rebinds them to the fixtures patched in the shown universe. Each
 * fixture's channels get their channel, profile, short name and an alternating colour pair. 16-bit
 * partners are linked, and colour groups give each member its companions and the red, green, blue
 * and white fader indices of its preset strip. The tab page keeps a flat snapshot of the patch it
 * last bound and rebinds in Refresh only when that snapshot differs. After that it copies the
 * computed levels and, on the programs tab, the activation toggles.
 */
#include "ChannelsWnd.h"

#include "Channel.h"
#include "DmxSliderCtrl.h"
#include "Fixture.h"
#include "OVScrollArea.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"

#include <QHBoxLayout>
#include <QScrollBar>

const QColor CDmxChannelsWnd::kPairALight(246, 226, 255);
const QColor CDmxChannelsWnd::kPairADark(186, 166, 225);
const QColor CDmxChannelsWnd::kPairBLight(204, 231, 240);
const QColor CDmxChannelsWnd::kPairBDark(154, 191, 180);

CDmxChannelsWnd::CDmxChannelsWnd(int universe, QWidget* parent) : QWidget(parent), m_universe(universe)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < kFaders; ++i) {
        // Fader i is built for channel i; later only its universe and binding change.
        m_faders[size_t(i)] = new CDmxSliderCtrl(universe, short(i), this);
        row->addWidget(m_faders[size_t(i)]);
    }
    row->addStretch();
}

CDmxChannelsWnd::~CDmxChannelsWnd() = default;

void CDmxChannelsWnd::SetUniverse(int universe)
{
    // Only the stored universe changes here; the faders keep their old fixture binding until
    // UpdateFixtures runs, which OnUniverseChanged calls next.
    m_universe = universe;
    for (CDmxSliderCtrl* f : m_faders) {
        f->m_universe = universe;
        f->PresetCtrl()->m_universe = universe;
    }
}

void CDmxChannelsWnd::UpdateFixtures()
{
    // Everything is cleared first, so channels no fixture covers end up unbound, unnamed, at zero
    // and in the unbound colours.
    for (CDmxSliderCtrl* f : m_faders) {
        f->Unbind();
        f->SetName(QString());
        f->SetColors(CDmxSliderCtrl::kUnboundLight, CDmxSliderCtrl::kUnboundDark);
        f->SetValueSilently(0);
    }
    if (g_project) {
        bool pairA = true;
        int shown = 0;
        for (CFixture* fixture : qAsConst(g_project->m_patch)) {
            CProfile* profile = fixture->m_profile;
            if (!profile || fixture->m_universe != m_universe)
                continue;
            const int start = fixture->m_address;
            const int count = profile->GetChannelCount();
            // A fixture is shown only if all its channels fit in 0..511. For example, start 510
            // with 4 channels reaches 514 > 512 and is skipped whole. A skipped fixture does not
            // advance the colour alternation.
            if (start < 0 || start + count > kFaders)
                continue;
            const QColor& light = pairA ? kPairALight : kPairBLight;
            const QColor& dark = pairA ? kPairADark : kPairBDark;
            for (int c = 0; c < count; ++c) {
                CChannel* channel = profile->GetChannel(c);
                CDmxSliderCtrl* f = m_faders[size_t(start + c)];
                f->m_fixture = fixture;
                f->m_profileChannel = channel;
                f->PresetCtrl()->m_channel = channel;
                f->PresetCtrl()->m_profile = profile;
                // Names are cut to six characters; a null channel leaves the name empty but still
                // binds fixture and profile.
                f->SetName(channel ? channel->m_name.left(6) : QString());
                f->SetColors(light, dark);
            }
            for (int c = 0; c < count; ++c) {
                const CChannel* channel = profile->GetChannel(c);
                // Only channels marked MSB or LSB with a partner link are paired. The partner's
                // number counts from the fixture's start, and a partner outside the fixture is
                // ignored. Both faders point at each other.
                if (!channel || !(channel->m_msb || channel->m_lsb) || !channel->m_partner16)
                    continue;
                const int other = start + channel->m_partner16->m_number;
                if (other < start || other >= start + count)
                    continue;
                m_faders[size_t(start + c)]->m_partner = m_faders[size_t(other)];
                m_faders[size_t(other)]->m_partner = m_faders[size_t(start + c)];
            }
            const CColorGroups& groups = profile->GetColorGroups(false);
            for (int g = 0; g < groups.Count(); ++g) {
                // value(g) gives null past the end of the white list, which makes the group three
                // members; groups missing red, green or blue are skipped.
                const CChannel* members[4] = {groups.m_red[g], groups.m_green[g], groups.m_blue[g],
                                              groups.m_white.value(g)};
                if (!members[0] || !members[1] || !members[2])
                    continue;
                const int n = members[3] ? 4 : 3;
                int index[4] = {-1, -1, -1, -1};
                for (int k = 0; k < n; ++k)
                    index[k] = start + members[k]->m_number;
                for (int k = 0; k < n; ++k) {
                    // Each member gets the other members as companions, in red, green, blue, white
                    // order, skipping itself. Its partner is cleared, so a colour group overrides
                    // a pair set above. Example: start 10 with members 2, 3, 4 gives indices 12,
                    // 13, 14, -1, and fader 13 gets companions 12 and 14.
                    CDmxSliderCtrl* f = m_faders[size_t(index[k])];
                    int slot = 0;
                    for (int j = 0; j < n; ++j)
                        if (j != k)
                            f->m_companions[slot++] = m_faders[size_t(index[j])];
                    f->m_partner = nullptr;
                    CDmxPresetCtrl* strip = f->PresetCtrl();
                    strip->m_redIndex = index[0];
                    strip->m_greenIndex = index[1];
                    strip->m_blueIndex = index[2];
                    strip->m_whiteIndex = index[3];
                    strip->m_subtractive = profile->m_subtractive;
                }
            }
            // A colour dimmer's strip gets its own fader index as the red index.
            for (const CChannel* dimmer : qAsConst(profile->m_colorDimmers))
                if (dimmer)
                    m_faders[size_t(start + dimmer->m_number)]->PresetCtrl()->m_redIndex = start + dimmer->m_number;
            ++shown;
            // Alternation counts shown fixtures: after the first, shown is 1, giving pair B; after
            // the second, shown is 2, giving A again.
            pairA = shown % 2 == 0;
        }
    }
    // This does nothing unless the toggles are shown.
    UpdateModes();
    update();
}

void CDmxChannelsWnd::UpdateValues()
{
    // The channel-0 check guards the universe index before the computed levels are read; otherwise
    // the faders keep their values.
    if (!g_project || !g_project->IsValidChannel(m_universe, 0))
        return;
    const UniverseBuffer& levels = g_project->m_computedLevels[size_t(m_universe)];
    for (int i = 0; i < kFaders; ++i)
        m_faders[size_t(i)]->SetValueSilently(levels[size_t(i)]);
}

void CDmxChannelsWnd::UpdateModes()
{
    if (!m_modesShown)
        return;
    const CScene* item = g_project ? g_project->m_currentItem : nullptr;
    for (int i = 0; i < kFaders; ++i)
        m_faders[size_t(i)]->SetMode(item && item->IsActivated(m_universe, i));
}

void CDmxChannelsWnd::ShowModeCtrls()
{
    m_modesShown = true;
    for (CDmxSliderCtrl* f : m_faders)
        f->ShowModeCtrl(true);
}

void CDmxChannelsWnd::HideModeCtrls()
{
    m_modesShown = false;
    for (CDmxSliderCtrl* f : m_faders)
        f->ShowModeCtrl(false);
}

// ------------------------------------------------------------ the tab page

CChannelsWnd::CChannelsWnd(QWidget* parent) : CListPanel(parent)
{
    setObjectName(QStringLiteral("channelsWnd"));
    setMinimumHeight(kMinimumHeight);
    setAutoFillBackground(true);
    m_scrollArea = new COVScrollArea(this);
    m_strip = new CDmxChannelsWnd(0, m_scrollArea);
    m_scrollArea->setWidget(m_strip);
    m_scrollArea->setWidgetResizable(true);
    // The universe count comes from the document, or the default count when none is loaded.
    m_selector = new CSelUnivScrollArea(g_project ? g_project->m_universeCount : kDefaultUniverseCount, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_scrollArea, 1);
    row->addWidget(m_selector, 0);
    connect(m_selector->Selector(), &CSelUniverseCtrl::universeChanged, this, &CChannelsWnd::OnUniverseChanged);
}

CChannelsWnd::~CChannelsWnd() = default;

void CChannelsWnd::SetProgramMode(bool program)
{
    if (program) {
        // The toggles are shown first because UpdateModes returns early while they are hidden.
        m_strip->ShowModeCtrls();
        m_strip->UpdateModes();
    } else {
        m_strip->HideModeCtrls();
    }
}

int CChannelsWnd::GetScrollPos() const
{
    const QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    return bar ? bar->value() : 0;
}

void CChannelsWnd::SetScrollPos(int pos)
{
    if (QScrollBar* bar = m_scrollArea->horizontalScrollBar())
        bar->setValue(pos);
}

void CChannelsWnd::OnUniverseChanged(int universe)
{
    // The order matters: store the universe, rebind, show the levels, then record the patch so the
    // next Refresh does not rebind again.
    m_strip->SetUniverse(universe);
    m_strip->UpdateFixtures();
    m_strip->UpdateValues();
    PatchChanged();   // takes the bound patch as seen
}

bool CChannelsWnd::PatchChanged()
{
    // Five entries per fixture: its pointer, profile pointer, universe, address and channel count.
    // Comparing these flat lists catches added, removed, reordered or re-addressed fixtures.
    m_patchScratch.clear();
    if (g_project)
        for (const CFixture* f : qAsConst(g_project->m_patch)) {
            m_patchScratch.push_back(quintptr(f));
            m_patchScratch.push_back(quintptr(f->m_profile));
            m_patchScratch.push_back(quintptr(f->m_universe));
            m_patchScratch.push_back(quintptr(f->m_address));
            m_patchScratch.push_back(quintptr(f->m_profile ? f->m_profile->GetChannelCount() : 0));
        }
    if (m_patchScratch == m_boundPatch)
        return false;
    // Swapping makes the new snapshot the bound one and hands the old buffer to the scratch, so
    // both buffers' capacity is reused.
    m_boundPatch.swap(m_patchScratch);
    return true;
}

void CChannelsWnd::Refresh()
{
    if (PatchChanged())
        m_strip->UpdateFixtures();
    m_strip->UpdateValues();
    m_strip->UpdateModes();
}
