/*
 * The base of the trigger dialogs. It builds the shortcut, MIDI and DMX groups, shows a trigger in
 * them, takes key presses as shortcuts and writes the result into a trigger. A subclass calls the
 * Build functions and AddButtons, then ShowTrigger, which needs every control already built. Each
 * list holds values in index order, so an index turns back into a stored value by adding the
 * list's first value. The radios record the chosen kind in m_midiKind and m_dmxKind, and
 * StoreTrigger reads it from there.
 */
#include "TriggerEditDlg.h"

#include "FittedText.h"
#include "KeyNames.h"
#include "TextList.h"
#include "Trigger.h"
#include "Universe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextChannel = 34;
constexpr int kTextUniverse = 68;
constexpr int kTextShortcut = 312;
constexpr int kTextSelectShortcut = 313;
constexpr int kTextMidiTrigger = 316;
// A radio's index equals its MIDI kind value, so m_midiRadios[kind] is the radio for that kind.
constexpr int kTextMidiRadios[4] = {317, 318, 319, 320};   // none, note, control change, program change
constexpr int kTextValue = 322;
constexpr int kTextMin = 323;
constexpr int kTextMax = 324;
constexpr int kTextDmxRadios[3] = {389, 390, 391};         // none, level, scale

// These are the kind values stored in the triggers. 0 means no MIDI or no DMX trigger.
constexpr int kMidiNote = 1;
constexpr int kMidiCtrl = 2;
constexpr int kMidiProg = 3;
constexpr int kDmxLevel = 1;
// Rows of lists close together, so the groups fit the dialogs' fixed heights.
constexpr int kRowSpacing = 1;
constexpr int kDmxScale = 2;

// The shortcut list: no key, then the 49 key texts in their table order.
QStringList ShortcutTexts()
{
    // The empty first item makes index 0 mean no shortcut. ShowTrigger and keyPressEvent both use
    // index 0 for "no key".
    QStringList texts{QString()};
    for (char c = '0'; c <= '9'; ++c)
        texts.append(QString(QLatin1Char(c)));
    for (char c = 'A'; c <= 'Z'; ++c)
        texts.append(QString(QLatin1Char(c)));
    for (int f = 1; f <= 12; ++f)
        texts.append(QStringLiteral("F%1").arg(f));
    texts.append(QStringLiteral("Space"));
    return texts;
}

// The item at index i shows first + i. For example, in NumberCombo(1, 127) index 59 shows 60.
QComboBox* NumberCombo(int first, int last, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    QStringList items;
    for (int n = first; n <= last; ++n)
        items.append(QString::number(n));
    combo->addItems(items);
    return combo;
}

