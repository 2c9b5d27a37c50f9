/*
 * Builds the live board options page from the settings, keeps the lock, always-on-top and password
 * controls consistent while the user edits, and copies the controls back into the settings in
 * ApplySettings. Trigger buttons work differently: pressing one opens the host's trigger editor on
 * the stored trigger itself. A confirmed edit is therefore in the settings at once, and the button
 * only shows the new text. The two background-image rows share a layout built by BuildImageRow and
 * are enabled or disabled as their check box changes. The constructor calls Retranslate and then
 * replaces the lock text with a longer one.
 */
#include "LivePage.h"

#include "AppSettings.h"
#include "OptionsHost.h"
#include "TextList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text ids passed to GetText or LabelText for titles and labels.
constexpr int kTextOptions = 145;
constexpr int kTextStarting = 166;
constexpr int kTextDisplay = 185;
constexpr int kTextButtons = 193;
constexpr int kTextShortcuts = 348;
constexpr int kTextScenes = 26;
constexpr int kTextPrograms = 271;
constexpr int kTextAlwaysOnTop = 172;
constexpr int kTextLaunch = 163;
constexpr int kTextLock = 164;
constexpr int kTextForceQuit = 187;
constexpr int kTextPassword = 165;
// Labels for m_starts, whose index is also the stored start mode 0, 1 or 2.
constexpr int kStartTexts[3] = {57, 170, 171};
constexpr int kPanelTexts[4] = {243, 244, 245, 246};
constexpr int kTextButtonInfos = 338;
constexpr int kTextImage = 150;
constexpr int kTextSaTriggers = 329;
// Mode texts and kImageModeIcons share one index, which is also the combo row and the stored image
// mode.
constexpr int kImageModeTexts[3] = {326, 327, 328};
const char* const kImageModeIcons[3] = {":/Orvane/Images/Icons/ImageStretch.png",
                                        ":/Orvane/Images/Icons/ImageAdjust.png",
                                        ":/Orvane/Images/Icons/ImageCenter.png"};
// By LiveCommand: blackout, full white, next, pause, dimmer, speed.
constexpr int kTriggerTexts[6] = {361, 362, 2, 363, 245, 246};

// Size radios in screen order and the stored size each stands for.
struct ButtonSize
{
    // Text id of the radio's label.
    int text;
    // Width and height are only shown in the label, through SizeText.
    int width;
    int height;
    // Value kept in m_liveButtonSize for this radio.
    int stored;
};
// Screen order and stored order differ: the first radio (160 x 40) stores 1, the second (160 x 80)
// stores 0, and the third (200 x 100) stores 2. ApplySettings maps back the same way.
constexpr ButtonSize kSizes[3] = {{341, 160, 40, 1}, {342, 160, 80, 0}, {343, 200, 100, 2}};

} // namespace

