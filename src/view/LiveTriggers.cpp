// The live board's triggers: keys, MIDI, DMX input and the interfaces'
// inputs matched against the scenes', the programs' and the board's own
// command triggers.
#include "LiveWnd.h"

#include "AppSettings.h"
#include "DimmerWnd.h"
#include "LiveButtonsWnd.h"
#include "LiveHost.h"
#include "LiveToolBarWnd.h"
#include "OVSlider.h"
#include "PlayingScene.h"
#include "Project.h"
#include "Scene.h"
#include "SliderCtrl.h"
#include "Trigger.h"

#include <QKeyEvent>

#include <array>

namespace {

// Interface codes last seen (button, remote, contact): a code held over
// several readings acts once. They outlive the board.
std::array<int, 3> g_interfaceCodes{};

} // namespace

// Wraps the trigger's text in brackets; an empty text gives [...].
QString LiveTriggerText(const CTrigger& trigger)
{
    const QString parts = trigger.GetText();
    return QLatin1Char('[') + (parts.isEmpty() ? QStringLiteral("...") : parts) + QLatin1Char(']');
}

// A null item is never playable, so callers can pass list entries unchecked.
bool IsLivePlayable(const CScene* item)
{
    return item && item->m_live && item->CanPlay();
}

// The schedule's interface assignments count as triggers besides the trigger's own: button and
// contact from 0, remote key from 1.
bool LiveHasAnyTrigger(const CScene& item)
{
    return item.HasTrigger() || item.m_schedule.m_button >= 0 || item.m_schedule.m_contact >= 0
           || item.m_schedule.m_remoteKey > 0;
}

void CLiveWnd::ResetInterfaceCodes()
{
    // All three reset to 0, so the next code of each source acts even when it repeats the last.
    g_interfaceCodes = {};
}

void CLiveWnd::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is ignored, so a held key acts once and a flash entry is not stopped and
    // restarted.
    if (event->isAutoRepeat())
        return;
    // Escape closes the board and is never matched against triggers.
    if (event->key() == Qt::Key_Escape) {
        CloseBoard(true, event->modifiers());
        return;
    }
    MatchTriggers(kKeyPress, event->key(), 0, 0, 0, 0, 0);
}

void CLiveWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    MatchTriggers(kKeyRelease, event->key(), 0, 0, 0, 0, 0);
}

void CLiveWnd::OnMidiTrigger(int kind, int channel, int number, int value)
{
    MatchTriggers(kMidi, 0, 0, kind, channel, number, value);
}

void CLiveWnd::OnDmxTrigger(int universe)
{
    MatchTriggers(kDmxInput, 0, universe, 0, 0, 0, 0);
}

// Scenes are checked before programs, and every live-playable item whose trigger matches acts, not
// only the first. The loop index is the list index, which SetButtonState expects. The board's own
// commands are tried only when no item matched.
void CLiveWnd::MatchTriggers(int event, int key, int universe, int midiKind, int channel, int number, int value)
{
    CProject& project = m_host.LiveProject();
    bool handled = false;
    for (bool program : {false, true}) {
        const QList<CScene*>& items = program ? project.m_programs : project.m_scenes;
        CLiveButtonsWnd* panel = Panel(program);
        for (int i = 0; i < items.size(); ++i) {
            CScene* item = items[i];
            if (!IsLivePlayable(item))
                continue;
            CTrigger& trigger = item->m_trigger;
            switch (event) {
            case kKeyPress:
                // A normal entry toggles; a flash entry's press only starts and its release stops.
                if (trigger.m_keyCode == key) {
                    panel->SetButtonState(i, true, !trigger.m_autoRelease);
                    handled = true;
                }
                break;
            case kKeyRelease:
                if (trigger.m_keyCode == key && trigger.m_autoRelease) {
                    panel->SetButtonState(i, false, true);
                    handled = true;
                }
                break;
            case kDmxInput: {
                bool on = false;
                // Test tells whether the input concerns this trigger and sets on; on starts the
                // item, off stops it.
                if (trigger.m_dmx.m_kind > 0 && trigger.m_dmx.Test(universe, project.m_dmxInputLevels, on)) {
                    panel->SetButtonState(i, on, !on);
                    handled = true;
                }
                break;
            }
            case kMidi:
                // Kind, channel and number must match; the value is read by ApplyMidiTrigger.
                if (trigger.m_midi.m_kind == midiKind && trigger.m_midi.m_channel == channel
                    && trigger.m_midi.m_number == number) {
                    ApplyMidiTrigger(item, i, midiKind, value);
                    handled = true;
                }
                break;
            default:
                break;
            }
        }
    }
    if (!handled)
        MatchCommands(event, key, universe, midiKind, channel, number, value);
}

