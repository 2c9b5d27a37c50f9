/*
 * Builds and refreshes a horizontal row of editing controls for the fixture selection: colour,
 * pan/tilt and dimmer controls, each in a plain and a master variant, or a cached panel of a
 * profile's preset channels. CPresetsWnd copies the document's presets state into a CPresetsFlags
 * snapshot in UpdatePresets. When the flags, library path or mode differ from the last snapshot,
 * it clears the row and has CDmxPresetsWnd rebuild it; otherwise it keeps the controls and only
 * refreshes their values and, in program mode, their activation toggles. Values come from the
 * document's computed levels of the first selected fixture, and edits made in the controls go back
 * to the document through the On... slots. Preset-channel panels stay in a cache across rebuilds
 * and are deleted only by DeleteCache.
 */
#include "PresetsWnd.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "ColorCircleCtrl.h"
#include "ColorPresetCtrl.h"
#include "Fixture.h"
#include "OVScrollArea.h"
#include "PanTiltWnd.h"
#include "PresetModeCtrl.h"
#include "Profile.h"
#include "Project.h"
#include "SelPresetWnd.h"
#include "SliderCtrl.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace CT = ChannelType;

namespace {
// Indices into m_shown, one per plain and master control. Rebuild marks the controls it created,
// and UpdateValues writes levels only into those.
enum Shown { kShowColor, kShowMasterColor, kShowPanTilt, kShowMasterPanTilt, kShowDimmer, kShowMasterDimmer };

// Builds a channel that the window owns and gives to a dimmer control as its own fader channel:
// type Dimmer, with a single dimmer preset spanning 0 to 255.
std::unique_ptr<CChannel> MakeDimmerChannel(const char* name)
{
    auto channel = std::make_unique<CChannel>();
    channel->m_name = QString::fromLatin1(name);
    channel->m_type = CT::Dimmer;
    channel->AddDimmerPreset(0, 255, true);
    return channel;
}

// Reads a channel's current output from the document's computed levels, indexed by universe and
// then by the fixture's start address plus the channel number; for example, address 10 and channel
// number 3 read slot 13 of the fixture's universe. Null arguments, no document or an index past
// the computed table all give 0 instead of reading out of range.
quint8 Level(const CFixture* fixture, const CChannel* channel)
{
    if (!g_project || !fixture || !channel)
        return 0;
    const size_t universe = size_t(fixture->m_universe);
    const size_t at = size_t(fixture->m_address + channel->m_number);
    if (universe >= g_project->m_computedLevels.size() || at >= g_project->m_computedLevels[universe].size())
        return 0;
    return g_project->m_computedLevels[universe][at];
}

// The fixture whose levels the controls show: the first of the selection, or null when nothing is
// selected.
CFixture* FirstSelected()
{
    return (g_project && !g_project->m_selectedFixtures.isEmpty()) ? g_project->m_selectedFixtures.first() : nullptr;
}

// True while the document plays an entry; FocusByKey does nothing then.
bool IsPlaying() { return g_project && g_project->m_playingEntry; }
}

// Equal only when all flags, both pointers and the kept library path and mode match.
bool CPresetsFlags::operator==(const CPresetsFlags& other) const
{
    return std::equal(std::begin(m_flags), std::end(m_flags), std::begin(other.m_flags))
           && m_fixture == other.m_fixture && m_profile == other.m_profile && m_libraryPath == other.m_libraryPath
           && m_mode == other.m_mode;
}

// kSubtractive, kWhite and kFine only shape controls, so they do not count here on their own.
bool CPresetsFlags::HasControls() const
{
    return m_flags[kColor] || m_flags[kMasterColor] || m_flags[kPanTilt] || m_flags[kMasterPanTilt]
           || m_flags[kPresetChannels] || m_flags[kDimmer] || m_flags[kMasterDimmer];
}

// --- the row of controls ---