CLivePage::CLivePage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    AppSettings& settings = m_host.Settings();
    auto* page = new QVBoxLayout(this);

    // "Options" and "Starting" each take the page's width: their texts are
    // too long for half of it with common fonts.
    m_optionsBox = new QGroupBox(this);
    // Always-on-top and launch share row 0, the lock spans both columns of row 1, and the password
    // row spans row 2.
    auto* options = new QGridLayout(m_optionsBox);
    SetGroupMargins(options);
    m_alwaysOnTop = new QCheckBox(m_optionsBox);
    m_launch = new QCheckBox(m_optionsBox);
    m_lock = new QCheckBox(m_optionsBox);
    m_passwordLabel = new QLabel(m_optionsBox);
    m_password = new QLineEdit(m_optionsBox);
    // Typed where others may look: the board's lock is only as good as its secret.
    m_password->setEchoMode(QLineEdit::Password);
    options->addWidget(m_alwaysOnTop, 0, 0);
    options->addWidget(m_launch, 0, 1);
    options->addWidget(m_lock, 1, 0, 1, 2);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_passwordLabel);
    passwordRow->addWidget(m_password);
    options->addLayout(passwordRow, 2, 0, 1, 2);
    page->addWidget(m_optionsBox);

    m_startBox = new QGroupBox(this);
    auto* starts = new QGridLayout(m_startBox);
    SetGroupMargins(starts);
    auto* startGroup = new QButtonGroup(this);
    // The first two start radios sit side by side on row 0, and the third spans both columns of
    // row 1. Column 1 takes the spare width.
    const int startPlaces[3][3] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}};   // row, column, columns
    for (int i = 0; i < 3; ++i) {
        m_starts[i] = new QRadioButton(m_startBox);
        startGroup->addButton(m_starts[i]);
        starts->addWidget(m_starts[i], startPlaces[i][0], startPlaces[i][1], 1, startPlaces[i][2]);
    }
    starts->setColumnStretch(1, 1);
    page->addWidget(m_startBox);

    m_displayBox = new QGroupBox(this);
    auto* display = new QVBoxLayout(m_displayBox);
    SetGroupMargins(display);
    // Iterating by reference stores each new check box in m_panels.
    for (QCheckBox*& panel : m_panels) {
        panel = new QCheckBox(m_displayBox);
        display->addWidget(panel);
    }
    m_buttonsBox = new QGroupBox(GetText(kTextButtons), this);
    auto* buttons = new QVBoxLayout(m_buttonsBox);
    SetGroupMargins(buttons);
    m_buttonInfos = new QCheckBox(m_buttonsBox);
    buttons->addWidget(m_buttonInfos);
    auto* sizeGroup = new QButtonGroup(this);
    for (QRadioButton*& size : m_sizes) {
        size = new QRadioButton(m_buttonsBox);
        sizeGroup->addButton(size);
        buttons->addWidget(size);
    }
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(m_displayBox);
    secondRow->addWidget(m_buttonsBox);
    page->addLayout(secondRow);

    m_shortcutsBox = new QGroupBox(this);
    auto* shortcuts = new QGridLayout(m_shortcutsBox);
    SetGroupMargins(shortcuts);
    // Button i runs handlers[i], and that handler's kLiveTrigger index decides which button text
    // EditTrigger refreshes. This order therefore has to follow the kLiveTrigger constants and the
    // LiveTrigger array.
    void (CLivePage::*const handlers[6])() = {&CLivePage::OnTrigBlackOut, &CLivePage::OnTrigBeamOn,
                                           &CLivePage::OnTrigNext,     &CLivePage::OnTrigPause,
                                           &CLivePage::OnTrigDimmer,   &CLivePage::OnTrigSpeed};
    for (int i = 0; i < kLiveTriggerCount; ++i) {
        m_triggerLabels[i] = new QLabel(m_shortcutsBox);
        m_triggerButtons[i] = new QPushButton(settings.LiveTrigger[std::size_t(i)].GetText(), m_shortcutsBox);
        // Two triggers per grid row, each a label then a button: i = 3 goes to row 1, with its
        // label in column 2 and its button in column 3.
        shortcuts->addWidget(m_triggerLabels[i], i / 2, (i % 2) * 2);
        shortcuts->addWidget(m_triggerButtons[i], i / 2, (i % 2) * 2 + 1);
        connect(m_triggerButtons[i], &QPushButton::pressed, this, handlers[i]);
    }
    page->addWidget(m_shortcutsBox);

    // The rows are filled and enabled inside BuildImageRow. The slots are connected afterwards, so
    // loading the check boxes does not run them.
    m_scene = BuildImageRow(settings.m_sceneImage, settings.m_sceneImageMode, settings.m_sceneImagePath);
    m_program = BuildImageRow(settings.m_programImage, settings.m_programImageMode, settings.m_programImagePath);
    connect(m_scene.on, &QCheckBox::stateChanged, this, &CLivePage::OnCheckImageScene);
    connect(m_scene.browse, &QPushButton::pressed, this, &CLivePage::OnBrowseImageScene);
    connect(m_program.on, &QCheckBox::stateChanged, this, &CLivePage::OnCheckImageProg);
    connect(m_program.browse, &QPushButton::pressed, this, &CLivePage::OnBrowseImageProg);
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_scene.box);
    imageRow->addWidget(m_program.box);
    page->addLayout(imageRow);
    page->addStretch();
    m_saTriggers = new QCheckBox(this);
    page->addWidget(m_saTriggers);

    // Loading.
    m_launch->setChecked(settings.m_liveBoardAtStart);
    m_lock->setChecked(settings.m_liveBoardLocked);
    // Does by hand what OnCheckLockBoard would do, because that slot is not connected until
    // loading is over. It also writes the forced on-top flag into the settings.
    if (settings.m_liveBoardLocked) {
        // A locked board cannot be left behind another window.
        settings.m_liveBoardOnTop = true;
        m_alwaysOnTop->setChecked(true);
        m_alwaysOnTop->setEnabled(false);
        m_password->setEnabled(true);
    } else {
        m_alwaysOnTop->setChecked(settings.m_liveBoardOnTop);
        m_password->setEnabled(false);
    }
    m_password->setText(settings.m_liveBoardPassword);
    // Any stored start mode other than 1 or 2 is shown as the first radio.
    const int start = settings.m_liveStartMode == 1 || settings.m_liveStartMode == 2 ? settings.m_liveStartMode : 0;
    m_starts[start]->setChecked(true);
    m_panels[0]->setChecked(settings.m_liveColor);
    m_panels[1]->setChecked(settings.m_liveBar);
    m_panels[2]->setChecked(settings.m_liveDimmer);
    m_panels[3]->setChecked(settings.m_liveSpeed);
    m_buttonInfos->setChecked(settings.m_buttonInfos);
    // The middle size is checked first as a fallback. The loop then checks the radio whose stored
    // value matches: a stored 2 ends on the third radio, and an unknown value stays on the middle
    // one (stored 0).
    m_sizes[1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        if (kSizes[i].stored == settings.m_liveButtonSize)
            m_sizes[i]->setChecked(true);
    }
    m_saTriggers->setChecked(settings.m_saTriggers);
    // Connected after m_lock is loaded so that loading does not run the slot.
    connect(m_lock, &QCheckBox::stateChanged, this, &CLivePage::OnCheckLockBoard);
    Retranslate();
    // Overrides the plain lock text that Retranslate just set.
    m_lock->setText(QStringLiteral("%1 (%2)").arg(GetText(kTextLock), GetText(kTextForceQuit)));
}