void CLiveWnd::MatchCommands(int event, int key, int universe, int midiKind, int channel, int number, int value)
{
    CProject& project = m_host.LiveProject();
    AppSettings& settings = m_host.LiveSettings();
    std::array<CTrigger, kLiveTriggerCount>& triggers = settings.LiveTrigger;
    auto sameMidi = [&](const CTrigger& t) {
        return t.m_midi.m_kind > 0 && t.m_midi.m_kind == midiKind && t.m_midi.m_channel == channel
               && t.m_midi.m_number == number;
    };
    // Black-out, full white, pause and next are handled only when the live bar is enabled.
    if (settings.m_liveBar) {
        // Black-out, full white and pause: their state, and how to set it.
        const std::array<int, 3> commands = {kLiveTriggerBlackout, kLiveTriggerFullWhite, kLiveTriggerPause};
        auto state = [&](int command) {
            switch (command) {
            case kLiveTriggerBlackout: return project.m_render.m_blackOut != 0;
            case kLiveTriggerFullWhite: return project.m_render.m_beamOn != 0;
            default: return project.m_paused != 0;
            }
        };
        auto set = [&](int command, bool on) {
            switch (command) {
            case kLiveTriggerBlackout: m_toolBar->SetBlackOut(on); break;
            case kLiveTriggerFullWhite: m_toolBar->SetBeamOn(on); break;
            default: m_toolBar->SetPause(on); break;
            }
        };
        for (int command : commands) {
            CTrigger& t = triggers[std::size_t(command)];
            bool on = false;
            switch (event) {
            case kKeyPress:
                // A flash command is switched on by the press and off by the release; a normal one
                // toggles its current state.
                if (t.m_keyCode >= 0 && t.m_keyCode == key)
                    set(command, t.m_autoRelease ? true : !state(command));
                break;
            case kKeyRelease:
                if (t.m_keyCode >= 0 && t.m_keyCode == key && t.m_autoRelease)
                    set(command, false);
                break;
            case kDmxInput:
                // DMX and MIDI set a command only when the on state differs from the current one,
                // so a steady input does not repeat the setter and its signal.
                if (t.m_dmx.m_kind > 0 && t.m_dmx.Test(universe, project.m_dmxInputLevels, on) && on != state(command))
                    set(command, on);
                break;
            case kMidi:
                if (sameMidi(t) && t.m_midi.Test(value, on) && on != state(command))
                    set(command, on);
                break;
            default:
                break;
            }
        }
        const CTrigger& next = triggers[kLiveTriggerNext];
        // Next fires on its key press or on a MIDI message of kind 1 with value 1; other values
        // are ignored.
        if ((event == kKeyPress && next.m_keyCode >= 0 && next.m_keyCode == key)
            || (event == kMidi && sameMidi(next) && midiKind == 1 && value == 1))
            m_toolBar->Next();
    }
    // Dimmer and speed: a key gives the fader the focus, a level moves it.
    const std::array<std::pair<bool, CLiveFaderWnd*>, 2> faders = {
        std::make_pair(settings.m_liveDimmer, static_cast<CLiveFaderWnd*>(m_dimmer)),
        std::make_pair(settings.m_liveSpeed, static_cast<CLiveFaderWnd*>(m_speed))};
    for (std::size_t f = 0; f < faders.size(); ++f) {
        if (!faders[f].first)
            continue;
        CLiveFaderWnd* panel = faders[f].second;
        // Index 0 is the dimmer, 1 the speed fader; each is skipped when its setting is off.
        CTrigger& t = triggers[f == 0 ? kLiveTriggerDimmer : kLiveTriggerSpeed];
        int percent = 0;
        // A key press only gives focus to the fader's slider; DMX or MIDI give a percent that sets
        // its value.
        if (event == kKeyPress && t.m_keyCode >= 0 && t.m_keyCode == key)
            panel->Fader()->Slider()->setFocus(Qt::OtherFocusReason);
        else if ((event == kDmxInput && t.m_dmx.m_kind > 0 && t.m_dmx.Level(universe, project.m_dmxInputLevels, percent))
                 || (event == kMidi && sameMidi(t) && t.m_midi.Level(value, percent)))
            panel->SetValue(percent);
    }
}