CDmxPresetsWnd::CDmxPresetsWnd(QWidget* parent)
    : QWidget(parent),
      m_dimmerChannel(MakeDimmerChannel("Dimmer")),
      m_masterDimmerChannel(MakeDimmerChannel("Master Dim."))
{
    // Controls are inserted at index 0, in front of the trailing stretch, so each new one appears
    // at the left and the stretch keeps the row packed to the left.
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch();
}

CDmxPresetsWnd::~CDmxPresetsWnd() = default;

// Items without a widget, such as the stretch, are skipped.
QList<QWidget*> CDmxPresetsWnd::RowWidgets() const
{
    QList<QWidget*> widgets;
    for (int i = 0; i < m_row->count(); ++i)
        if (QWidget* w = m_row->itemAt(i)->widget())
            widgets << w;
    return widgets;
}

// m_current indexes m_cache; -1 means no panel is in the row.
CSelPresetsWnd* CDmxPresetsWnd::CurrentPresets() const
{
    return m_current >= 0 ? m_cache.value(m_current) : nullptr;
}

void CDmxPresetsWnd::Insert(int at, QWidget* control)
{
    m_row->insertWidget(at, control);
    // Shown now, not a pass of the event loop later as the layout would:
    // the row and its scroll area make room before the next paint, so a
    // control is never painted squeezed.
    control->show();
}

// Removes the control from the row, deletes it and nulls the caller's pointer; a null control is
// ignored.
void CDmxPresetsWnd::TakeOut(QWidget*& control)
{
    if (!control)
        return;
    m_row->removeWidget(control);
    delete control;
    control = nullptr;
}

// Empties the row back to just the stretch and resets m_shown. The preset panel is only detached
// and hidden, not deleted, so a later Rebuild for the same profile and mode can reuse it from the
// cache.
void CDmxPresetsWnd::Clear()
{
    std::fill(std::begin(m_shown), std::end(m_shown), false);
    QWidget* controls[] = {m_color, m_masterColor, m_panTilt, m_masterPanTilt, m_dimmer, m_masterDimmer};
    for (QWidget*& control : controls)
        TakeOut(control);
    // TakeOut nulled the entries of the local array, not the members, so the members are nulled
    // here; otherwise they would point at deleted widgets.
    m_color = m_masterColor = nullptr;
    m_panTilt = m_masterPanTilt = nullptr;
    m_dimmer = m_masterDimmer = nullptr;
    if (CSelPresetsWnd* current = CurrentPresets()) {
        m_row->removeWidget(current);
        current->hide();
    }
    m_current = -1;
}

// Clears first, so the current panel is out of the layout before the cached panels are deleted.
// Both lists are emptied together so their indices stay aligned.
void CDmxPresetsWnd::DeleteCache()
{
    Clear();
    qDeleteAll(m_cache);
    m_cache.clear();
    m_cacheProfiles.clear();
}

// kPresetChannels chooses between the preset panel and the plain and master dimmers. Each step
// inserts at index 0, so the final row reads left to right: master colour, colour, master
// pan/tilt, pan/tilt, then master dimmer and dimmer or the preset panel, then the stretch.
void CDmxPresetsWnd::Rebuild(const CPresetsFlags& state)
{
    if (!state.m_flags[CPresetsFlags::kPresetChannels]) {
        AddDimmers(state);
    } else {
        const CProfile* profile = state.m_profile;
        // Looks for a cached panel built for the same library path and mode; the loop ends as soon
        // as one is chosen.
        for (int i = 0; i < m_cache.size() && m_current < 0; ++i) {
            if (!profile || m_cache[i]->LibraryPath() != profile->m_libraryPath
                || m_cache[i]->ModeIndex() != profile->m_currentMode)
                continue;
            // A panel of a profile the document no longer holds points at its
            // freed channels: build it again.
            if (!g_project || !g_project->m_profiles.contains(const_cast<CProfile*>(m_cacheProfiles[i]))) {
                // takeAt and removeAt keep m_cache and m_cacheProfiles aligned. The loop stops
                // with m_current still -1, so a fresh panel is built below.
                delete m_cache.takeAt(i);
                m_cacheProfiles.removeAt(i);
                break;
            }
            m_current = i;
        }
        // Without a usable cached panel, one is built for the first fixture and appended to both
        // lists; with no fixture, the row gets no panel. The new panel is given the current toggle
        // visibility here, because SetModeCtrlsVisible only reaches panels that already exist.
        if (m_current < 0 && state.m_fixture) {
            auto* panel = new CSelPresetsWnd(const_cast<CFixture*>(state.m_fixture), this);
            if (m_modeCtrlsVisible)
                panel->ShowModeCtrls();
            else
                panel->HideModeCtrls();
            m_cache << panel;
            m_cacheProfiles << state.m_fixture->m_profile;
            m_current = m_cache.size() - 1;
        }
        if (CSelPresetsWnd* current = CurrentPresets())
            Insert(0, current);
    }
    AddPanTilts(state);
    AddColors(state);
}

