#include "SceneKeyDlg.h"

#include "EditShell.h"
#include "KeyNames.h"
#include "Project.h"
#include "Scene.h"
#include "TextList.h"

#include <QButtonGroup>
#include <QCheckBox>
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

namespace {

constexpr int kTextPlay = 50;
constexpr int kTextChannel = 34;
constexpr int kTextUniverse = 68;
constexpr int kTextKey = 301;
constexpr int kTextShortcut = 312;
constexpr int kTextSelectShortcut = 313;
constexpr int kTextMidiTrigger = 316;
constexpr int kTextMidiRadios[4] = {317, 318, 319, 320};   // none, note, control change, program change
constexpr int kTextAutoRelease = 321;
constexpr int kTextValue = 322;
constexpr int kTextMin = 323;
constexpr int kTextMax = 324;
constexpr int kTextDefaultPicture = 339;
constexpr int kTextPicture = 340;
constexpr int kTextSound = 346;
constexpr int kTextReleaseProgram = 372;
constexpr int kTextDmxRadios[3] = {389, 390, 391};         // none, level, scale

constexpr int kMidiNote = 1;
constexpr int kMidiCtrl = 2;
constexpr int kMidiProg = 3;
constexpr int kDmxLevel = 1;
constexpr int kDmxScale = 2;

// The shortcut list: no key, then the 49 key texts in their table order.
QStringList ShortcutTexts()
{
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

// A browse button and its path edit, side by side.
QHBoxLayout* PathRow(QPushButton*& browse, QLineEdit*& path, const QString& text, QWidget* parent)
{
    browse = new QPushButton(QStringLiteral("..."), parent);
    browse->setFixedSize(26, 22);
    path = new QLineEdit(text, parent);
    path->setFixedHeight(20);
    auto* row = new QHBoxLayout;
    row->addWidget(browse);
    row->addWidget(path);
    return row;
}

} // namespace

CSceneKeyDlg::CSceneKeyDlg(CScene* item, const CProject& project, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_item(item)
{
    InitKeyNames();
    setWindowTitle(GetText(kTextKey));
    const bool program = item->IsProgram();
    setFixedSize(400, program ? 500 : 550);
    setAutoFillBackground(true);
    if (parent)
        setPalette(parent->window()->palette());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildShortcut(layout);
    BuildMidi(layout);
    BuildDmx(layout, project.m_universeCount);
    BuildPicture(layout);
    if (!program)
        BuildSound(layout);
    m_autoRelease = new QCheckBox(GetText(kTextAutoRelease), this);
    m_autoRelease->setChecked(item->m_trigger.m_autoRelease != 0);
    layout->addWidget(m_autoRelease);
    if (program) {
        m_releaseProgram = new QCheckBox(GetText(kTextReleaseProgram), this);
        m_releaseProgram->setChecked(item->m_releaseProgram != 0);
        layout->addWidget(m_releaseProgram);
    }
    layout->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons take no focus, so keys pressed in the dialog stay shortcuts.
    for (QAbstractButton* button : buttons->buttons()) {
        button->setFocusPolicy(Qt::NoFocus);
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CSceneKeyDlg::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Initial state from the stored trigger.
    const CTrigger& trigger = item->m_trigger;
    m_shortcut->setCurrentIndex(trigger.m_keyText.isEmpty()
                                    ? 0
                                    : m_shortcut->findText(trigger.m_keyText, Qt::MatchFixedString));
    const int midi = trigger.m_midi.m_kind >= kMidiNote && trigger.m_midi.m_kind <= kMidiProg
                         ? trigger.m_midi.m_kind : 0;
    m_midiRadios[midi]->setChecked(true);
    void (CSceneKeyDlg::*midiSlots[4])() = {&CSceneKeyDlg::OnRadioMidiNone, &CSceneKeyDlg::OnRadioMidiNote,
                                            &CSceneKeyDlg::OnRadioMidiCtrl, &CSceneKeyDlg::OnRadioMidiProg};
    (this->*midiSlots[midi])();
    const int dmx = trigger.m_dmx.m_kind == kDmxLevel || trigger.m_dmx.m_kind == kDmxScale
                        ? trigger.m_dmx.m_kind : 0;
    m_dmxRadios[dmx]->setChecked(true);
    void (CSceneKeyDlg::*dmxSlots[3])() = {&CSceneKeyDlg::OnRadioDmxNone, &CSceneKeyDlg::OnRadioDmxLevel,
                                           &CSceneKeyDlg::OnRadioDmxScale};
    (this->*dmxSlots[dmx])();
}

CSceneKeyDlg::~CSceneKeyDlg() = default;

void CSceneKeyDlg::BuildShortcut(QVBoxLayout* layout)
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

void CSceneKeyDlg::BuildMidi(QVBoxLayout* layout)
{
    QGroupBox* group = Group(GetText(kTextMidiTrigger), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    auto* radios = new QButtonGroup(group);
    void (CSceneKeyDlg::*radioSlots[4])() = {&CSceneKeyDlg::OnRadioMidiNone, &CSceneKeyDlg::OnRadioMidiNote,
                                        &CSceneKeyDlg::OnRadioMidiCtrl, &CSceneKeyDlg::OnRadioMidiProg};
    const int labels[4] = {kTextChannel, kTextValue, kTextMin, kTextMax};
    m_midiChannel = NumberCombo(0, 15, group);
    m_midiValue = NumberCombo(1, 127, group);
    m_midiMin = NumberCombo(1, 127, group);
    m_midiMax = NumberCombo(1, 127, group);
    QComboBox* combos[4] = {m_midiChannel, m_midiValue, m_midiMin, m_midiMax};
    for (int i = 0; i < 4; ++i) {
        m_midiRadios[i] = new QRadioButton(GetText(kTextMidiRadios[i]), group);
        radios->addButton(m_midiRadios[i]);
        connect(m_midiRadios[i], &QAbstractButton::pressed, this, radioSlots[i]);
        grid->addWidget(m_midiRadios[i], i, 0);
        grid->addWidget(FieldLabel(labels[i], group), i, 1);
        grid->addWidget(combos[i], i, 2);
    }
    layout->addWidget(group);
}

void CSceneKeyDlg::BuildDmx(QVBoxLayout* layout, int universes)
{
    QGroupBox* group = Group(QStringLiteral("DMX"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    auto* radios = new QButtonGroup(group);
    void (CSceneKeyDlg::*radioSlots[3])() = {&CSceneKeyDlg::OnRadioDmxNone, &CSceneKeyDlg::OnRadioDmxLevel,
                                        &CSceneKeyDlg::OnRadioDmxScale};
    for (int i = 0; i < 3; ++i) {
        m_dmxRadios[i] = new QRadioButton(GetText(kTextDmxRadios[i]), group);
        radios->addButton(m_dmxRadios[i]);
        connect(m_dmxRadios[i], &QAbstractButton::pressed, this, radioSlots[i]);
        grid->addWidget(m_dmxRadios[i], i, 0);
    }
    m_dmxUniverse = new QComboBox(group);
    for (int u = 1; u <= universes; ++u)
        m_dmxUniverse->addItem(QStringLiteral("%1 %2").arg(GetText(kTextUniverse)).arg(u));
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

void CSceneKeyDlg::BuildPicture(QVBoxLayout* layout)
{
    QGroupBox* group = Group(GetText(kTextPicture), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 6);
    m_defaultPicture = new QCheckBox(GetText(kTextDefaultPicture), group);
    m_defaultPicture->setChecked(m_item->m_defaultButtonPicture != 0);
    column->addWidget(m_defaultPicture);
    column->addLayout(PathRow(m_browsePicture, m_picturePath, m_item->m_buttonPicturePath, group));
    connect(m_defaultPicture, &QCheckBox::stateChanged, this, &CSceneKeyDlg::OnCheckDefaultButPic);
    connect(m_browsePicture, &QPushButton::clicked, this, &CSceneKeyDlg::OnBrowseButtonPic);
    OnCheckDefaultButPic(m_defaultPicture->checkState());
    layout->addWidget(group);
}

void CSceneKeyDlg::BuildSound(QVBoxLayout* layout)
{
    QGroupBox* group = Group(GetText(kTextSound), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 6);
    m_playSound = new QCheckBox(GetText(kTextPlay), group);
    m_playSound->setChecked(m_item->m_playSound != 0);
    column->addWidget(m_playSound);
    column->addLayout(PathRow(m_browseSound, m_soundPath, m_item->m_soundPath, group));
    connect(m_playSound, &QCheckBox::stateChanged, this, &CSceneKeyDlg::OnCheckPlaySound);
    connect(m_browseSound, &QPushButton::clicked, this, &CSceneKeyDlg::OnBrowseSound);
    OnCheckPlaySound(m_playSound->checkState());
    layout->addWidget(group);
}

void CSceneKeyDlg::SetMidiCombos(int channel, int number, int min, int max, bool range)
{
    m_midiChannel->setCurrentIndex(channel);
    m_midiValue->setCurrentIndex(number - 1);
    m_midiMin->setCurrentIndex(min - 1);
    m_midiMax->setCurrentIndex(max - 1);
    const bool on = channel >= 0;
    m_midiChannel->setEnabled(on);
    m_midiValue->setEnabled(on);
    m_midiMin->setEnabled(range);
    m_midiMax->setEnabled(range);
}

void CSceneKeyDlg::OnRadioMidiNone()
{
    m_midiKind = 0;
    SetMidiCombos(-1, 0, 0, 0, false);
}

void CSceneKeyDlg::OnRadioMidiNote()
{
    m_midiKind = kMidiNote;
    const MidiTrigger& midi = m_item->m_trigger.m_midi;
    SetMidiCombos(midi.m_channel, midi.m_number, 0, 0, false);
}

void CSceneKeyDlg::OnRadioMidiCtrl()
{
    m_midiKind = kMidiCtrl;
    const MidiTrigger& midi = m_item->m_trigger.m_midi;
    // A stored note or program change keeps min and max 0, which no list item
    // shows; the full controller range stands in for them.
    SetMidiCombos(midi.m_channel, midi.m_number, midi.m_min ? midi.m_min : 1, midi.m_max ? midi.m_max : 127,
                  true);
}

void CSceneKeyDlg::OnRadioMidiProg()
{
    m_midiKind = kMidiProg;
    const MidiTrigger& midi = m_item->m_trigger.m_midi;
    SetMidiCombos(midi.m_channel, midi.m_number, 0, 0, false);
}

void CSceneKeyDlg::SetDmxCombos(int universe, int channel, int level, int min, int max)
{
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

void CSceneKeyDlg::OnRadioDmxNone()
{
    m_dmxKind = 0;
    SetDmxCombos(-1, -1, -1, -1, -1);
}

void CSceneKeyDlg::OnRadioDmxLevel()
{
    m_dmxKind = kDmxLevel;
    const DmxTrigger& dmx = m_item->m_trigger.m_dmx;
    SetDmxCombos(dmx.m_universe, dmx.m_channel, dmx.m_threshold, -1, -1);
}

void CSceneKeyDlg::OnRadioDmxScale()
{
    m_dmxKind = kDmxScale;
    const DmxTrigger& dmx = m_item->m_trigger.m_dmx;
    SetDmxCombos(dmx.m_universe, dmx.m_channel, -1, dmx.m_min, dmx.m_max);
}

void CSceneKeyDlg::OnCheckDefaultButPic(int state)
{
    const bool own = state != Qt::Checked;
    m_browsePicture->setEnabled(own);
    m_picturePath->setEnabled(own);
}

void CSceneKeyDlg::OnBrowseButtonPic()
{
    const QString path = EditShell().GetOpenFileName(this, QStringLiteral("Images"),
                                                     QStringLiteral("Images (*.jpg *.bmp *.png)"));
    if (!path.isEmpty())
        m_picturePath->setText(path);
}

void CSceneKeyDlg::OnCheckPlaySound(int state)
{
    const bool on = state == Qt::Checked;
    m_browseSound->setEnabled(on);
    m_soundPath->setEnabled(on);
}

void CSceneKeyDlg::OnBrowseSound()
{
    const QString path = EditShell().GetOpenFileName(
        this, QStringLiteral("Sound"),
        QStringLiteral("Sound files (") + QStringLiteral("*.mp3 *.wav *.wma *.cda *.ogg *.aac") + QStringLiteral(")"));
    if (!path.isEmpty())
        m_soundPath->setText(path);
}

void CSceneKeyDlg::keyPressEvent(QKeyEvent* event)
{
    const QString name = FindKeyName(event->key());
    m_shortcut->setCurrentIndex(name.isEmpty() ? 0 : m_shortcut->findText(name, Qt::MatchFixedString));
    event->accept();
}

void CSceneKeyDlg::SetMidiTrigger(int kind, int channel, int number, int value)
{
    Q_UNUSED(value)
    if (kind < kMidiNote || kind > kMidiProg)
        return;
    if (!m_midiRadios[kind]->isChecked() || m_midiKind != kind) {
        m_midiRadios[kind]->setChecked(true);
        if (kind == kMidiNote)
            OnRadioMidiNote();
        else if (kind == kMidiCtrl)
            OnRadioMidiCtrl();
        else
            OnRadioMidiProg();
    }
    m_midiChannel->setCurrentIndex(channel);
    m_midiValue->setCurrentIndex(number - 1);
}

void CSceneKeyDlg::OnOk()
{
    CTrigger& trigger = m_item->m_trigger;
    trigger.ParseShortCut(m_shortcut->currentText());

    MidiTrigger& midi = trigger.m_midi;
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

    m_item->m_defaultButtonPicture = m_defaultPicture->isChecked() ? 1 : 0;
    m_item->m_buttonPicturePath = m_picturePath->text();
    m_item->LoadButtonPicture();
    trigger.m_autoRelease = m_autoRelease->isChecked() ? 1 : 0;
    if (m_releaseProgram) {
        m_item->m_releaseProgram = m_releaseProgram->isChecked() ? 1 : 0;
    } else if (m_playSound) {
        m_item->m_playSound = m_playSound->isChecked() ? 1 : 0;
        m_item->m_soundPath = m_soundPath->text();
    }
    accept();
}