// The returned struct holds only pointers. Every widget belongs to row.box, which is a child of
// the page.
CLivePage::ImageRow CLivePage::BuildImageRow(bool on, int mode, const QString& path)
{
    ImageRow row;
    row.box = new QGroupBox(this);
    auto* column = new QVBoxLayout(row.box);
    SetGroupMargins(column);
    row.on = new QCheckBox(row.box);
    row.mode = new QComboBox(row.box);
    for (int i = 0; i < 3; ++i)
        row.mode->addItem(QIcon(QString::fromLatin1(kImageModeIcons[i])), GetText(kImageModeTexts[i]));
    row.browse = new QPushButton(QStringLiteral("..."), row.box);
    row.browse->setFixedSize(26, 22);
    row.path = new QLineEdit(row.box);
    row.path->setFixedHeight(20);
    auto* top = new QHBoxLayout;
    top->addWidget(row.on);
    top->addStretch();
    top->addWidget(row.mode);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(row.browse);
    bottom->addWidget(row.path);
    column->addLayout(top);
    column->addLayout(bottom);

    row.on->setChecked(on);
    // A hand-edited mode outside the list shows, and is stored back as, the first.
    row.mode->setCurrentIndex(mode >= 0 && mode < row.mode->count() ? mode : 0);
    row.path->setText(path);
    // An unchecked row starts with its mode, browse button and path greyed out.
    EnableImageRow(row, on);
    return row;
}

// The check box itself stays enabled so that it can turn the row back on.
void CLivePage::EnableImageRow(const ImageRow& row, bool enable)
{
    row.mode->setEnabled(enable);
    row.browse->setEnabled(enable);
    row.path->setEnabled(enable);
}

QString CLivePage::SizeText(int textId, int width, int height) const
{
    // For example, text 342 with 160 and 80 gives that text followed by " (160 x 80)".
    return GetText(textId) + QStringLiteral(" (%1 x %2)").arg(width).arg(height);
}

void CLivePage::OnCheckLockBoard(int state)
{
    // Only Qt::Checked counts as locked. Locking forces always-on-top on and greys it out, while
    // unlocking re-enables the box but leaves it checked.
    const bool locked = state == Qt::Checked;
    m_password->setEnabled(locked);
    if (locked)
        m_alwaysOnTop->setChecked(true);
    m_alwaysOnTop->setEnabled(!locked);
}

void CLivePage::OnTrigBlackOut() { EditTrigger(kLiveTriggerBlackout); }
void CLivePage::OnTrigBeamOn() { EditTrigger(kLiveTriggerFullWhite); }
void CLivePage::OnTrigNext() { EditTrigger(kLiveTriggerNext); }
void CLivePage::OnTrigPause() { EditTrigger(kLiveTriggerPause); }
void CLivePage::OnTrigDimmer() { EditTrigger(kLiveTriggerDimmer); }
void CLivePage::OnTrigSpeed() { EditTrigger(kLiveTriggerSpeed); }