// Adds the plain dimmer, then the master dimmer, each only when its flag is set, the profile has
// such dimmers and the control is not already there. The control starts on the group's first
// channel with its first preset, or with a default-constructed preset when the list is empty.
void CDmxPresetsWnd::AddDimmers(const CPresetsFlags& state)
{
    const CProfile* profile = state.m_profile;
    if (!profile)
        return;
    auto add = [&](bool master, CDimmerPresetWnd*& control) {
        const int flag = master ? CPresetsFlags::kMasterDimmer : CPresetsFlags::kDimmer;
        const CDimmers& dimmers = profile->GetDimmers(master);
        if (!state.m_flags[flag] || control || dimmers.Count() == 0)
            return;
        CChannel* own = master ? m_masterDimmerChannel.get() : m_dimmerChannel.get();
        control = new CDimmerPresetWnd(own, dimmers.m_channels, master, this);
        control->SetDimmer(dimmers.m_channels.first(), dimmers.m_presets.value(0));
        control->ShowModeCtrl(m_modeCtrlsVisible);
        Insert(0, control);
        m_shown[master ? kShowMasterDimmer : kShowDimmer] = true;
    };
    add(false, m_dimmer);
    add(true, m_masterDimmer);
}

// Connects the plain or master control to the matching pair of slots, so position and mode changes
// reach the document as plain or master edits.
CPanTiltWnd* CDmxPresetsWnd::MakePanTilt(bool fine, bool master)
{
    auto* control = new CPanTiltWnd(fine, master, nullptr, this);
    if (m_modeCtrlsVisible)
        control->ShowModeCtrls();
    connect(control, &CPanTiltWnd::posChanged, this,
            master ? &CDmxPresetsWnd::OnMasterPanTiltChanged : &CDmxPresetsWnd::OnPanTiltChanged);
    connect(control, &CPanTiltWnd::modeChanged, this,
            master ? &CDmxPresetsWnd::OnMasterPanTiltModeChanged : &CDmxPresetsWnd::OnPanTiltModeChanged);
    return control;
}

// The fine setting is fixed when the control is built. A change of kFine changes the flags, which
// makes UpdatePresets clear and rebuild the row.
void CDmxPresetsWnd::AddPanTilts(const CPresetsFlags& state)
{
    const bool fine = state.m_flags[CPresetsFlags::kFine];
    if (state.m_flags[CPresetsFlags::kPanTilt] && !m_panTilt) {
        m_panTilt = MakePanTilt(fine, false);
        Insert(0, m_panTilt);
        m_shown[kShowPanTilt] = true;
    }
    if (state.m_flags[CPresetsFlags::kMasterPanTilt] && !m_masterPanTilt) {
        m_masterPanTilt = MakePanTilt(fine, true);
        Insert(0, m_masterPanTilt);
        m_shown[kShowMasterPanTilt] = true;
    }
}