void CLiveWnd::ApplyMidiTrigger(CScene* item, int index, int kind, int value)
{
    CLiveButtonsWnd* panel = Panel(item->IsProgram());
    const bool flash = item->m_trigger.m_autoRelease != 0;
    switch (kind) {
    case 1:
        // Kind 1: value 1 starts the entry and, unless it is a flash entry, stops it when playing;
        // other values stop only a flash entry.
        if (value == 1)
            panel->SetButtonState(index, true, !flash);   // a flash entry's note-on only starts
        else if (flash)
            panel->SetButtonState(index, false, true);
        break;
    case 2: {
        // Kind 2: a value inside min..max, bounds included, starts the entry and one outside stops
        // it; with 64..127, 100 starts and 20 stops.
        const bool inside = value >= item->m_trigger.m_midi.m_min && value <= item->m_trigger.m_midi.m_max;
        panel->SetButtonState(index, inside, !inside);
        break;
    }
    case 3:
        // Kind 3: each message toggles.
        panel->SetButtonState(index, true, true);
        break;
    default:
        break;
    }
}

// One source is handled per call, checked in the order button, remote, contact. A code equal to
// the last one of its source is ignored, so a code held over several readings acts once. Fixed
// codes run commands; any other starts the live scenes whose schedule carries it, leaving those
// already playing as they are.
void CLiveWnd::OnLiveTrigger(int button, int remote, int contact)
{
    CProject& project = m_host.LiveProject();
    // The commands act on the scene of the playing entry; with none, stop and previous do nothing.
    CScene* playing = project.m_playingEntry ? project.m_playingEntry->m_scene : nullptr;
    auto startScenes = [&](auto matches) {
        for (int i = 0; i < project.m_scenes.size(); ++i)
            if (IsLivePlayable(project.m_scenes[i]) && matches(*project.m_scenes[i]))
                m_scenes->SetButtonState(i, true, false);
    };
    auto stopPlaying = [&] {
        if (playing)
            project.RequestStop(playing, true);
    };
    auto previous = [&] {
        if (playing)
            project.PlayPreviousScene(playing, false, true);
    };
    if (button != 0) {
        if (button == g_interfaceCodes[0])
            return;
        g_interfaceCodes[0] = button;
        switch (button) {
        case 16: stopPlaying(); break;
        case 17: previous(); break;
        case 18: m_toolBar->Next(); break;
        // Buttons are stored from 0 and arrive from 1, hence the + 1; only the scenes list is
        // searched.
        default: startScenes([button](const CScene& s) { return s.m_schedule.m_button + 1 == button; }); break;
        }
    } else if (remote != 0) {
        if (remote == g_interfaceCodes[1])
            return;
        g_interfaceCodes[1] = remote;
        switch (remote) {
        case 16: m_toolBar->SetPause(!project.m_paused); break;
        case 17: stopPlaying(); break;
        case 18: m_toolBar->Next(); break;
        case 19: previous(); break;
        case 20: m_speed->StepUp(); break;
        case 21: m_speed->StepDown(); break;
        case 22: m_dimmer->StepUp(); break;
        case 23: m_dimmer->StepDown(); break;
        // Remote keys are compared as stored.
        default: startScenes([remote](const CScene& s) { return s.m_schedule.m_remoteKey == remote; }); break;
        }
    } else if (contact != 0) {
        if (contact == g_interfaceCodes[2])
            return;
        g_interfaceCodes[2] = contact;
        startScenes([contact](const CScene& s) { return s.m_schedule.m_contact + 1 == contact; });
    } else {
        // A call with all codes 0 forgets the last codes, so pressing the same one again acts.
        g_interfaceCodes = {};
    }
}