void CLivePage::EditTrigger(int index)
{
    // Edits the trigger stored in the settings in place, so ApplySettings has nothing to copy for
    // triggers. The button text is refreshed only when the host's editor returns true.
    CTrigger& trigger = m_host.Settings().LiveTrigger[std::size_t(index)];
    if (m_host.EditTrigger(trigger, this))
        m_triggerButtons[index]->setText(trigger.GetText());
}

void CLivePage::OnCheckImageScene(int state) { EnableImageRow(m_scene, state == Qt::Checked); }
void CLivePage::OnCheckImageProg(int state) { EnableImageRow(m_program, state == Qt::Checked); }
void CLivePage::OnBrowseImageScene() { BrowseImage(m_scene); }
void CLivePage::OnBrowseImageProg() { BrowseImage(m_program); }

void CLivePage::BrowseImage(const ImageRow& row)
{
    const QString path = m_host.GetOpenFileName(this, tr("Images"), tr("Images (*.jpg *.bmp *.png)"));
    // An empty result, such as a cancelled dialog, leaves the old path in place.
    if (!path.isEmpty())
        row.path->setText(path);
}

void CLivePage::ApplySettings()
{
    AppSettings& settings = m_host.Settings();
    // The password is stored even while the lock is off and the field is disabled.
    settings.m_liveBoardPassword = m_password->text();
    // The first checked radio wins, and anything else stores 2.
    settings.m_liveStartMode = m_starts[0]->isChecked() ? 0 : m_starts[1]->isChecked() ? 1 : 2;
    settings.m_liveBoardOnTop = m_alwaysOnTop->isChecked();
    settings.m_liveBoardAtStart = m_launch->isChecked();
    settings.m_liveBoardLocked = m_lock->isChecked();
    settings.m_liveColor = m_panels[0]->isChecked();
    settings.m_liveBar = m_panels[1]->isChecked();
    settings.m_liveDimmer = m_panels[2]->isChecked();
    settings.m_liveSpeed = m_panels[3]->isChecked();
    settings.m_buttonInfos = m_buttonInfos->isChecked();
    // The reverse of kSizes: the middle radio stores 0, the first stores 1, and otherwise 2.
    settings.m_liveButtonSize = m_sizes[1]->isChecked() ? 0 : m_sizes[0]->isChecked() ? 1 : 2;
    settings.m_sceneImage = m_scene.on->isChecked();
    settings.m_sceneImagePath = m_scene.path->text();
    // qMax turns a combo with no current item (-1) into mode 0.
    settings.m_sceneImageMode = qMax(0, m_scene.mode->currentIndex());
    settings.m_programImage = m_program.on->isChecked();
    settings.m_programImagePath = m_program.path->text();
    settings.m_programImageMode = qMax(0, m_program.mode->currentIndex());
    settings.m_saTriggers = m_saTriggers->isChecked();
}

// Sets every title and label except the buttons box title, which is set once in the constructor.
void CLivePage::Retranslate()
{
    m_optionsBox->setTitle(GetText(kTextOptions));
    m_startBox->setTitle(GetText(kTextStarting));
    m_displayBox->setTitle(GetText(kTextDisplay));
    m_shortcutsBox->setTitle(GetText(kTextShortcuts));
    m_scene.box->setTitle(GetText(kTextScenes));
    m_program.box->setTitle(GetText(kTextPrograms));
    m_alwaysOnTop->setText(GetText(kTextAlwaysOnTop));
    m_launch->setText(GetText(kTextLaunch));
    m_lock->setText(GetText(kTextLock));
    m_passwordLabel->setText(LabelText(kTextPassword));
    for (int i = 0; i < 3; ++i) {
        m_starts[i]->setText(GetText(kStartTexts[i]));
        m_sizes[i]->setText(SizeText(kSizes[i].text, kSizes[i].width, kSizes[i].height));
    }
    for (int i = 0; i < 4; ++i)
        m_panels[i]->setText(GetText(kPanelTexts[i]));
    m_buttonInfos->setText(GetText(kTextButtonInfos));
    m_scene.on->setText(GetText(kTextImage));
    m_program.on->setText(GetText(kTextImage));
    m_saTriggers->setText(GetText(kTextSaTriggers));
    // Labels follow the same index as kTriggerTexts and the trigger buttons.
    for (int i = 0; i < kLiveTriggerCount; ++i)
        m_triggerLabels[i]->setText(LabelText(kTriggerTexts[i]));
}