// Each of the four component toggles that exists follows the current toggle visibility.
CColorPresetCtrl* CDmxPresetsWnd::MakeColor(bool subtractive, bool white, bool master)
{
    auto* control = new CColorPresetCtrl(true, subtractive, white, master, this);
    for (int c = 0; c < 4; ++c)
        if (CPresetModeCtrl* toggle = control->Toggle(c))
            toggle->setVisible(m_modeCtrlsVisible);
    connect(control, &CColorPresetCtrl::colorChanged, this,
            master ? &CDmxPresetsWnd::OnMasterColorChanged : &CDmxPresetsWnd::OnColorChanged);
    connect(control, &CColorPresetCtrl::modeChanged, this,
            master ? &CDmxPresetsWnd::OnMasterColorModeChanged : &CDmxPresetsWnd::OnColorModeChanged);
    return control;
}

// Subtractive and white are read once and fixed at construction, like fine for pan/tilt.
void CDmxPresetsWnd::AddColors(const CPresetsFlags& state)
{
    const bool subtractive = state.m_flags[CPresetsFlags::kSubtractive];
    const bool white = state.m_flags[CPresetsFlags::kWhite];
    if (state.m_flags[CPresetsFlags::kColor] && !m_color) {
        m_color = MakeColor(subtractive, white, false);
        Insert(0, m_color);
        m_shown[kShowColor] = true;
    }
    if (state.m_flags[CPresetsFlags::kMasterColor] && !m_masterColor) {
        m_masterColor = MakeColor(subtractive, white, true);
        Insert(0, m_masterColor);
        m_shown[kShowMasterColor] = true;
    }
}

// Shows the output of the first selected fixture only; other selected fixtures are not read.
// Colour and pan/tilt use the fixture's first active group or pair, and are skipped when that
// index is negative or past the profile's count.
void CDmxPresetsWnd::UpdateValues(const CPresetsFlags& state)
{
    CFixture* fixture = FirstSelected();
    const CProfile* profile = fixture ? fixture->m_profile : nullptr;
    if (!profile)
        return;
    for (bool master : {false, true}) {
        CColorPresetCtrl* color = master ? m_masterColor : m_color;
        const CColorGroups& groups = profile->GetColorGroups(master);
        const int group = fixture->FirstActiveColorGroup(master);
        if (m_shown[master ? kShowMasterColor : kShowColor] && color && group >= 0 && group < groups.Count()) {
            int r = Level(fixture, groups.m_red.value(group));
            int g = Level(fixture, groups.m_green.value(group));
            int b = Level(fixture, groups.m_blue.value(group));
            const int w = state.m_flags[CPresetsFlags::kWhite] ? Level(fixture, groups.m_white.value(group)) : 0;
            // Subtractive profiles are shown as the additive colour: a level of 200 on the red
            // channel shows as 55.
            if (profile->m_subtractive) {
                r = 255 - r;
                g = 255 - g;
                b = 255 - b;
            }
            color->Wheel()->SetColor(quint8(r), quint8(g), quint8(b), quint8(w), true);
        }
        CPanTiltWnd* panTilt = master ? m_masterPanTilt : m_panTilt;
        const CPanTiltPairs& pairs = profile->GetPanTiltPairs(master);
        const int pair = fixture->FirstActivePanTiltGroup(master);
        if (m_shown[master ? kShowMasterPanTilt : kShowPanTilt] && panTilt && pair >= 0 && pair < pairs.Count()) {
            const bool fine = state.m_flags[CPresetsFlags::kFine];
            // Fine bytes are read only when the selection has 16-bit pan/tilt; otherwise 0 is
            // passed.
            panTilt->SetPos(Level(fixture, pairs.m_pan.value(pair)), Level(fixture, pairs.m_tilt.value(pair)),
                            fine ? Level(fixture, pairs.m_finePan.value(pair)) : 0,
                            fine ? Level(fixture, pairs.m_fineTilt.value(pair)) : 0, true);
        }
    }
    if (m_dimmer)
        m_dimmer->UpdateValue(fixture);
    if (m_masterDimmer)
        m_masterDimmer->UpdateValue(fixture);
    if (CSelPresetsWnd* current = CurrentPresets())
        current->UpdateValues(fixture);
}