QLabel* FieldLabel(int text, QWidget* parent)
{
    auto* label = new QLabel(GetText(text) + QStringLiteral(" :"), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox* Group(const QString& title, QWidget* parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

// InitKeyNames runs before any key reaches keyPressEvent, which looks names up with FindKeyName.
CTriggerEditDlg::CTriggerEditDlg(const CTrigger* shown, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_shown(shown)
{
    InitKeyNames();
    setAutoFillBackground(true);
    if (parent)
        setPalette(parent->window()->palette());
}

CTriggerEditDlg::~CTriggerEditDlg() = default;

// OK is left unconnected here, so the subclass can connect it to a slot that stores the trigger
// before accepting.
QDialogButtonBox* CTriggerEditDlg::AddButtons(QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons take no focus, so keys pressed in the dialog stay shortcuts.
    for (QAbstractButton* button : buttons->buttons()) {
        button->setFocusPolicy(Qt::NoFocus);
        // No push button becomes the dialog's default.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

void CTriggerEditDlg::ShowTrigger()
{
    // Requires a shown trigger and all three groups built, since every control is used below.
    const CTrigger& trigger = *m_shown;
    // MatchFixedString compares without case. A key text missing from the list gives -1 and leaves
    // the list empty.
    m_shortcut->setCurrentIndex(trigger.m_keyText.isEmpty()
                                    ? 0
                                    : m_shortcut->findText(trigger.m_keyText, Qt::MatchFixedString));
    // Any kind outside note to program change is shown as none.
    const int midi = trigger.m_midi.m_kind >= kMidiNote && trigger.m_midi.m_kind <= kMidiProg
                         ? trigger.m_midi.m_kind : 0;
    m_midiRadios[midi]->setChecked(true);
    void (CTriggerEditDlg::*midiSlots[4])() = {&CTriggerEditDlg::OnRadioMidiNone, &CTriggerEditDlg::OnRadioMidiNote,
                                            &CTriggerEditDlg::OnRadioMidiCtrl, &CTriggerEditDlg::OnRadioMidiProg};
    (this->*midiSlots[midi])();
    const int dmx = trigger.m_dmx.m_kind == kDmxLevel || trigger.m_dmx.m_kind == kDmxScale
                        ? trigger.m_dmx.m_kind : 0;
    m_dmxRadios[dmx]->setChecked(true);
    void (CTriggerEditDlg::*dmxSlots[3])() = {&CTriggerEditDlg::OnRadioDmxNone, &CTriggerEditDlg::OnRadioDmxLevel,
                                           &CTriggerEditDlg::OnRadioDmxScale};
    (this->*dmxSlots[dmx])();

    // Keys belong to the shortcut: lists and buttons are worked with the
    // mouse, since a list with the focus would take F4, Space and the arrows
    // for itself, and the path edits take the focus only when clicked.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractButton*>(child))
            child->setFocusPolicy(Qt::NoFocus);
        else if (qobject_cast<QLineEdit*>(child))
            child->setFocusPolicy(Qt::ClickFocus);
    }
    // The dialog itself holds the focus, so keyPressEvent receives the keys.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // The fixed size holds where the controls fit; larger fonts and longer
    // texts make it taller or wider.
    SetFixedSizeForFonts(this, width(), height());
}

void CTriggerEditDlg::BuildShortcut(QVBoxLayout* layout)
{
    QGroupBox* group = Group(GetText(kTextShortcut), this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 6);
    row->addWidget(new QLabel(GetText(kTextSelectShortcut) + QStringLiteral(" :"), group));
    m_shortcut = new QComboBox(group);
    m_shortcut->addItems(ShortcutTexts());
    row->addWidget(m_shortcut);
    layout->addWidget(group);
}

void CTriggerEditDlg::BuildMidi(QVBoxLayout* layout)
{
    QGroupBox* group = Group(GetText(kTextMidiTrigger), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setVerticalSpacing(kRowSpacing);
    auto* radios = new QButtonGroup(group);
    void (CTriggerEditDlg::*radioSlots[4])() = {&CTriggerEditDlg::OnRadioMidiNone, &CTriggerEditDlg::OnRadioMidiNote,
                                        &CTriggerEditDlg::OnRadioMidiCtrl, &CTriggerEditDlg::OnRadioMidiProg};
    const int labels[4] = {kTextChannel, kTextValue, kTextMin, kTextMax};
    // Channel items run 0..15, so the index is the channel. Value, min and max start at 1, so
    // their index is the value minus 1.
    m_midiChannel = NumberCombo(0, 15, group);
    m_midiValue = NumberCombo(1, 127, group);
    m_midiMin = NumberCombo(1, 127, group);
    m_midiMax = NumberCombo(1, 127, group);
    QComboBox* combos[4] = {m_midiChannel, m_midiValue, m_midiMin, m_midiMax};
    for (int i = 0; i < 4; ++i) {
        m_midiRadios[i] = new QRadioButton(GetText(kTextMidiRadios[i]), group);
        radios->addButton(m_midiRadios[i]);
        // Connected to pressed, so only a user's click calls the slot, never a setChecked from
        // code.
        connect(m_midiRadios[i], &QAbstractButton::pressed, this, radioSlots[i]);
        grid->addWidget(m_midiRadios[i], i, 0);
        grid->addWidget(FieldLabel(labels[i], group), i, 1);
        // The radio, label and list share a grid row only for layout. Which lists are enabled
        // comes from SetMidiCombos, not from the radio in the same row.
        grid->addWidget(combos[i], i, 2);
    }
    layout->addWidget(group);
}

void CTriggerEditDlg::BuildDmx(QVBoxLayout* layout, int universes)
{
    QGroupBox* group = Group(QStringLiteral("DMX"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setVerticalSpacing(kRowSpacing);
    auto* radios = new QButtonGroup(group);
    void (CTriggerEditDlg::*radioSlots[3])() = {&CTriggerEditDlg::OnRadioDmxNone, &CTriggerEditDlg::OnRadioDmxLevel,
                                        &CTriggerEditDlg::OnRadioDmxScale};
    for (int i = 0; i < 3; ++i) {
        m_dmxRadios[i] = new QRadioButton(GetText(kTextDmxRadios[i]), group);
        radios->addButton(m_dmxRadios[i]);
        connect(m_dmxRadios[i], &QAbstractButton::pressed, this, radioSlots[i]);
        grid->addWidget(m_dmxRadios[i], i, 0);
    }
    m_dmxUniverse = new QComboBox(group);
    // Item u sits at index u - 1, so the index is the 0-based universe that gets stored. A count
    // of 0 leaves the list empty.
    for (int u = 1; u <= universes; ++u)
        m_dmxUniverse->addItem(QStringLiteral("%1 %2").arg(GetText(kTextUniverse)).arg(u));
    // The channel index is the 0-based channel. The 0..255 lists give an index equal to the level.
    m_dmxChannel = NumberCombo(1, kUniverseSize, group);
    m_dmxValue = NumberCombo(0, 255, group);
    m_dmxMin = NumberCombo(0, 255, group);
    m_dmxMax = NumberCombo(0, 255, group);
    const int labels[5] = {kTextUniverse, kTextChannel, kTextValue, kTextMin, kTextMax};
    QComboBox* combos[5] = {m_dmxUniverse, m_dmxChannel, m_dmxValue, m_dmxMin, m_dmxMax};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(FieldLabel(labels[i], group), i, 1);
        grid->addWidget(combos[i], i, 2);
    }
    layout->addWidget(group);
}

void CTriggerEditDlg::SetMidiCombos(int channel, int number, int min, int max, bool range)
{
    // An index of -1 empties a list. For example, OnRadioMidiNone passes -1 and 0, so all four
    // lists get index -1.
    m_midiChannel->setCurrentIndex(channel);
    m_midiValue->setCurrentIndex(number - 1);
    m_midiMin->setCurrentIndex(min - 1);
    m_midiMax->setCurrentIndex(max - 1);
    // For a note on channel 3, number 60, the channel gets index 3 and the value index 59. Both
    // are enabled, while min and max stay disabled.
    const bool on = channel >= 0;
    m_midiChannel->setEnabled(on);
    m_midiValue->setEnabled(on);
    m_midiMin->setEnabled(range);
    m_midiMax->setEnabled(range);
}

void CTriggerEditDlg::OnRadioMidiNone()
{
    m_midiKind = 0;
    SetMidiCombos(-1, 0, 0, 0, false);
}

void CTriggerEditDlg::OnRadioMidiNote()
{
    m_midiKind = kMidiNote;
    const MidiTrigger& midi = m_shown->m_midi;
    SetMidiCombos(midi.m_channel, midi.m_number, 0, 0, false);
}

void CTriggerEditDlg::OnRadioMidiCtrl()
{
    m_midiKind = kMidiCtrl;
    const MidiTrigger& midi = m_shown->m_midi;
    // A stored note or program change keeps min and max 0, which no list item
    // shows; the full controller range stands in for them.
    SetMidiCombos(midi.m_channel, midi.m_number, midi.m_min ? midi.m_min : 1, midi.m_max ? midi.m_max : 127,
                  true);
}

void CTriggerEditDlg::OnRadioMidiProg()
{
    m_midiKind = kMidiProg;
    const MidiTrigger& midi = m_shown->m_midi;
    SetMidiCombos(midi.m_channel, midi.m_number, 0, 0, false);
}

void CTriggerEditDlg::SetDmxCombos(int universe, int channel, int level, int min, int max)
{
    // Each argument is a list index, and a negative one both empties and disables its list.
    m_dmxUniverse->setCurrentIndex(universe);
    m_dmxChannel->setCurrentIndex(channel);
    m_dmxValue->setCurrentIndex(level);
    m_dmxMin->setCurrentIndex(min);
    m_dmxMax->setCurrentIndex(max);
    m_dmxUniverse->setEnabled(universe >= 0);
    m_dmxChannel->setEnabled(channel >= 0);
    m_dmxValue->setEnabled(level >= 0);
    m_dmxMin->setEnabled(min >= 0);
    m_dmxMax->setEnabled(max >= 0);
}

void CTriggerEditDlg::OnRadioDmxNone()
{
    m_dmxKind = 0;
    SetDmxCombos(-1, -1, -1, -1, -1);
}

void CTriggerEditDlg::OnRadioDmxLevel()
{
    m_dmxKind = kDmxLevel;
    const DmxTrigger& dmx = m_shown->m_dmx;
    // A level trigger shows only its threshold value. Min and max are emptied and disabled.
    SetDmxCombos(dmx.m_universe, dmx.m_channel, dmx.m_threshold, -1, -1);
}

void CTriggerEditDlg::OnRadioDmxScale()
{
    m_dmxKind = kDmxScale;
    const DmxTrigger& dmx = m_shown->m_dmx;
    // A scale shows min and max and empties the single value.
    SetDmxCombos(dmx.m_universe, dmx.m_channel, -1, dmx.m_min, dmx.m_max);
}

void CTriggerEditDlg::keyPressEvent(QKeyEvent* event)
{
    const QString name = FindKeyName(event->key());
    // A key without a name selects no shortcut, and a name not in the list leaves it empty.
    // QDialog::keyPressEvent is never reached, so Escape and Enter do not close the dialog.
    m_shortcut->setCurrentIndex(name.isEmpty() ? 0 : m_shortcut->findText(name, Qt::MatchFixedString));
    event->accept();
}

void CTriggerEditDlg::SetMidiTrigger(int kind, int channel, int number, int value)
{
    Q_UNUSED(value)
    if (kind < kMidiNote || kind > kMidiProg)
        return;
    // The radio is switched, and its stored values re-read, only when the kind changes, so a
    // repeat message keeps the lists as the user set them.
    if (!m_midiRadios[kind]->isChecked() || m_midiKind != kind) {
        m_midiRadios[kind]->setChecked(true);
        if (kind == kMidiNote)
            OnRadioMidiNote();
        else if (kind == kMidiCtrl)
            OnRadioMidiCtrl();
        else
            OnRadioMidiProg();
    }
    // For example, kind 2, channel 1, number 7 selects the control-change radio, channel index 1
    // and value index 6. Min and max come from the stored trigger.
    m_midiChannel->setCurrentIndex(channel);
    m_midiValue->setCurrentIndex(number - 1);
}

void CTriggerEditDlg::StoreTrigger(CTrigger& trigger) const
{
    trigger.ParseShortCut(m_shortcut->currentText());

    MidiTrigger& midi = trigger.m_midi;
    // The offset turns an index back into a value: 0 for the channel, 1 for number, min and max,
    // whose lists start at 1.
    const auto midiByte = [](const QComboBox* combo, int offset) { return quint8(combo->currentIndex() + offset); };
    if (m_midiKind == kMidiNote || m_midiKind == kMidiProg) {
        midi.m_kind = m_midiKind;
        midi.m_channel = midiByte(m_midiChannel, 0);
        midi.m_number = midiByte(m_midiValue, 1);
        midi.m_min = 0;
        midi.m_max = 0;
    } else if (m_midiKind == kMidiCtrl && m_midiMin->currentIndex() <= m_midiMax->currentIndex()) {
        midi.m_kind = kMidiCtrl;
        midi.m_channel = midiByte(m_midiChannel, 0);
        midi.m_number = midiByte(m_midiValue, 1);
        midi.m_min = midiByte(m_midiMin, 1);
        midi.m_max = midiByte(m_midiMax, 1);
    } else {
        trigger.ClearMidi();
    }
    trigger.MidiText();

    DmxTrigger& dmx = trigger.m_dmx;
    // DMX fields take the indexes as they are: universe and channel 0-based, levels equal to the
    // index.
    if (m_dmxKind == kDmxLevel) {
        dmx.m_kind = kDmxLevel;
        dmx.m_universe = quint8(m_dmxUniverse->currentIndex());
        dmx.m_channel = quint8(m_dmxChannel->currentIndex());
        dmx.m_threshold = quint8(m_dmxValue->currentIndex());
        dmx.m_min = 0;
        dmx.m_max = 0;
    } else if (m_dmxKind == kDmxScale && m_dmxMin->currentIndex() <= m_dmxMax->currentIndex()) {
        dmx.m_kind = kDmxScale;
        dmx.m_universe = quint8(m_dmxUniverse->currentIndex());
        dmx.m_channel = quint8(m_dmxChannel->currentIndex());
        dmx.m_threshold = 0;
        dmx.m_min = quint8(m_dmxMin->currentIndex());
        dmx.m_max = quint8(m_dmxMax->currentIndex());
    } else {
        trigger.ClearDmx();
    }
    trigger.DmxText();
}

void CTriggerEditDlg::SetDmxTrigger(int universe, int channel, int level)
{
    // A universe beyond the list or a channel outside the universe is ignored.
    if (universe < 0 || universe >= m_dmxUniverse->count() || channel < 0 || channel >= kUniverseSize)
        return;
    // With no DMX kind chosen, the level radio is chosen first so its lists are enabled. A chosen
    // scale kind is kept.
    if (m_dmxKind == 0) {
        m_dmxRadios[kDmxLevel]->setChecked(true);
        OnRadioDmxLevel();
    }
    m_dmxUniverse->setCurrentIndex(universe);
    m_dmxChannel->setCurrentIndex(channel);
    Q_UNUSED(level)
}