// Runs only while toggles are visible and a fixture is selected. The document first re-reads the
// selection's activation state, then each present control takes the entries for its own channels
// from m_presets.m_values.
void CDmxPresetsWnd::UpdateModes()
{
    if (!m_modeCtrlsVisible || !g_project || g_project->m_selectedFixtures.isEmpty())
        return;
    g_project->ReadSelectionPresetValues();
    const int* v = g_project->m_presets.m_values;
    if (m_color)
        m_color->SetModes(v[kPresetRed], v[kPresetGreen], v[kPresetBlue], v[kPresetWhite]);
    if (m_masterColor)
        m_masterColor->SetModes(v[kPresetSharedRed], v[kPresetSharedGreen], v[kPresetSharedBlue],
                                v[kPresetSharedWhite]);
    if (m_panTilt)
        m_panTilt->SetModes(v[kPresetPan], v[kPresetTilt]);
    if (m_masterPanTilt)
        m_masterPanTilt->SetModes(v[kPresetSharedPan], v[kPresetSharedTilt]);
    if (m_dimmer)
        m_dimmer->ModeCtrl()->SetState(v[kPresetDimmer]);
    if (m_masterDimmer)
        m_masterDimmer->ModeCtrl()->SetState(v[kPresetSharedDimmer]);
    if (CSelPresetsWnd* current = CurrentPresets())
        current->UpdateModes();
}

void CDmxPresetsWnd::ShowModeCtrls() { SetModeCtrlsVisible(true); }

void CDmxPresetsWnd::HideModeCtrls() { SetModeCtrlsVisible(false); }

// Remembers the choice so controls built later get the same state. It applies the choice to every
// present control and to every cached panel, including panels not in the row.
void CDmxPresetsWnd::SetModeCtrlsVisible(bool visible)
{
    m_modeCtrlsVisible = visible;
    for (CColorPresetCtrl* color : {m_color, m_masterColor})
        for (int c = 0; color && c < 4; ++c)
            if (CPresetModeCtrl* toggle = color->Toggle(c))
                toggle->setVisible(visible);
    for (CPanTiltWnd* panTilt : {m_panTilt, m_masterPanTilt})
        if (panTilt)
            visible ? panTilt->ShowModeCtrls() : panTilt->HideModeCtrls();
    for (CDimmerPresetWnd* dimmer : {m_dimmer, m_masterDimmer})
        if (dimmer)
            dimmer->ShowModeCtrl(visible);
    for (CSelPresetsWnd* panel : qAsConst(m_cache))
        visible ? panel->ShowModeCtrls() : panel->HideModeCtrls();
}

// Digit keys move focus: 1 and 2 go to pan and tilt, and 8 to the colour control. Key 3 goes to
// the master dimmer, else the plain dimmer, else the preset panel's dimmer channel. Other digits
// focus a channel type in the preset panel when it is shown. Nothing happens during playback, and
// the result is false on every path.
bool CDmxPresetsWnd::FocusByKey(int key, const CPresetsFlags& state)
{
    if (IsPlaying())
        return false;
    const quint8* f = state.m_flags;
    CSelPresetsWnd* presets = f[CPresetsFlags::kPresetChannels] ? CurrentPresets() : nullptr;
    auto focusType = [presets](int type) {
        if (presets)
            presets->FocusType(type);
    };
    switch (key) {
    case Qt::Key_0: focusType(CT::Zoom); break;
    case Qt::Key_1:
        if (m_panTilt && f[CPresetsFlags::kPanTilt])
            m_panTilt->FocusPan();
        break;
    case Qt::Key_2:
        if (m_panTilt && f[CPresetsFlags::kPanTilt])
            m_panTilt->FocusTilt();
        break;
    case Qt::Key_3:
        if (m_masterDimmer && f[CPresetsFlags::kMasterDimmer])
            m_masterDimmer->FocusFader();
        else if (m_dimmer && f[CPresetsFlags::kDimmer])
            m_dimmer->FocusFader();
        else
            focusType(CT::Dimmer);
        break;
    case Qt::Key_4: focusType(CT::Shutter); break;
    case Qt::Key_5: focusType(CT::GoboWheel); break;
    case Qt::Key_6: focusType(CT::GoboRot); break;
    case Qt::Key_7: focusType(CT::ColorWheel); break;
    case Qt::Key_8:
        if (m_color && f[CPresetsFlags::kColor])
            m_color->FocusNext();
        break;
    case Qt::Key_9: focusType(CT::Focus); break;
    default: break;
    }
    return false;
}

void CDmxPresetsWnd::Retranslate()
{
    for (CColorPresetCtrl* color : {m_color, m_masterColor})
        if (color)
            color->UpdateTexts();
}

// Puts a plain colour control with default options at the left of the row. m_shown is not set, so
// UpdateValues writes no levels into it.
void CDmxPresetsWnd::AddColorCtrl()
{
    if (m_color)
        return;
    m_color = MakeColor(false, false, false);
    Insert(0, m_color);
}

// Goes through a local pointer, because TakeOut takes a reference to a QWidget pointer.
void CDmxPresetsWnd::RemoveColorCtrl()
{
    QWidget* color = m_color;
    TakeOut(color);
    m_color = nullptr;
}

// Reuses the hidden control when one exists, and places it right of the colour control, or at the
// left when there is none.
void CDmxPresetsWnd::ShowPanTiltCtrl()
{
    if (!m_panTilt)
        m_panTilt = MakePanTilt(false, false);
    Insert(m_color ? 1 : 0, m_panTilt);
}

// The control is only detached and hidden, not deleted, so ShowPanTiltCtrl can bring the same one
// back.
void CDmxPresetsWnd::HidePanTiltCtrl()
{
    if (!m_panTilt)
        return;
    m_row->removeWidget(m_panTilt);
    m_panTilt->hide();
}

void CDmxPresetsWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    if (g_project)
        g_project->SetSelectionColor(r, g, b, w, false);
}

void CDmxPresetsWnd::OnMasterColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    if (g_project)
        g_project->SetSelectionColor(r, g, b, w, true);
}

// The control reports coarse pan and tilt first, then the fine bytes. The document takes each axis
// together with its fine byte, so the arguments are reordered.
void CDmxPresetsWnd::OnPanTiltChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine)
{
    if (g_project)
        g_project->SetSelectionPanTilt(pan, panFine, tilt, tiltFine, false);
}

void CDmxPresetsWnd::OnMasterPanTiltChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine)
{
    if (g_project)
        g_project->SetSelectionPanTilt(pan, panFine, tilt, tiltFine, true);
}

void CDmxPresetsWnd::OnColorModeChanged(int component, bool on)
{
    if (g_project)
        g_project->SetColorChannelsMode(component, on, false);
}

void CDmxPresetsWnd::OnMasterColorModeChanged(int component, bool on)
{
    if (g_project)
        g_project->SetColorChannelsMode(component, on, true);
}

void CDmxPresetsWnd::OnPanTiltModeChanged(int axis, bool on)
{
    if (g_project)
        g_project->SetPanTiltChannelsMode(axis, on, false);
}

void CDmxPresetsWnd::OnMasterPanTiltModeChanged(int axis, bool on)
{
    if (g_project)
        g_project->SetPanTiltChannelsMode(axis, on, true);
}

// --- the tab ---

CPresetsWnd::CPresetsWnd(QWidget* parent) : CListPanel(parent)
{
    setObjectName(QStringLiteral("presetsWnd"));
    setWindowTitle(QStringLiteral("CPresetsWnd"));
    setMinimumHeight(318);
    setAutoFillBackground(true);
    resize(400, 300);
    setBaseSize(400, 300);
    // The horizontal bar is always on, so its height stays reserved whether or not the row
    // overflows.
    m_scroll = new COVScrollArea(this);
    m_scroll->setAlignment(Qt::AlignLeft);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_dmx = new CDmxPresetsWnd;
    m_scroll->setWidget(m_dmx);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

CPresetsWnd::~CPresetsWnd() = default;

// Mode toggles are shown only in program mode, and UpdateModes also runs only then.
void CPresetsWnd::SetProgramMode(bool program)
{
    m_programMode = program;
    if (program)
        m_dmx->ShowModeCtrls();
    else
        m_dmx->HideModeCtrls();
}

void CPresetsWnd::UpdatePresets()
{
    CPresetsFlags now;
    if (g_project) {
        const CPresetsState& s = g_project->m_presets;
        // The document's fields are copied in the order of the CPresetsFlags enum: per-beam and
        // shared colour and pan/tilt, same profile as kPresetChannels, subtractive, white, 16-bit
        // pan/tilt as kFine, then all per-beam and all shared dimmers.
        const quint8 flags[CPresetsFlags::kCount] = {s.m_perBeamColor, s.m_sharedColor, s.m_perBeamPanTilt,
                                                     s.m_sharedPanTilt, s.m_sameProfile, s.m_subtractive,
                                                     s.m_white, s.m_panTilt16Bit, s.m_allPerBeamDimmers,
                                                     s.m_allSharedDimmers};
        std::copy(std::begin(flags), std::end(flags), std::begin(now.m_flags));
        now.m_fixture = s.m_firstFixture;
        now.m_profile = s.m_firstProfile;
        if (now.m_profile) {
            now.m_libraryPath = now.m_profile->m_libraryPath;
            now.m_mode = now.m_profile->m_currentMode;
        }
    }
    const bool flagsSame = std::equal(std::begin(now.m_flags), std::end(now.m_flags), std::begin(m_state.m_flags));
    // A missing profile on either side always counts as a change and forces a rebuild. When
    // nothing changed, only the fixture and profile pointers are refreshed, and the existing
    // controls are kept.
    const bool changed = !flagsSame || !m_state.m_profile || !now.m_profile
                         || m_state.m_libraryPath != now.m_libraryPath || m_state.m_mode != now.m_mode;
    if (changed) {
        m_state = now;
        m_dmx->Clear();
        // With no control to show, the row stays empty and no values are read.
        if (!m_state.HasControls())
            return;
        m_dmx->Rebuild(m_state);
    } else {
        m_state.m_fixture = now.m_fixture;
        m_state.m_profile = now.m_profile;
        if (!m_state.HasControls())
            return;
    }
    UpdateValues();
    UpdateModes();
}

void CPresetsWnd::Reset()
{
    // The empty snapshot has no profile, so the next UpdatePresets always rebuilds; unlike Clear,
    // this also deletes the cached panels.
    m_state = CPresetsFlags();
    m_dmx->DeleteCache();
}

void CPresetsWnd::UpdateValues()
{
    if (g_project && !g_project->m_selectedFixtures.isEmpty())
        m_dmx->UpdateValues(m_state);
}

void CPresetsWnd::UpdateModes()
{
    if (m_programMode)
        m_dmx->UpdateModes();
}

int CPresetsWnd::GetScrollPos() const
{
    return m_scroll->horizontalScrollBar() ? m_scroll->horizontalScrollBar()->value() : 0;
}

void CPresetsWnd::SetScrollPos(int pos)
{
    if (m_scroll->horizontalScrollBar())
        m_scroll->horizontalScrollBar()->setValue(pos);
}

void CPresetsWnd::Refresh()
{
    // The main window refreshes after a selection change without asking the
    // document for the selection's capabilities: ask here, once.
    if (g_project && !m_refreshing) {
        // The flag makes any Refresh reached from inside UpdatePresetCapabilities skip the query,
        // so the two calls cannot recurse.
        m_refreshing = true;
        g_project->UpdatePresetCapabilities();
        m_refreshing = false;
    }
    UpdatePresets();
}

void CPresetsWnd::Retranslate() { m_dmx->Retranslate(); }

bool CPresetsWnd::HandleKey(int key, bool ctrl)
{
    // Keys with Ctrl held are left to the caller.
    if (ctrl)
        return false;
    return m_dmx->FocusByKey(key, m_state);
}
