/*
 * Lays out and drives the stand-alone page: the interface list and the two scene tables in a
 * vertical splitter, the selected interface's settings and clock, the selected scene's triggers,
 * the save button with its memory gauge, and the time line beneath. Edits go straight into each
 * programmable interface's m_saSettings or into the selected scene's m_schedule, while
 * CSaMemoryWriter reads from and writes to the interfaces. The m_busy flag is raised whenever the
 * code fills controls itself, and the handlers return on it, so a programmatic change is not taken
 * for the user's. Show functions copy state into the controls, and On handlers copy it back and
 * then refresh tables, default-scene list, gauge and time line as the change needs. A dropped
 * interface sets m_devicesGone, and a queued ShowDevicesGone rebuilds the device side once nothing
 * is busy.
 */
#include "StandAloneWnd.h"

#include "ControlSeams.h"
#include "DeviceManager.h"
#include "FittedText.h"
#include "MemoryCodecs.h"
#include "OVHourEdit.h"
#include "Project.h"
#include "ProjectHost.h"
#include "SaButtons.h"
#include "SaTableWnd.h"
#include "SaTimeLine.h"
#include "Scene.h"
#include "StandAlonePictures.h"
#include "SummerDatesDlg.h"
#include "TextList.h"
#include "TextWidths.h"
#include "TitleWnd.h"
#include "UsbDevice.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QDropEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Ids for GetText; each m_texts entry pairs a widget with one. The day boxes take kTextSunday + d
// for d from 0 to 6, so the seven day names are read as consecutive ids starting at Sunday.
enum Text {
    kTextName = 0, kTextChannels = 33, kTextDuration = 37, kTextUniverse = 68, kTextWarning = 70,
    kTextTime = 137, kTextProperties = 148, kTextMode = 190, kText16Bits = 191, kTextDevice = 192,
    kTextContacts = 194, kTextRepeat = 196, kTextSunday = 197, kTextStart = 204, kTextEnd = 205,
    kTextTriggers = 208, kTextSummer = 209, kTextUpdateClock = 256, kTextSave = 257, kTextIo = 260,
    kTextDefaultScene = 261, kTextSameStart = 270, kTextNotResponding = 276, kTextDisconnected = 277,
    kTextCurrentClock = 280, kTextClock = 288, kTextRemote = 294, kTextDmxIn = 295, kTextDevices = 307,
    kTextAvailable = 308, kTextInMemory = 309, kTextStepLimit = 330, kTextSceneLimit = 331, kTextMerge = 398,
};

// Appended after the translated text of labels and of the repeat, start and end boxes.
const QString kSuffix = QStringLiteral(" :");
const QColor kGreyRow(220, 220, 220);
// stateChanged hands the state as an int; handlers compare it with this to tell a checked box from
// any other state.
constexpr int kCheckedState = Qt::Checked;
// Button indices run 0 to 9; AssignButton and PatchAll check against this.
constexpr int kButtonCount = 10;
// Remote keys are 1 to 10, and index 0 of the remote box is the blank entry for no key, so box
// index and key number are the same.
constexpr int kRemoteKeys = 10;
// Caps the default-scene box, blank entry included, matching the 0 to 255 range of the staged
// start-scene number.
constexpr int kMaxDefaultEntries = 256;   // entries 0 to 255
constexpr int kMinuteMs = 60000;
constexpr int kHourMs = 3600000;
// Interfaces of this model get 31 contacts and all others 15, in FillContacts and PatchAll.
const QString kTrigModel = QStringLiteral("OVSA TRIG");
// The layout's sizes; controls and groups grow where the fonts need more.
constexpr int kChoiceWidth = 138;       // mode, I/O configuration, default scene
constexpr int kOptionWidth = 291;       // 16 bits, summer time, merge
constexpr int kClockButtonWidth = 240;
constexpr int kSaveWidth = 312;
constexpr int kSettingsHeight = 220;    // device and clock groups
constexpr int kTriggersHeight = 260;
// Index of the duration column in both scene tables, which RefreshSceneTables widens to its texts.
constexpr int kColumnDuration = 1;   // of the scene tables

// Pads to two digits for the remote and contact entries: 7 gives "07", 12 gives "12".
QString TwoDigits(int n)
{
    return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
}

// Turns a stored millisecond count into a time of day: a negative count gives midnight, and a day
// or more wraps, so 90,000,000 ms gives 01:00.
QTime MsToTime(int ms)
{
    return ms < 0 ? QTime(0, 0) : QTime::fromMSecsSinceStartOfDay(ms % 86400000);
}

// Picks the channel-count table by memory class, family and memory variant; the result may be
// null, and FillCountBox then leaves its box empty.
const ChannelCountTable* CountTable(const CUsbDevice* device)
{
    return ChannelCountTableFor(MemoryClassOf(device->m_family, device->m_hasMemory), device->m_family,
                                device->m_memoryVariant);
}

} // namespace

// ---------------------------------------------------------------- construction

CStandAloneWnd::CStandAloneWnd(CDeviceManager* devices, QWidget* parent) : QWidget(parent), m_devices(devices)
{
    // Busy for the whole construction: the controls fire signals as they are filled, and the
    // handlers must ignore them. It is cleared only after Connect and the first Show calls.
    m_busy = true;
    // The writer gets the device manager, the project and this page; g_project must already exist
    // here and in the Build functions.
    m_writer = std::make_unique<CSaMemoryWriter>(*devices, *g_project, *this);

    QGroupBox* deviceGroup = BuildDeviceGroup();
    QGroupBox* clockGroup = BuildClockGroup();
    QGroupBox* triggerGroup = BuildTriggersGroup();

    m_save = new QPushButton(this);
    m_save->setFixedWidth(kSaveWidth);
    m_texts.push_back({m_save, kTextSave, QString()});
    // Memory gauge in percent of the current interface's capacity, set by UpdateMemoryGauge.
    m_gauge = new QProgressBar(this);
    m_gauge->setFixedWidth(522);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    auto* writeRow = new QHBoxLayout;
    writeRow->setContentsMargins(0, 0, 0, 0);
    writeRow->setSpacing(8);
    writeRow->addWidget(m_save);
    writeRow->addWidget(m_gauge);
    writeRow->addStretch();

    auto* lower = new QVBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(triggerGroup);
    lower->addLayout(writeRow);
    lower->addStretch();
    auto* right = new QGridLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    right->addWidget(deviceGroup, 0, 0);
    right->addWidget(clockGroup, 0, 1);
    right->addLayout(lower, 1, 0, 1, 2);

    // BuildColumns hands back the vertical splitter holding the device list and both scene tables.
    QWidget* splitter = nullptr;
    BuildColumns(splitter);
    // Made without a parent; the page layout adopts it below.
    m_timeLine = new CSaTimeLine;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(splitter);
    row->addLayout(right);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addLayout(row);
    page->addWidget(m_timeLine);

    // Texts come first because FitToFonts, which UpdateTexts ends with, sizes controls by their
    // texts.
    UpdateTexts();
    // Before the first reads: an interface they drop is shown gone at once.
    connect(m_devices, &CDeviceManager::deviceRemoved, this, [this](CUsbDevice*) {
        m_devicesGone = true;
        QMetaObject::invokeMethod(this, &CStandAloneWnd::ShowDevicesGone, Qt::QueuedConnection);
    });
    // The reads come first: one that finds an interface silent drops it, and
    // the rows then show only the interfaces still there. Once: a drop later
    // must not read the others again over what the user changed on them.
    ReadDeviceSettings();
    // RefreshDeviceList sets the family flags, m_dmxInOffered and m_deviceRow that the later calls
    // read, and it resets m_devicesGone, so drops during the reads are already reflected in the
    // list it builds.
    RefreshDeviceList();
    RefreshSceneTables(false, false, false);
    // The staged default-scene number is brought in line before the default-scene box is filled
    // from it.
    SyncDefaultSceneNumber();
    FillDefaultSceneList();
    ShowDeviceSettings();
    ShowSceneTriggers();
    // The handlers are connected only now, once the controls hold their first values.
    Connect();
    m_busy = false;
    // Catches an interface that the capacity read in ShowDeviceSettings found silent, now that
    // m_busy is clear.
    ShowDevicesGone();
}

// Rebuilds the device side when a drop was signalled or a shown programmable interface no longer
// counts as programmable. While m_busy or the writer is busy it does nothing; m_devicesGone then
// stays set, and a later call, such as the one ending OnDeviceChanged or an Apply handler, does
// the work.
void CStandAloneWnd::ShowDevicesGone()
{
    const bool closed = std::any_of(m_shownProgrammable.begin(), m_shownProgrammable.end(),
                                    [](const CDeviceRef& d) { return !CSaMemoryWriter::IsProgrammable(d); });
    if (!(m_devicesGone || closed) || m_busy || m_writer->IsBusy())
        return;
    m_busy = true;
    RefreshDeviceList();
    ShowDeviceSettings();
    FillDefaultSceneList();
    UpdateMoveActions();
    ShowSceneTriggers();
    m_busy = false;
}

CStandAloneWnd::~CStandAloneWnd() = default;

// Builds the device settings group: mode, I/O and default scene span the grid's width, the two
// universe and channel-count pairs share rows 3 and 4, and the three options fill rows 5 to 7.
// Every label and option goes into m_texts so that UpdateTexts gives it its text.
QGroupBox* CStandAloneWnd::BuildDeviceGroup()
{
    m_deviceGroup = new QGroupBox(this);
    m_deviceGroup->setFixedHeight(kSettingsHeight);
    m_texts.push_back({m_deviceGroup, kTextDevice, QString()});
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(6, 2, 6, 6);
    const auto label = [&](int id, const QString& suffix) {
        auto* l = new QLabel(m_deviceGroup);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_texts.push_back({l, id, suffix});
        return l;
    };
    const auto combo = [&](int width) {
        auto* c = new QComboBox(m_deviceGroup);
        // A width of 0 leaves the box at its natural width.
        if (width)
            c->setFixedWidth(width);
        return c;
    };
    m_mode = combo(kChoiceWidth);
    // Index 0 is master and index 1 slave, the value that m_mode stores.
    m_mode->addItems({QStringLiteral("Master"), QStringLiteral("Slave")});
    m_io = combo(kChoiceWidth);
    // The index is m_ioConfig: 1 adds a second output universe, and 2 turns the second port into
    // an input, which forces its count to a full universe and offers merge.
    m_io->addItems({QStringLiteral("DMX 1 Out"), QStringLiteral("DMX 1 Out / DMX 2 Out"),
                    QStringLiteral("DMX 1 Out / DMX 2 In")});
    m_defaultScene = combo(kChoiceWidth);
    m_universe1 = combo(0);
    m_universe2 = combo(0);
    // Entry u-1 shows "U" and then u, so the box index is the 0-based universe that m_universe1
    // and m_universe2 store.
    for (int u = 1; u <= g_project->m_universeCount; ++u) {
        m_universe1->addItem(QStringLiteral("U%1").arg(u));
        m_universe2->addItem(QStringLiteral("U%1").arg(u));
    }
    // FillCountBox fills these for each interface.
    m_count1 = combo(0);
    m_count2 = combo(0);
    grid->addWidget(label(kTextMode, kSuffix), 0, 0, 1, 2);
    grid->addWidget(m_mode, 0, 2, 1, 2);
    grid->addWidget(label(kTextIo, kSuffix), 1, 0, 1, 2);
    grid->addWidget(m_io, 1, 2, 1, 2);
    grid->addWidget(label(kTextDefaultScene, kSuffix), 2, 0, 1, 2);
    grid->addWidget(m_defaultScene, 2, 2, 1, 2);
    grid->addWidget(label(kTextUniverse, QStringLiteral(" 1 :")), 3, 0);
    grid->addWidget(m_universe1, 3, 1);
    grid->addWidget(label(kTextChannels, kSuffix), 3, 2);
    grid->addWidget(m_count1, 3, 3);
    grid->addWidget(label(kTextUniverse, QStringLiteral(" 2 :")), 4, 0);
    grid->addWidget(m_universe2, 4, 1);
    grid->addWidget(label(kTextChannels, kSuffix), 4, 2);
    grid->addWidget(m_count2, 4, 3);
    const auto check = [&](int id, int row) {
        auto* c = new QCheckBox(m_deviceGroup);
        c->setFixedWidth(kOptionWidth);
        m_texts.push_back({c, id, QString()});
        grid->addWidget(c, row, 0, 1, 4);
        return c;
    };
    m_16bits = check(kText16Bits, 5);
    m_summerTime = check(kTextSummer, 6);
    m_merge = check(kTextMerge, 7);
    m_deviceGroup->setLayout(grid);
    return m_deviceGroup;
}

// Builds the clock group: the time edit, the calendar below it across six rows, the picture beside
// them and the two clock buttons under the picture. The outer row's stretch keeps the grid at the
// left.
QGroupBox* CStandAloneWnd::BuildClockGroup()
{
    m_clockGroup = new QGroupBox(this);
    m_clockGroup->setFixedHeight(kSettingsHeight);
    m_texts.push_back({m_clockGroup, kTextClock, QString()});
    auto* outer = new QHBoxLayout(m_clockGroup);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(6, 2, 6, 6);
    auto* timeLabel = new QLabel(m_clockGroup);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_texts.push_back({timeLabel, kTextTime, kSuffix});
    m_clockTime = new COVHourEdit(m_clockGroup);
    m_clockDate = NewDateCalendar(m_clockGroup);
    auto* picture = new QLabel(m_clockGroup);
    picture->setPixmap(StandAlonePicture(QStringLiteral("StandAlone/Trigger.png")));
    picture->setAlignment(Qt::AlignCenter);
    m_updateClock = new QPushButton(m_clockGroup);
    m_updateClock->setFixedWidth(kClockButtonWidth);
    m_texts.push_back({m_updateClock, kTextUpdateClock, QString()});
    m_currentClock = new QPushButton(m_clockGroup);
    m_currentClock->setFixedWidth(kClockButtonWidth);
    m_texts.push_back({m_currentClock, kTextCurrentClock, QString()});
    grid->addWidget(timeLabel, 0, 0);
    grid->addWidget(m_clockTime, 0, 1);
    grid->addWidget(m_clockDate, 1, 0, 6, 2);
    grid->addWidget(picture, 0, 2, 5, 1);
    grid->addWidget(m_updateClock, 5, 2);
    grid->addWidget(m_currentClock, 6, 2);
    outer->addLayout(grid);
    outer->addStretch();
    return m_clockGroup;
}

// Builds the triggers group: the buttons panel, remote, contact, DMX input and repeat on the left,
// and start and end times with their calendars and the seven day boxes on the right. Times and
// calendars start disabled; ShowSceneTriggers enables them when their box is checked.
QGroupBox* CStandAloneWnd::BuildTriggersGroup()
{
    m_triggerGroup = new QGroupBox(this);
    m_triggerGroup->setFixedHeight(kTriggersHeight);
    m_texts.push_back({m_triggerGroup, kTextTriggers, QString()});
    auto* outer = new QHBoxLayout(m_triggerGroup);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(6, 2, 6, 6);
    const auto label = [&](int id) {
        auto* l = new QLabel(m_triggerGroup);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_texts.push_back({l, id, kSuffix});
        return l;
    };
    const auto check = [&](int id, const QString& suffix) {
        auto* c = new QCheckBox(m_triggerGroup);
        m_texts.push_back({c, id, suffix});
        return c;
    };
    m_buttons = new CSaButtons(this);
    // Constructed with the page and then reparented into the group, so it sits in the group's
    // grid.
    m_buttons->setParent(m_triggerGroup);
    m_buttons->setFixedSize(CSaButtons::kWidth, CSaButtons::kHeight);
    m_remote = new QComboBox(m_triggerGroup);
    // The blank entry at index 0 stands for no key.
    m_remote->addItem(QString());
    for (int k = 1; k <= kRemoteKeys; ++k)
        m_remote->addItem(TwoDigits(k));
    m_contact = new QComboBox(m_triggerGroup);
    FillContacts();
    m_dmxInChannel = new QComboBox(m_triggerGroup);
    // The channel box has a blank entry at 0, so its index equals the channel from 1 to 255. The
    // level box has none, so its index is the level minus 1. The handlers and ShowSceneTriggers
    // both keep this offset.
    m_dmxInChannel->addItem(QString());
    m_dmxInLevel = new QComboBox(m_triggerGroup);
    for (int v = 1; v <= 255; ++v) {
        m_dmxInChannel->addItem(QString::number(v));
        m_dmxInLevel->addItem(QString::number(v));
    }
    m_repeat = check(kTextRepeat, kSuffix);
    m_repeatTime = new COVHourEdit(m_triggerGroup);
    m_repeatTime->setEnabled(false);
    m_startCheck = check(kTextStart, kSuffix);
    m_startTime = new COVHourEdit(m_triggerGroup);
    m_startTime->setEnabled(false);
    m_endCheck = check(kTextEnd, kSuffix);
    m_endTime = new COVHourEdit(m_triggerGroup);
    m_endTime->setEnabled(false);
    m_startDate = NewDateCalendar(m_triggerGroup);
    m_startDate->setEnabled(false);
    m_endDate = NewDateCalendar(m_triggerGroup);
    m_endDate->setEnabled(false);
    auto* daysRow = new QHBoxLayout;
    daysRow->setSpacing(2);
    daysRow->setContentsMargins(0, 0, 0, 0);
    // m_days[0] is Sunday; the day handlers wired in Connect follow the same order.
    for (int d = 0; d < 7; ++d) {
        m_days[d] = check(kTextSunday + d, QString());
        daysRow->addWidget(m_days[d]);
    }
    grid->addWidget(m_buttons, 0, 0, 5, 3);
    grid->addWidget(label(kTextRemote), 5, 0);
    grid->addWidget(m_remote, 5, 1, 1, 2);
    grid->addWidget(label(kTextContacts), 6, 0);
    grid->addWidget(m_contact, 6, 1, 1, 2);
    grid->addWidget(label(kTextDmxIn), 7, 0);
    grid->addWidget(m_dmxInChannel, 7, 1);
    grid->addWidget(m_dmxInLevel, 7, 2);
    grid->addWidget(m_repeat, 8, 0);
    grid->addWidget(m_repeatTime, 8, 1, 1, 2);
    grid->addWidget(m_startCheck, 0, 3);
    grid->addWidget(m_startTime, 0, 4);
    grid->addWidget(m_endCheck, 0, 5);
    grid->addWidget(m_endTime, 0, 6);
    grid->addWidget(m_startDate, 1, 3, 6, 2);
    grid->addWidget(m_endDate, 1, 5, 6, 2);
    grid->addLayout(daysRow, 7, 3, 1, 4);
    outer->addLayout(grid);
    outer->addStretch();
    return m_triggerGroup;
}

// Builds the left column: three title strips, a toolbar of seven actions with the memory title
// after them, the device list and the two scene tables. Each title and its body share one pane of
// a vertical splitter.
void CStandAloneWnd::BuildColumns(QWidget*& splitterOut)
{
    m_devicesTitle = new CTitleWnd(QString(), this);
    m_availableTitle = new CTitleWnd(QString(), this);
    m_memoryTitle = new CTitleWnd(QString(), this);
    // The memory title sits in the toolbar beside the actions and takes the width they leave.
    m_memoryTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // kIcons and handlers run in parallel, entry i being action i. UpdateMoveActions enables
    // actions 0, 1 and 2 by index, so the order must stay: clear memory, scene up, scene down.
    static const char* const kIcons[] = {"Icons/AllUp.png", "Icons/Up.png", "Icons/Down.png", "Icons/AllDown.png",
                                         "StandAlone/SmallButton.png", "StandAlone/Remote.png",
                                         "StandAlone/Contact.png"};
    void (CStandAloneWnd::*const handlers[])() = {&CStandAloneWnd::OnClearMemory,   &CStandAloneWnd::OnSceneUp,
                                               &CStandAloneWnd::OnSceneDown,     &CStandAloneWnd::OnAllScenesDown,
                                               &CStandAloneWnd::OnPatchAllButtons, &CStandAloneWnd::OnPatchAllRemotes,
                                               &CStandAloneWnd::OnPatchAllContacts};
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < 7; ++i) {
        m_actions[i] = new QAction(StandAloneIcon(QLatin1String(kIcons[i])), QString(), this);
        connect(m_actions[i], &QAction::triggered, this, handlers[i]);
        m_toolBar->addAction(m_actions[i]);
    }
    m_toolBar->addWidget(m_memoryTitle);

    m_deviceList = new CSaDeviceList(this);
    m_available = new CSaTableWnd(CSaTableWnd::Available, this);
    m_memory = new CSaTableWnd(CSaTableWnd::Memory, this);
    // Columns 0 and 1 use colour delegates and column 2 properties delegates, each table with its
    // own pair.
    m_available->setItemDelegateForColumn(0, &m_noMemColor);
    m_available->setItemDelegateForColumn(1, &m_noMemColor);
    m_available->setItemDelegateForColumn(2, &m_noMemProperties);
    m_memory->setItemDelegateForColumn(0, &m_memColor);
    m_memory->setItemDelegateForColumn(1, &m_memColor);
    m_memory->setItemDelegateForColumn(2, &m_memProperties);
    // The scenes' names are the user's, of any length.
    FollowCellTexts(m_available);
    FollowCellTexts(m_memory);
    // One width for all six, so the panes line up.
    for (QWidget* w : std::initializer_list<QWidget*>{m_devicesTitle, m_deviceList, m_availableTitle, m_available,
                                                      m_toolBar, m_memory})
        w->setFixedWidth(480);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(4);
    // Each pane holds a title and its body with no gap, and sits in the splitter so the user can
    // resize the three panes.
    const auto pane = [&](QWidget* top, QWidget* body) {
        auto* w = new QWidget(this);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(top);
        l->addWidget(body);
        splitter->addWidget(w);
    };
    pane(m_devicesTitle, m_deviceList);
    pane(m_availableTitle, m_available);
    pane(m_toolBar, m_memory);
    splitterOut = splitter;
}

// Sets each registered widget's text to GetText(id) plus its suffix, by kind: labels, buttons (the
// check boxes included, being QAbstractButton) and group titles. It then replaces the title
// strips, sets the table headers and refits sizes to the new texts.
void CStandAloneWnd::UpdateTexts()
{
    for (const TextRef& t : m_texts) {
        const QString text = GetText(t.id) + t.suffix;
        if (auto* l = qobject_cast<QLabel*>(t.widget))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(t.widget))
            b->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(t.widget))
            g->setTitle(text);
    }
    // The title strips take their text at construction only.
    const auto retitle = [this](CTitleWnd*& title, int id) {
        // The fresh strip takes the old one's place in its parent's layout; replaceWidget returns
        // the layout item that held the old strip, and that item is deleted. The reference is then
        // pointed at the fresh strip.
        auto* fresh = new CTitleWnd(GetText(id), this);
        fresh->setFixedWidth(480);
        fresh->setSizePolicy(title->sizePolicy());
        if (QLayout* layout = title->parentWidget() ? title->parentWidget()->layout() : nullptr)
            delete layout->replaceWidget(title, fresh);
        // The memory title is appended to the toolbar after the actions, with its width limits
        // lifted.
        if (title == m_memoryTitle) {
            fresh->setMinimumWidth(0);
            fresh->setMaximumWidth(QWIDGETSIZE_MAX);
            m_toolBar->insertWidget(nullptr, fresh);
        }
        delete title;
        title = fresh;
    };
    retitle(m_devicesTitle, kTextDevices);
    retitle(m_availableTitle, kTextAvailable);
    retitle(m_memoryTitle, kTextInMemory);
    // Both tables share the three headers: name, duration and properties.
    for (CSaTableWnd* table : {m_available, m_memory})
        table->setHorizontalHeaderLabels({GetText(kTextName), GetText(kTextDuration), GetText(kTextProperties)});
    FitToFonts();
}

void CStandAloneWnd::FitToFonts()
{
    // The layout's sizes suit narrow fonts only: every choice and option
    // shows its text whole, and the groups grow to hold their rows apart.
    SetFixedWidthForFonts(m_io, kChoiceWidth);   // the longest choice
    // Mode and default scene take the width the I/O box received, so the three boxes form one
    // column.
    for (QComboBox* box : {m_mode, m_defaultScene})
        box->setFixedWidth(m_io->maximumWidth());   // one column
    for (QCheckBox* box : {m_16bits, m_summerTime, m_merge})
        SetFixedWidthForFonts(box, kOptionWidth);
    for (QPushButton* button : {m_updateClock, m_currentClock})
        SetFixedWidthForFonts(button, kClockButtonWidth);
    SetFixedWidthForFonts(m_save, kSaveWidth);
    // The device and clock groups stand side by side at one height.
    SetFixedHeightForFonts(m_deviceGroup, kSettingsHeight);
    // The clock group is fitted starting from the device group's height, and the device group then
    // takes the clock group's height, so the two end at one height.
    SetFixedHeightForFonts(m_clockGroup, m_deviceGroup->maximumHeight());
    m_deviceGroup->setFixedHeight(m_clockGroup->maximumHeight());
    SetFixedHeightForFonts(m_triggerGroup, kTriggersHeight);
}

// Wires controls to handlers after the first fill. The device list reacts to itemClicked and not
// to selection changes, so setCurrentRow in RefreshDeviceList reaches no handler. The buttons act
// on pressed.
void CStandAloneWnd::Connect()
{
    const auto index = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_deviceList, &QListWidget::itemClicked, this, &CStandAloneWnd::OnDeviceChanged);
    connect(m_available, &QTableWidget::itemSelectionChanged, this, &CStandAloneWnd::OnSelSceneChanged);
    connect(m_memory, &QTableWidget::itemSelectionChanged, this, &CStandAloneWnd::OnSelMemoryChanged);
    connect(m_mode, index, this, &CStandAloneWnd::OnModeChanged);
    connect(m_io, index, this, &CStandAloneWnd::OnIOConfigChanged);
    connect(m_defaultScene, index, this, &CStandAloneWnd::OnDefaultSceneChanged);
    connect(m_universe1, index, this, &CStandAloneWnd::OnUniverse1Changed);
    connect(m_universe2, index, this, &CStandAloneWnd::OnUniverse2Changed);
    connect(m_count1, index, this, &CStandAloneWnd::OnNbChanU1Changed);
    connect(m_count2, index, this, &CStandAloneWnd::OnNbChanU2Changed);
    connect(m_16bits, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheck16Bits);
    connect(m_summerTime, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheckSummerTime);
    connect(m_merge, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheckMergeInOut);
    connect(m_clockTime, &COVHourEdit::timeChanged, this, &CStandAloneWnd::OnTimeDeviceChanged);
    connect(m_clockDate, &QCalendarWidget::selectionChanged, this, &CStandAloneWnd::OnDateDeviceChanged);
    connect(m_clockDate, &QCalendarWidget::currentPageChanged, this, &CStandAloneWnd::OnPageDeviceChanged);
    connect(m_remote, index, this, &CStandAloneWnd::OnRemoteChanged);
    connect(m_contact, index, this, &CStandAloneWnd::OnContactsChanged);
    connect(m_dmxInChannel, index, this, &CStandAloneWnd::OnDmxInChanChanged);
    connect(m_dmxInLevel, index, this, &CStandAloneWnd::OnDmxInLevelChanged);
    connect(m_repeat, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheckRepeat);
    connect(m_repeatTime, &COVHourEdit::timeChanged, this, &CStandAloneWnd::OnTimeRepeatChanged);
    connect(m_startCheck, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheckStartTime);
    connect(m_startTime, &COVHourEdit::timeChanged, this, &CStandAloneWnd::OnTimeStartChanged);
    connect(m_endCheck, &QCheckBox::stateChanged, this, &CStandAloneWnd::OnCheckEndTime);
    connect(m_endTime, &COVHourEdit::timeChanged, this, &CStandAloneWnd::OnTimeEndChanged);
    connect(m_startDate, &QCalendarWidget::selectionChanged, this, &CStandAloneWnd::OnDateStartChanged);
    connect(m_startDate, &QCalendarWidget::currentPageChanged, this, &CStandAloneWnd::OnPageStartChanged);
    connect(m_endDate, &QCalendarWidget::selectionChanged, this, &CStandAloneWnd::OnDateEndChanged);
    connect(m_endDate, &QCalendarWidget::currentPageChanged, this, &CStandAloneWnd::OnPageEndChanged);
    // Parallel to m_days: entry d handles day d, Sunday first.
    void (CStandAloneWnd::*const days[])(int) = {&CStandAloneWnd::OnCheckSunday,   &CStandAloneWnd::OnCheckMonday,
                                                 &CStandAloneWnd::OnCheckTuesday,  &CStandAloneWnd::OnCheckWednesday,
                                                 &CStandAloneWnd::OnCheckThursday, &CStandAloneWnd::OnCheckFriday,
                                                 &CStandAloneWnd::OnCheckSaturday};
    for (int d = 0; d < 7; ++d)
        connect(m_days[d], &QCheckBox::stateChanged, this, days[d]);
    connect(m_updateClock, &QPushButton::pressed, this, &CStandAloneWnd::ApplyDateTime);
    connect(m_currentClock, &QPushButton::pressed, this, &CStandAloneWnd::ApplyCurrentDateTime);
    connect(m_save, &QPushButton::pressed, this, &CStandAloneWnd::ApplyScenes);
}

// ---------------------------------------------------------------- host

void CStandAloneWnd::ShowSplashMessage(const QString& text)
{
    // Does nothing when there is no project or no host.
    if (g_project && g_project->GetHost())
        g_project->GetHost()->ShowSplashMessage(text);
}

void CStandAloneWnd::CloseSplash()
{
    if (g_project && g_project->GetHost())
        g_project->GetHost()->CloseSplash();
}

// Modal warning with a single OK button, run through ControlSeams().Exec.
void CStandAloneWnd::ShowWarning(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    ControlSeams().Exec(&box);
}

void CStandAloneWnd::SetPageEnabled(bool enabled)
{
    setEnabled(enabled);
}

// m_now, when set, takes the place of the system clock for the start-time default and the
// summer-dates dialog.
QDateTime CStandAloneWnd::CurrentDateTime()
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void CStandAloneWnd::SetModified()
{
    if (g_project && g_project->GetHost())
        g_project->GetHost()->SetModified();
}

bool CStandAloneWnd::IsOwnDrag(const QDropEvent* event) const
{
    // The marker is set only while a drag that began in a table runs; a drag
    // from elsewhere, even one carrying table rows, is no scene of this page.
    if (m_dragSource == 0 || !event->mimeData()
        || !event->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")))
        return false;
    // A drop whose source is unknown still counts; one from any other widget does not.
    const QObject* source = event->source();
    return !source || source == m_available || source == m_memory;
}

// The time line is left alone while a family-1 interface is shown, since ShowSceneTriggers then
// shows no triggers.
void CStandAloneWnd::RepaintTimeLine()
{
    if (!m_family1)
        m_timeLine->Strip()->update();
}

// ---------------------------------------------------------------- devices

void CStandAloneWnd::ReadDeviceSettings()
{
    // Reads each programmable interface's memory configuration into its settings. Slave mode,
    // summer time and merge are kept only for family 2, and an I/O value above 2 is read as 0. A
    // failed read leaves the settings as they were. Family-2 interfaces also have their clock
    // read.
    for (CUsbDevice* d : m_devices->Devices()) {
        if (!CSaMemoryWriter::IsProgrammable(d))
            continue;
        SaDeviceSettings& s = *d->m_saSettings;
        const bool f2 = d->m_family == 2;
        if (m_devices->ReadMemoryConfig(d)) {
            const SaMemoryConfig& c = m_devices->m_saConfig;
            // A family-1 interface always comes out as master (0).
            s.m_mode = f2 && c.m_slave ? 1 : 0;
            s.m_ioConfig = c.m_ioConfig > 2 ? 0 : c.m_ioConfig;
            s.m_summerTime = f2 && c.m_summerTime;
            s.m_mergeInOut = f2 && c.m_merge;
        }
        if (f2)
            m_writer->ReadClockFromDevice(d);
    }
}

// Rebuilds the list with one row per interface, numbered from 1 in the manager's order. Closed
// interfaces show their state on grey, and open ones without memory are grey too. Each
// programmable interface is recorded in m_shownProgrammable for ShowDevicesGone and sets the
// family flags, and a channel count of 0 is replaced by the writer's rounded count for its
// universe.
void CStandAloneWnd::RefreshDeviceList()
{
    m_devicesGone = false;
    m_shownProgrammable.clear();

    m_noDevice = true;
    m_saPresent = m_family2 = m_family1 = m_dmxInOffered = false;
    m_deviceList->clear();
    bool masterFound = false;
    const ::DeviceList devices = m_devices->Devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        CUsbDevice* d = devices[i];
        auto* item = new QListWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        const int n = int(i) + 1;
        if (!d->IsOpen()) {
            item->setText(QStringLiteral("Device #%1 : %2")
                              .arg(n)
                              .arg(GetText(d->m_notResponding ? kTextNotResponding : kTextDisconnected)));
            item->setBackground(kGreyRow);
            m_deviceList->addItem(item);
            continue;
        }
        m_noDevice = false;
        item->setText(QStringLiteral("Device #%1 : %2").arg(n).arg(ShownInterfaceName(d->m_displayText)));
        if (!d->m_hasMemory)
            item->setBackground(kGreyRow);
        m_deviceList->addItem(item);
        if (!CSaMemoryWriter::IsProgrammable(d))
            continue;
        m_saPresent = true;
        m_shownProgrammable.push_back(d);
        SaDeviceSettings& s = *d->m_saSettings;
        const bool f2 = d->m_family == 2;
        (f2 ? m_family2 : m_family1) = true;
        // DMX input triggers are offered once any family-2 interface has a second port.
        if (f2 && d->m_hasSecondPort)
            m_dmxInOffered = true;
        if (s.m_channelCount1 == 0)
            s.m_channelCount1 = m_writer->RoundChannelCount(d, s.m_universe1);
        if (s.m_channelCount2 == 0)
            s.m_channelCount2 = m_writer->RoundChannelCount(d, s.m_universe2);
        // One master among the family-2 interfaces: the first that says so.
        if (f2 && s.m_mode == 0) {
            if (masterFound)
                s.m_mode = 1;
            masterFound = true;
        }
    }
    // With no interface open at all, the DMX input controls stay available.
    if (!m_saPresent && m_noDevice)
        m_dmxInOffered = true;
    if (m_saPresent) {
        // No family-2 interface claimed master, so the first one in device order is made master.
        if (!masterFound && m_family2)
            MakeFirstMaster();
        // Row 0 is selected even when that interface is not programmable; ShowDeviceSettings then
        // shows no settings. With no programmable interface, m_deviceRow keeps its earlier value.
        m_deviceRow = 0;
        m_deviceList->setCurrentRow(0);
    }
}

// Walks the same order as RefreshDeviceList, so the master is the first family-2 interface listed.
void CStandAloneWnd::MakeFirstMaster()
{
    for (CUsbDevice* d : m_devices->Devices())
        if (CSaMemoryWriter::IsProgrammable(d) && d->m_family == 2) {
            d->m_saSettings->m_mode = 0;
            return;
        }
}

// Also checks that the manager still holds m_device, so a pointer to a dropped interface counts as
// none.
bool CStandAloneWnd::CurrentProgrammable() const
{
    return m_device && m_devices->HasDevice(m_device) && CSaMemoryWriter::IsProgrammable(m_device);
}

bool CStandAloneWnd::CurrentFamily2() const
{
    return CurrentProgrammable() && m_device->m_family == 2;
}

// Fills the box with the first entries of the interface's table, each item's data holding its
// count for SelectCount. How many depends on family, variant and whether the interface has fewer
// channels than a universe: a full-universe family-2 interface gets 14, a narrow one 3. A missing
// table leaves the box empty.
void CStandAloneWnd::FillCountBox(QComboBox* box, const CUsbDevice* device)
{
    box->clear();
    const ChannelCountTable* table = CountTable(device);
    if (!table)
        return;
    const bool narrow = device->m_channelCount < quint32(kUniverseSize);
    int entries;
    if (device->m_family == 2)
        entries = narrow ? 3 : 14;
    else if (device->m_memoryVariant == 2)
        entries = narrow ? 7 : 16;
    else
        entries = narrow ? 5 : 16;
    for (int i = 0; i < entries && i < int(table->size()); ++i)
        box->addItem(QString::number((*table)[std::size_t(i)]), int((*table)[std::size_t(i)]));
}

// A count not in the box gives index -1, which shows blank.
void CStandAloneWnd::SelectCount(QComboBox* box, int count)
{
    box->setCurrentIndex(box->findData(count));
}

// Offers 31 contacts for kTrigModel and 15 otherwise, plus a blank entry. A box that already has
// that size is left as it is, which keeps its selection and fires no index change.
void CStandAloneWnd::FillContacts()
{
    const int count = m_device && m_device->m_model == kTrigModel ? 31 : 15;
    if (m_contact->count() == count + 1)
        return;
    m_contact->clear();
    m_contact->addItem(QString());
    for (int c = 1; c <= count; ++c)
        m_contact->addItem(TwoDigits(c));
}

// Shows the interface at m_deviceRow. All device controls are disabled first, then only those it
// supports are enabled: mode, 16 bits, summer time and clock for family 2, merge only with I/O 2,
// and the second universe and count only with I/O 1. The busy state from entry is restored on both
// return paths.
void CStandAloneWnd::ShowDeviceSettings()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    const ::DeviceList devices = m_devices->Devices();
    // An out-of-range row leaves no interface chosen.
    m_device = m_deviceRow >= 0 && m_deviceRow < int(devices.size()) ? devices[std::size_t(m_deviceRow)] : nullptr;
    // The capacity read may find the interface silent and drop it: then it is shown as none.
    if (CurrentProgrammable() && m_devices->ReadMemoryCapacity(m_device))
        m_device->m_saSettings->m_memoryCapacity = m_devices->m_memoryCapacity;
    QWidget* deviceControls[] = {m_mode,   m_io,       m_universe1,   m_universe2,    m_count1, m_count2,
                                 m_16bits, m_summerTime, m_merge,     m_clockTime,    m_clockDate,
                                 m_updateClock, m_currentClock};
    for (QWidget* w : deviceControls)
        w->setEnabled(false);
    // With no programmable interface, every control is blank or unchecked and the gauge is empty.
    if (!CurrentProgrammable()) {
        for (QComboBox* c : {m_mode, m_io, m_universe1, m_universe2, m_count1, m_count2})
            c->setCurrentIndex(-1);
        for (QCheckBox* c : {m_16bits, m_summerTime, m_merge})
            c->setChecked(false);
        m_clockTime->SetTime(QTime(0, 0));
        m_gauge->setValue(0);   // no interface left to fill
        FillContacts();
        m_busy = wasBusy;
        return;
    }
    SaDeviceSettings& s = *m_device->m_saSettings;
    UpdateMemoryGauge(m_device);
    m_universe1->setCurrentIndex(s.m_universe1);
    // The staged default-scene number is shared by all interfaces. The family-1 box has no blank
    // entry, so number n sits at index n-1, never below 0; otherwise the blank comes first and n
    // sits at n. A staged 3 gives index 2 or 3.
    const int staged = m_devices->m_saConfig.m_startScene;
    m_defaultScene->setCurrentIndex(m_family1 ? std::max(staged - 1, 0) : staged);
    FillCountBox(m_count1, m_device);
    FillCountBox(m_count2, m_device);
    SelectCount(m_count1, s.m_channelCount1);
    m_universe1->setEnabled(true);
    m_count1->setEnabled(true);
    if (m_device->m_family == 2) {
        m_mode->setCurrentIndex(s.m_mode);
        m_16bits->setChecked(s.m_16bit);
        m_summerTime->setChecked(s.m_summerTime);
        m_clockTime->SetTime(s.m_clockTime);
        m_clockDate->setSelectedDate(s.m_clockDate);
        for (QWidget* w : std::initializer_list<QWidget*>{m_mode, m_16bits, m_summerTime, m_clockTime, m_clockDate,
                                                          m_updateClock, m_currentClock})
            w->setEnabled(true);
        m_merge->setChecked(s.m_ioConfig == 2 && s.m_mergeInOut);
        m_merge->setEnabled(s.m_ioConfig == 2);
    } else {
        m_mode->setCurrentIndex(-1);
        for (QCheckBox* c : {m_16bits, m_summerTime, m_merge})
            c->setChecked(false);
    }
    // With a second port, I/O 2 forces the second count to a full universe and shows no universe
    // for it.
    if (m_device->m_hasSecondPort) {
        m_io->setCurrentIndex(s.m_ioConfig);
        m_io->setEnabled(true);
        if (s.m_ioConfig == 2) {
            s.m_channelCount2 = kUniverseSize;
            SelectCount(m_count2, kUniverseSize);
            m_universe2->setCurrentIndex(-1);
        } else {
            m_universe2->setCurrentIndex(s.m_universe2);
            SelectCount(m_count2, s.m_channelCount2);
        }
        m_universe2->setEnabled(s.m_ioConfig == 1);
        m_count2->setEnabled(s.m_ioConfig == 1);
    } else {
        // Without a second port, the box shows the single-output choice and the second pair stays
        // blank and disabled.
        m_io->setCurrentIndex(0);
        m_universe2->setCurrentIndex(-1);
        m_count2->setCurrentIndex(-1);
    }
    FillContacts();
    m_busy = wasBusy;
}

// Shows the share of the capacity that the current settings need, in whole percent; only USB and
// Wi-Fi links with a known capacity count, and the others show 0. The result is at least 1, even
// when nothing is needed, and 100 once the need reaches the capacity: 50 of 1000 shows 5, and 3 of
// 1000 shows 1. The 64-bit product keeps needed times 100 from overflowing.
void CStandAloneWnd::UpdateMemoryGauge(CUsbDevice* device)
{
    if (!device)
        return;
    const bool link = device->m_kind == kUsbDeviceUsb || device->m_kind == kUsbDeviceWifi;
    if (!link || !CSaMemoryWriter::IsProgrammable(device) || device->m_saSettings->m_memoryCapacity == 0) {
        m_gauge->setValue(0);
        return;
    }
    m_writer->ComputeMemoryNeeded(device);
    const quint32 needed = device->m_saSettings->m_memoryNeeded;
    const quint32 capacity = device->m_saSettings->m_memoryCapacity;
    m_gauge->setValue(needed >= capacity ? 100 : std::max(int(quint64(needed) * 100 / capacity), 1));
}

// itemClicked gives the row of any interface, closed ones included; ShowDeviceSettings then blanks
// the controls for it.
void CStandAloneWnd::OnDeviceChanged(QListWidgetItem* item)
{
    if (m_busy || !item)
        return;
    m_deviceRow = m_deviceList->row(item);
    ShowDeviceSettings();
    ShowSceneTriggers();
    ShowDevicesGone();
}

// Choosing master makes every other programmable family-2 interface a slave. Choosing slave
// promotes no other one, so no master may remain until RefreshDeviceList next calls
// MakeFirstMaster.
void CStandAloneWnd::OnModeChanged(int index)
{
    if (m_busy || !CurrentFamily2() || index < 0)
        return;
    m_device->m_saSettings->m_mode = index;
    if (index == 0)
        for (CUsbDevice* d : m_devices->Devices())
            if (d != m_device && CSaMemoryWriter::IsProgrammable(d) && d->m_family == 2)
                d->m_saSettings->m_mode = 1;
}

// Busy while the second pair and the merge box are set, so their own handlers do not store values
// that are only being shown.
void CStandAloneWnd::OnIOConfigChanged(int index)
{
    if (m_busy || !CurrentProgrammable() || index < 0)
        return;
    m_busy = true;
    SaDeviceSettings& s = *m_device->m_saSettings;
    s.m_ioConfig = index;
    const bool f2 = m_device->m_family == 2;
    m_universe2->setEnabled(index == 1);
    m_count2->setEnabled(index == 1);
    if (index == 2) {
        s.m_channelCount2 = kUniverseSize;
        SelectCount(m_count2, kUniverseSize);
        m_merge->setChecked(f2 && s.m_mergeInOut);
        m_merge->setEnabled(f2);
    } else {
        m_merge->setChecked(false);
        m_merge->setEnabled(false);
    }
    UpdateMemoryGauge(m_device);
    m_busy = false;
}

// The writer also gets m_family1, the case in which the box has no blank first entry.
void CStandAloneWnd::OnDefaultSceneChanged(int index)
{
    if (m_busy || index < 0)
        return;
    m_writer->SetDefaultSceneIndex(index, m_family1);
    SetModified();
}

// A new universe resets the channel count to the writer's rounded count for it, replacing any
// count chosen before.
void CStandAloneWnd::OnUniverse1Changed(int index)
{
    if (m_busy || !CurrentProgrammable() || index < 0)
        return;
    m_busy = true;
    SaDeviceSettings& s = *m_device->m_saSettings;
    s.m_universe1 = index;
    s.m_channelCount1 = m_writer->RoundChannelCount(m_device, index);
    SelectCount(m_count1, s.m_channelCount1);
    UpdateMemoryGauge(m_device);
    m_busy = false;
}

void CStandAloneWnd::OnUniverse2Changed(int index)
{
    if (m_busy || !CurrentProgrammable() || index < 0)
        return;
    m_busy = true;
    SaDeviceSettings& s = *m_device->m_saSettings;
    s.m_universe2 = index;
    s.m_channelCount2 = m_writer->RoundChannelCount(m_device, index);
    SelectCount(m_count2, s.m_channelCount2);
    UpdateMemoryGauge(m_device);
    m_busy = false;
}

void CStandAloneWnd::OnNbChanU1Changed(int index)
{
    if (m_busy || !CurrentProgrammable() || index < 0)
        return;
    // The item data holds the count itself, not its position in the box.
    m_device->m_saSettings->m_channelCount1 = m_count1->itemData(index).toInt();
    UpdateMemoryGauge(m_device);
}

void CStandAloneWnd::OnNbChanU2Changed(int index)
{
    if (m_busy || !CurrentProgrammable() || index < 0)
        return;
    m_device->m_saSettings->m_channelCount2 = m_count2->itemData(index).toInt();
    UpdateMemoryGauge(m_device);
}

void CStandAloneWnd::OnCheck16Bits(int state)
{
    if (m_busy || !CurrentFamily2())
        return;
    m_device->m_saSettings->m_16bit = state == kCheckedState;
}

// Stored only where merge applies: a family-2 interface whose second port is set as an input.
void CStandAloneWnd::OnCheckMergeInOut(int state)
{
    if (m_busy || !CurrentFamily2() || !m_device->m_hasSecondPort || m_device->m_saSettings->m_ioConfig != 2)
        return;
    m_device->m_saSettings->m_mergeInOut = state == kCheckedState;
}

void CStandAloneWnd::OnCheckSummerTime(int state)
{
    if (m_busy || !CurrentFamily2())
        return;
    if (state == kCheckedState) {
        // Asked once the click that checked the box is over: a box unchecked
        // while its own click is handled shows checked at the next click and
        // tells nobody, so the dialog would never open again.
        const std::weak_ptr<CUsbDevice> device = m_device;
        QMetaObject::invokeMethod(
            this, [this, device] { AskSummerDates(device.lock().get()); }, Qt::QueuedConnection);
        return;
    }
    // Unchecking needs no dialog; the clock controls are then reloaded from the settings after the
    // writer's change.
    m_writer->SetSummerTime(m_device, false);
    ShowDeviceClock();
}

// Runs from the queued call, and returns early also when the settings already hold summer time on.
// Cancel unchecks the box with m_busy raised, so OnCheckSummerTime does not see it. Accept copies
// each year's summer and winter dates from the dialog into the manager's tables and turns summer
// time on through the writer.
void CStandAloneWnd::AskSummerDates(CUsbDevice* device)
{
    // The user may have moved on to another interface or unchecked the box.
    if (m_busy || !CurrentFamily2() || m_device != device || !m_summerTime->isChecked()
        || m_device->m_saSettings->m_summerTime)
        return;
    CSummerDatesDlg dialog(m_devices, this, CurrentDateTime().date());
    if (ControlSeams().Exec(&dialog) != QDialog::Accepted) {
        m_busy = true;
        m_summerTime->setChecked(false);
        m_busy = false;
        return;
    }
    // The dialog ran an event loop: the interface may be gone.
    if (!CurrentFamily2() || m_device != device)
        return;
    for (int i = 0; i < CSummerDatesDlg::kYearCount; ++i) {
        m_devices->m_dstStart[std::size_t(i)] = dialog.SummerDates()[std::size_t(i)];
        m_devices->m_dstEnd[std::size_t(i)] = dialog.WinterDates()[std::size_t(i)];
    }
    m_writer->SetSummerTime(m_device, true);
    ShowDeviceClock();
}

// Reloads time and date under m_busy; callers have checked CurrentFamily2, so m_device is set.
void CStandAloneWnd::ShowDeviceClock()
{
    const SaDeviceSettings& s = *m_device->m_saSettings;
    m_busy = true;
    m_clockTime->SetTime(s.m_clockTime);
    m_clockDate->setSelectedDate(s.m_clockDate);
    m_busy = false;
}

void CStandAloneWnd::OnTimeDeviceChanged(const QTime& time)
{
    if (m_busy || !CurrentFamily2())
        return;
    m_device->m_saSettings->m_clockTime = time;
}

void CStandAloneWnd::OnDateDeviceChanged()
{
    if (m_busy || !CurrentFamily2())
        return;
    m_device->m_saSettings->m_clockDate = m_clockDate->selectedDate();
}

// Turning the page selects SameDayIn's date in the shown month, and that selection change reaches
// OnDateDeviceChanged, which stores it; the start and end calendars' page handlers work the same
// way.
void CStandAloneWnd::OnPageDeviceChanged(int year, int month)
{
    m_clockDate->setSelectedDate(SameDayIn(m_clockDate->selectedDate(), year, month));
}

// Busy while the writer works, so nothing it sets off is taken for a user edit; ShowDevicesGone
// afterwards picks up any interface the write dropped.
void CStandAloneWnd::ApplyDateTime()
{
    if (m_busy)
        return;
    m_busy = true;
    m_writer->ApplyDateTime();
    m_busy = false;
    ShowDevicesGone();
}

void CStandAloneWnd::ApplyCurrentDateTime()
{
    if (m_busy)
        return;
    m_busy = true;
    m_writer->ApplyCurrentDateTime();
    // The new clock is shown from the settings.
    ShowDeviceSettings();
    m_busy = false;
    ShowDevicesGone();
}

void CStandAloneWnd::ApplyScenes()
{
    if (m_busy)
        return;
    m_busy = true;
    m_writer->ApplyScenes();
    // Shown again so that capacity and gauge follow the write.
    ShowDeviceSettings();
    m_busy = false;
    ShowDevicesGone();
}

// ---------------------------------------------------------------- scene tables

void CStandAloneWnd::FillSceneRow(CSaTableWnd* table, int row, const CScene* scene)
{
    // Name and duration cells, with the third left empty for the properties delegate; every cell
    // can be selected, dragged and dropped on.
    const QString texts[] = {scene->GetName(), scene->GetDurationText(), QString()};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
        table->setItem(row, c, item);
    }
}

// Repaints both tables, so the argument plays no part.
void CStandAloneWnd::RefreshSceneRow(const CScene*)
{
    // The properties cell paints from the scene itself.
    m_available->viewport()->update();
    m_memory->viewport()->update();
}

// Rebuilds both tables from the project's scenes, in project order, leaving out scenes with no
// steps. Selection is made under m_busy, so neither selection handler runs, and m_scene is set
// from the selected row only when it was empty.
void CStandAloneWnd::RefreshSceneTables(bool memorySide, bool checkCapacity, bool keepSide)
{
    const bool wasBusy = m_busy;
    m_busy = true;
    m_available->setRowCount(0);
    m_memory->setRowCount(0);
    int currentRow = -1;
    bool currentInMemory = false;
    for (const CScene* scene : g_project->m_scenes) {
        if (scene->m_steps.isEmpty())
            continue;
        CSaTableWnd* table = scene->m_memory ? m_memory : m_available;
        const int row = table->rowCount();
        table->insertRow(row);
        FillSceneRow(table, row, scene);
        if (scene == m_scene) {
            currentRow = row;
            currentInMemory = scene->m_memory;
        }
    }
    // The durations show whole in this platform's fonts.
    for (CSaTableWnd* table : {m_available, m_memory})
        table->horizontalHeader()->resizeSection(
            kColumnDuration, ColumnWidthForTexts(table, kColumnDuration, table->horizontalHeader()->defaultSectionSize()));
    // keepSide switches to the other table when the wanted one is empty and the other is not.
    bool memory = memorySide;
    if (keepSide) {
        const CSaTableWnd* wanted = memory ? m_memory : m_available;
        const CSaTableWnd* other = memory ? m_available : m_memory;
        if (wanted->rowCount() == 0 && other->rowCount() > 0)
            memory = !memory;
    }
    // keepSide selects the first row of the chosen table. Otherwise the current scene is
    // reselected only when it lies on that side, and no row is selected when it does not.
    // OnClearMemory, for one, gets the available side with its first row.
    const int row = keepSide ? 0 : (currentRow >= 0 && currentInMemory == memory ? currentRow : -1);
    CSaTableWnd* side = memory ? m_memory : m_available;
    (memory ? m_available : m_memory)->clearSelection();
    if (row >= 0 && row < side->rowCount()) {
        if (!m_scene)
            m_scene = memory ? g_project->GetMemoryScene(row) : g_project->GetNoMemoryScene(row);
        side->setCurrentCell(row, 0);
    }
    UpdateMoveActions();
    // Warns once, with the capacity of the first programmable interface that holds fewer scenes
    // than memory now has.
    if (checkCapacity) {
        const int count = g_project->CountMemoryScenes();
        for (CUsbDevice* d : m_devices->Devices())
            if (CSaMemoryWriter::IsProgrammable(d) && CDeviceManager::GetMemorySceneCapacity(d) < count) {
                const int capacity = CDeviceManager::GetMemorySceneCapacity(d);
                ShowWarning(GetText(kTextWarning), GetText(kTextSceneLimit).replace(QStringLiteral("XXX"),
                                                                                      QString::number(capacity)));
                break;
            }
    }
    m_busy = wasBusy;
}

// Action 0 clears memory when it holds any row, action 1 moves the selected scene out of memory
// and action 2 moves it in; actions 3 to 6 stay enabled. Save needs a programmable interface and a
// non-empty memory.
void CStandAloneWnd::UpdateMoveActions()
{
    m_actions[0]->setEnabled(m_memory->rowCount() > 0);
    m_actions[1]->setEnabled(m_scene && m_scene->m_memory);
    m_actions[2]->setEnabled(m_scene && !m_scene->m_memory);
    m_save->setEnabled(m_saPresent && m_memory->rowCount() > 0);
}

// A choice in one table clears the other's selection under m_busy, so only one scene is current.
void CStandAloneWnd::OnSelSceneChanged()
{
    if (m_busy)
        return;
    m_busy = true;
    m_memory->clearSelection();
    m_scene = g_project->GetNoMemoryScene(m_available->currentRow());
    UpdateMoveActions();
    ShowSceneTriggers();
    m_busy = false;
}

void CStandAloneWnd::OnSelMemoryChanged()
{
    if (m_busy)
        return;
    m_busy = true;
    m_available->clearSelection();
    m_scene = g_project->GetMemoryScene(m_memory->currentRow());
    UpdateMoveActions();
    ShowSceneTriggers();
    m_busy = false;
}

// Sets the controls common to both cases; the caller sets the DMX input, the times, the end box
// and the calendars.
void CStandAloneWnd::EnableTriggerControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_remote, m_contact, m_repeat, m_startCheck})
        w->setEnabled(on);
    for (QCheckBox* d : m_days)
        d->setEnabled(on);
    m_buttons->SetActive(on);
}

// Shows the current scene's triggers. While a family-1 interface is shown, or no scene is
// selected, every trigger control is blanked and disabled.
void CStandAloneWnd::ShowSceneTriggers()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    if (m_family1 || !m_scene) {
        for (QComboBox* c : {m_remote, m_contact, m_dmxInChannel, m_dmxInLevel})
            c->setCurrentIndex(-1);
        for (COVHourEdit* e : {m_repeatTime, m_startTime, m_endTime})
            e->SetTime(QTime(0, 0));
        for (QCheckBox* c : {m_repeat, m_startCheck, m_endCheck})
            c->setChecked(false);
        for (QCheckBox* d : m_days)
            d->setChecked(false);
        EnableTriggerControls(false);
        for (QWidget* w : std::initializer_list<QWidget*>{m_dmxInChannel, m_dmxInLevel, m_repeatTime, m_startTime,
                                                          m_endTime, m_endCheck, m_startDate, m_endDate})
            w->setEnabled(false);
        m_busy = wasBusy;
        return;
    }
    const CSaTrigger& t = m_scene->m_schedule;
    // The channel index equals the channel and the level index is the level minus 1, so level 0
    // shows blank; the level box is enabled only when a channel is set.
    if (m_dmxInOffered) {
        m_dmxInChannel->setCurrentIndex(t.m_inChannel);
        m_dmxInLevel->setCurrentIndex(t.m_inLevel > 0 ? t.m_inLevel - 1 : -1);
        m_dmxInChannel->setEnabled(true);
        m_dmxInLevel->setEnabled(t.m_inChannel > 0);
    } else {
        m_dmxInChannel->setCurrentIndex(-1);
        m_dmxInLevel->setCurrentIndex(-1);
        m_dmxInChannel->setEnabled(false);
        m_dmxInLevel->setEnabled(false);
    }
    EnableTriggerControls(true);
    // A key above 10 shows blank. Contact c sits at index c+1, so -1 shows blank, and a contact
    // beyond the box, such as 20 in a 16-entry box, shows blank too.
    m_remote->setCurrentIndex(t.m_remoteKey <= kRemoteKeys ? t.m_remoteKey : 0);
    m_contact->setCurrentIndex(t.m_contact + 1 < m_contact->count() ? t.m_contact + 1 : 0);
    m_repeat->setChecked(t.m_repeat);
    m_repeatTime->SetTime(t.m_repeat ? MsToTime(t.m_repeatTime) : QTime(0, 0));
    m_repeatTime->setEnabled(t.m_repeat);
    const bool start = t.m_scheduleEnabled;
    m_startCheck->setChecked(start);
    m_startTime->SetTime(start ? MsToTime(t.m_startTime) : QTime(0, 0));
    m_startTime->setEnabled(start);
    m_startDate->setEnabled(start);
    // A calendar keeps its earlier date when the stored one is invalid.
    if (start && t.m_fromDate.isValid())
        m_startDate->setSelectedDate(t.m_fromDate);
    // The end is shown only while the start is on, whatever m_dateRange holds.
    const bool end = start && t.m_dateRange;
    m_endCheck->setEnabled(start);
    m_endCheck->setChecked(end);
    m_endTime->SetTime(end ? MsToTime(t.m_endTime) : QTime(0, 0));
    m_endTime->setEnabled(end);
    m_endDate->setEnabled(end);
    if (end && t.m_toDate.isValid())
        m_endDate->setSelectedDate(t.m_toDate);
    // Day boxes show their stored state but can be edited only while the start is on.
    for (int d = 0; d < 7; ++d) {
        m_days[d]->setChecked(t.m_days[d]);
        m_days[d]->setEnabled(start);
    }
    m_busy = wasBusy;
}

// Lists memory scenes with steps, in project order and up to 256 entries, and selects the
// project's default. Without family-1 interfaces a blank first entry stands for no default; with
// one there is no blank, and a default is set first if none exists. A default that is not listed
// leaves index 0 selected.
void CStandAloneWnd::FillDefaultSceneList()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    m_defaultScene->clear();
    if (!m_family1)
        m_defaultScene->addItem(QString());
    else if (!g_project->m_defaultStartScene)
        SyncDefaultSceneNumber();
    int current = 0;
    for (const CScene* scene : g_project->m_scenes) {
        if (!scene->m_memory || scene->m_steps.isEmpty())
            continue;
        if (scene == g_project->m_defaultStartScene)
            current = m_defaultScene->count();
        m_defaultScene->addItem(scene->GetName());
        if (m_defaultScene->count() >= kMaxDefaultEntries)
            break;
    }
    m_defaultScene->setCurrentIndex(m_defaultScene->count() ? current : -1);
    m_busy = wasBusy;
}

// The staged number is 1-based, 0 for none, as the lookup with staged - 1 reads it. A project
// default sets it, clamped into 0 to 255, and with family 1 and nothing staged it becomes 1. The
// project default is then set back from the number.
void CStandAloneWnd::SyncDefaultSceneNumber()
{
    quint8& staged = m_devices->m_saConfig.m_startScene;
    if (g_project->m_defaultStartScene)
        staged = quint8(std::clamp(g_project->GetMemorySceneNumber(g_project->m_defaultStartScene), 0, 255));
    else if (m_family1 && staged == 0)
        staged = 1;
    g_project->m_defaultStartScene = staged > 0 ? g_project->GetMemoryScene(staged - 1) : nullptr;
}

// ---------------------------------------------------------------- moving scenes

bool CStandAloneWnd::CheckStepLimit(const CScene* scene)
{
    // Warns with the first programmable interface whose step capacity is below the scene's step
    // count and returns whether it warned; callers move the scene either way.
    for (CUsbDevice* d : m_devices->Devices())
        if (CSaMemoryWriter::IsProgrammable(d) && CDeviceManager::GetMemoryStepCapacity(d) < scene->m_steps.size()) {
            ShowWarning(GetText(kTextWarning),
                        GetText(kTextStepLimit)
                            .replace(QStringLiteral("XXX"), QString::number(CDeviceManager::GetMemoryStepCapacity(d))));
            return true;
        }
    return false;
}

// Puts the current scene into memory once a trigger is set on it, and does nothing when there is
// no scene or it is already there. The tables then show the memory side with the scene reselected
// and a capacity check, and the buttons panel reloads from the scenes.
void CStandAloneWnd::MoveCurrentSceneToMemory()
{
    if (!m_scene || m_scene->m_memory)
        return;
    // The staged default number is taken from the current default before the memory set changes.
    SyncDefaultSceneNumber();
    m_scene->m_memory = 1;
    CheckStepLimit(m_scene);
    RefreshSceneTables(true, true, false);
    FillDefaultSceneList();
    UpdateMemoryGauge(m_device);
    m_buttons->LoadFromScenes(true);
    RepaintTimeLine();
    SetModified();
}

// Moving out of memory takes the scene off the buttons panel and clears its triggers; moving in
// checks its step count. The tables then show the side the scene went to, checking scene capacity
// only when it moved in.
void CStandAloneWnd::MoveScene(bool toMemory)
{
    if (!m_scene)
        return;
    m_scene->m_memory = toMemory ? 1 : 0;
    if (!toMemory) {
        m_buttons->RemoveScene(m_scene, true);
        ClearSceneTriggers(m_scene);
        ShowSceneTriggers();
    } else {
        CheckStepLimit(m_scene);
    }
    RefreshSceneTables(toMemory, toMemory, false);
    FillDefaultSceneList();
    UpdateMemoryGauge(m_device);
    RepaintTimeLine();
    SetModified();
}

// Turns every trigger off; times, dates, days, DMX level and date range are left as they were.
void CStandAloneWnd::ClearSceneTriggers(CScene* scene)
{
    CSaTrigger& t = scene->m_schedule;
    t.m_button = -1;
    t.m_remoteKey = 0;
    t.m_contact = -1;
    t.m_inChannel = 0;
    t.m_repeat = 0;
    t.m_scheduleEnabled = 0;
}

// Up moves the scene out of memory and down moves it in.
void CStandAloneWnd::OnSceneUp()
{
    if (m_busy)
        return;
    MoveScene(false);
}

void CStandAloneWnd::OnSceneDown()
{
    if (m_busy)
        return;
    MoveScene(true);
}

// Every memory scene with steps leaves memory with its triggers cleared, and the tables then show
// the available side with its first row selected.
void CStandAloneWnd::OnClearMemory()
{
    if (m_busy)
        return;
    for (CScene* scene : g_project->m_scenes)
        if (scene->m_memory && !scene->m_steps.isEmpty()) {
            scene->m_memory = 0;
            ClearSceneTriggers(scene);
        }
    m_buttons->Clear();
    ShowSceneTriggers();
    RefreshSceneTables(false, false, true);
    FillDefaultSceneList();
    UpdateMemoryGauge(m_device);
    RepaintTimeLine();
    SetModified();
}

// Puts every scene with steps into memory, warning about the step limit at most once, and numbers
// those scenes from 0 in project order. Scene n gets button n, remote key n + 1 or contact n while
// n is below that kind's count, after the trigger is released from any other scene. With 12 scenes
// and buttons, the first ten get buttons 0 to 9 and the last two keep theirs. Patch::None only
// moves the scenes.
void CStandAloneWnd::PatchAll(Patch patch)
{
    if (m_busy)
        return;
    // The contact count of the interface shown, as FillContacts uses it.
    const int contacts = m_device && m_device->m_model == kTrigModel ? 31 : 15;
    bool warned = false;
    int n = 0;
    for (CScene* scene : g_project->m_scenes) {
        if (scene->m_steps.isEmpty())
            continue;
        if (!scene->m_memory) {
            scene->m_memory = 1;
            if (!warned)
                warned = CheckStepLimit(scene);
        }
        CSaTrigger& t = scene->m_schedule;
        if (patch == Patch::Buttons && n < kButtonCount) {
            ReleaseButton(n);
            t.m_button = n;
        } else if (patch == Patch::Remotes && n < kRemoteKeys) {
            ReleaseRemoteKey(n + 1);
            t.m_remoteKey = quint8(n + 1);
        } else if (patch == Patch::Contacts && n < contacts) {
            ReleaseContact(n);
            t.m_contact = n;
        }
        ++n;
    }
    if (patch == Patch::Buttons)
        m_buttons->LoadFromScenes(true);
    RefreshSceneTables(true, true, false);
    FillDefaultSceneList();
    UpdateMemoryGauge(m_device);
    ShowSceneTriggers();
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnAllScenesDown()
{
    PatchAll(Patch::None);
}

void CStandAloneWnd::OnPatchAllButtons()
{
    PatchAll(Patch::Buttons);
}

void CStandAloneWnd::OnPatchAllRemotes()
{
    PatchAll(Patch::Remotes);
}

void CStandAloneWnd::OnPatchAllContacts()
{
    PatchAll(Patch::Contacts);
}

// ---------------------------------------------------------------- triggers

void CStandAloneWnd::ReleaseButton(int index)
{
    // A trigger belongs to one scene at a time: assigning it first clears it from every scene that
    // holds it.
    for (CScene* s : g_project->m_scenes)
        if (s->m_schedule.m_button == index)
            s->m_schedule.m_button = -1;
}

void CStandAloneWnd::ReleaseContact(int index)
{
    for (CScene* s : g_project->m_scenes)
        if (s->m_schedule.m_contact == index)
            s->m_schedule.m_contact = -1;
}

void CStandAloneWnd::ReleaseRemoteKey(int key)
{
    for (CScene* s : g_project->m_scenes)
        if (s->m_schedule.m_remoteKey == key)
            s->m_schedule.m_remoteKey = 0;
}

// DMX input is matched on channel and level together; a matching scene loses its channel but keeps
// its level.
void CStandAloneWnd::ReleaseDmxInput(int channel, int level)
{
    for (CScene* s : g_project->m_scenes)
        if (s->m_schedule.m_inChannel == channel && s->m_schedule.m_inLevel == level)
            s->m_schedule.m_inChannel = 0;
}

// No scene or an out-of-range index is ignored. A scene not yet in memory is moved there, which
// also refreshes the tables and the buttons; otherwise only the rows are repainted.
void CStandAloneWnd::AssignButton(int index)
{
    if (!m_scene || index < 0 || index >= kButtonCount)
        return;
    ReleaseButton(index);
    m_scene->m_schedule.m_button = index;
    if (!m_scene->m_memory)
        MoveCurrentSceneToMemory();
    else
        RefreshSceneRow(m_scene);
    SetModified();
}

// Clears the given scene's button; RefreshSceneRow repaints both tables whatever scene it is
// passed.
void CStandAloneWnd::RemoveButton(CScene* scene)
{
    if (!scene)
        return;
    scene->m_schedule.m_button = -1;
    RefreshSceneRow(m_scene);
}

// The index equals the key, 0 being the blank entry for none. Choosing a key moves the scene into
// memory if needed; clearing one leaves the scene where it is.
void CStandAloneWnd::OnRemoteChanged(int index)
{
    if (m_busy || !m_scene)
        return;
    if (index < 1) {
        m_scene->m_schedule.m_remoteKey = 0;
    } else {
        ReleaseRemoteKey(index);
        m_scene->m_schedule.m_remoteKey = quint8(index);
        MoveCurrentSceneToMemory();
    }
    RefreshSceneRow(m_scene);
    SetModified();
}

// The contact is the index minus 1, so the blank entry stores -1.
void CStandAloneWnd::OnContactsChanged(int index)
{
    if (m_busy || !m_scene)
        return;
    const int c = index - 1;
    if (c < 0) {
        m_scene->m_schedule.m_contact = -1;
    } else {
        ReleaseContact(c);
        m_scene->m_schedule.m_contact = c;
        MoveCurrentSceneToMemory();
    }
    RefreshSceneRow(m_scene);
    SetModified();
}

// The index equals the channel. Other scenes using this channel at the scene's current level are
// released first; a level of 0 then becomes 1 and is shown under m_busy, so OnDmxInLevelChanged
// does not run.
void CStandAloneWnd::OnDmxInChanChanged(int index)
{
    if (m_busy || !m_scene)
        return;
    CSaTrigger& t = m_scene->m_schedule;
    if (index < 1) {
        t.m_inChannel = 0;
        m_dmxInLevel->setEnabled(false);
    } else {
        ReleaseDmxInput(index, t.m_inLevel);
        t.m_inChannel = quint8(index);
        if (t.m_inLevel == 0) {
            t.m_inLevel = 1;
            m_busy = true;
            m_dmxInLevel->setCurrentIndex(0);
            m_busy = false;
        }
        m_dmxInLevel->setEnabled(true);
        MoveCurrentSceneToMemory();
    }
    RefreshSceneRow(m_scene);
    SetModified();
}

// The level is the index plus 1, and 0 when the box is blank. The scene is not moved into memory
// here.
void CStandAloneWnd::OnDmxInLevelChanged(int index)
{
    if (m_busy || !m_scene)
        return;
    CSaTrigger& t = m_scene->m_schedule;
    if (index >= 0) {
        ReleaseDmxInput(t.m_inChannel, index + 1);
        t.m_inLevel = quint8(index + 1);
    } else {
        t.m_inLevel = 0;
    }
    SetModified();
}

// Turning repeat on with no interval stored sets one hour, shown under m_busy so
// OnTimeRepeatChanged does not run. A scene outside memory is moved in, and the move does the
// refresh itself.
void CStandAloneWnd::OnCheckRepeat(int state)
{
    if (m_busy || !m_scene)
        return;
    m_busy = true;
    const bool on = state == kCheckedState;
    CSaTrigger& t = m_scene->m_schedule;
    m_repeatTime->setEnabled(on);
    t.m_repeat = on;
    if (on && t.m_repeatTime <= 0) {
        t.m_repeatTime = kHourMs;
        m_repeatTime->SetTime(MsToTime(t.m_repeatTime));
    }
    m_busy = false;
    if (m_scene->m_memory) {
        RefreshSceneRow(m_scene);
        RepaintTimeLine();
        SetModified();
    } else {
        MoveCurrentSceneToMemory();
    }
}

// An interval of zero becomes one minute, and the box shows it.
void CStandAloneWnd::OnTimeRepeatChanged(const QTime& time)
{
    if (m_busy || !m_scene)
        return;
    int ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    if (ms == 0) {
        ms = kMinuteMs;
        m_busy = true;
        m_repeatTime->SetTime(MsToTime(ms));
        m_busy = false;
    }
    m_scene->m_schedule.m_repeatTime = ms;
    RepaintTimeLine();
    SetModified();
}

// True when no other memory scene with steps and its start on begins on the same date in the same
// minute. Seconds are ignored, so 10:30:00 and 10:30:45 clash; days and ends are not compared.
bool CStandAloneWnd::IsStartUnique(const CScene* scene) const
{
    const CSaTrigger& t = scene->m_schedule;
    const int minute = t.m_startTime / kMinuteMs;
    for (const CScene* other : g_project->m_scenes) {
        if (other == scene || !other->m_memory || other->m_steps.isEmpty() || !other->m_schedule.m_scheduleEnabled)
            continue;
        const CSaTrigger& o = other->m_schedule;
        if (o.m_fromDate == t.m_fromDate && o.m_startTime / kMinuteMs == minute)
            return false;
    }
    return true;
}

// Keeps a date range in order: the end date never before the start, and on the same day the end at
// least one minute after the start, rolling past midnight into the next day. Start 23:59:30 with
// end 23:00 on one date gives 86,430,000 ms, so the end becomes 00:00:30 the next day. Controls
// are set under m_busy, and warn adds the same-start warning.
void CStandAloneWnd::CheckScheduleConsistency(bool warn)
{
    if (!m_scene || !m_scene->m_schedule.m_scheduleEnabled)
        return;
    CSaTrigger& t = m_scene->m_schedule;
    const bool wasBusy = m_busy;
    m_busy = true;
    if (t.m_dateRange) {
        if (t.m_toDate < t.m_fromDate) {
            t.m_toDate = t.m_fromDate;
            m_endDate->setSelectedDate(t.m_toDate);
        }
        if (t.m_toDate == t.m_fromDate && t.m_endTime <= t.m_startTime) {
            t.m_endTime = t.m_startTime + kMinuteMs;
            if (t.m_endTime >= 86400000) {
                t.m_endTime -= 86400000;
                t.m_toDate = t.m_toDate.addDays(1);
                m_endDate->setSelectedDate(t.m_toDate);
            }
            m_endTime->SetTime(MsToTime(t.m_endTime));
        }
    }
    m_busy = wasBusy;
    if (warn && !IsStartUnique(m_scene))
        ShowWarning(GetText(kTextWarning), GetText(kTextSameStart));
}

// Turning the start on sets today's date and the current time cut to the minute, then steps whole
// hours until no other scene starts in that minute, for at most 24 × 366 tries: with 14:07 taken
// it gives 15:07, and with 23:07 taken 00:07 the next day. Turning it off also drops the end. A
// scene outside memory is moved in, and the move does the refresh.
void CStandAloneWnd::OnCheckStartTime(int state)
{
    if (m_busy || !m_scene)
        return;
    m_busy = true;
    const bool on = state == kCheckedState;
    CSaTrigger& t = m_scene->m_schedule;
    for (QWidget* w : std::initializer_list<QWidget*>{m_startTime, m_startDate, m_endCheck})
        w->setEnabled(on);
    for (QCheckBox* d : m_days)
        d->setEnabled(on);
    t.m_scheduleEnabled = on;
    if (on) {
        const QDateTime now = CurrentDateTime();
        t.m_fromDate = now.date();
        t.m_startTime = QTime(now.time().hour(), now.time().minute()).msecsSinceStartOfDay();
        CheckScheduleConsistency(false);
        // Two scenes never start at the same minute: move on by whole hours.
        for (int guard = 0; !IsStartUnique(m_scene) && guard < 24 * 366; ++guard) {
            t.m_startTime += kHourMs;
            if (t.m_startTime >= 86400000) {
                t.m_startTime -= 86400000;
                t.m_fromDate = t.m_fromDate.addDays(1);
            }
        }
        m_startTime->SetTime(MsToTime(t.m_startTime));
        m_startDate->setSelectedDate(t.m_fromDate);
    } else {
        t.m_dateRange = 0;
        m_endCheck->setChecked(false);
        m_endTime->setEnabled(false);
        m_endDate->setEnabled(false);
    }
    m_busy = false;
    if (on && !m_scene->m_memory) {
        MoveCurrentSceneToMemory();
        return;
    }
    RefreshSceneRow(m_scene);
    RepaintTimeLine();
    SetModified();
}

// Only start edits warn about a shared start minute; end edits only restore the order.
void CStandAloneWnd::OnTimeStartChanged(const QTime& time)
{
    if (m_busy || !m_scene)
        return;
    m_scene->m_schedule.m_startTime = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    CheckScheduleConsistency(true);
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnDateStartChanged()
{
    if (m_busy || !m_scene)
        return;
    m_scene->m_schedule.m_fromDate = m_startDate->selectedDate();
    CheckScheduleConsistency(true);
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnPageStartChanged(int year, int month)
{
    m_startDate->setSelectedDate(SameDayIn(m_startDate->selectedDate(), year, month));
}

// Takes the end as the controls show it, then puts it in order.
void CStandAloneWnd::OnCheckEndTime(int state)
{
    if (m_busy || !m_scene)
        return;
    const bool on = state == kCheckedState;
    CSaTrigger& t = m_scene->m_schedule;
    m_endTime->setEnabled(on);
    m_endDate->setEnabled(on);
    t.m_dateRange = on;
    if (on) {
        t.m_endTime = m_endTime->GetTime().msecsSinceStartOfDay();
        t.m_toDate = m_endDate->selectedDate();
        CheckScheduleConsistency(false);
    }
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnTimeEndChanged(const QTime& time)
{
    if (m_busy || !m_scene)
        return;
    m_scene->m_schedule.m_endTime = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    CheckScheduleConsistency(false);
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnDateEndChanged()
{
    if (m_busy || !m_scene)
        return;
    m_scene->m_schedule.m_toDate = m_endDate->selectedDate();
    CheckScheduleConsistency(false);
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnPageEndChanged(int year, int month)
{
    m_endDate->setSelectedDate(SameDayIn(m_endDate->selectedDate(), year, month));
}

// Day 0 is Sunday, as in m_days.
void CStandAloneWnd::OnCheckDay(int day, int state)
{
    if (m_busy || !m_scene)
        return;
    m_scene->m_schedule.m_days[day] = state == kCheckedState ? 1 : 0;
    RepaintTimeLine();
    SetModified();
}

void CStandAloneWnd::OnCheckSunday(int state) { OnCheckDay(0, state); }
void CStandAloneWnd::OnCheckMonday(int state) { OnCheckDay(1, state); }
void CStandAloneWnd::OnCheckTuesday(int state) { OnCheckDay(2, state); }
void CStandAloneWnd::OnCheckWednesday(int state) { OnCheckDay(3, state); }
void CStandAloneWnd::OnCheckThursday(int state) { OnCheckDay(4, state); }
void CStandAloneWnd::OnCheckFriday(int state) { OnCheckDay(5, state); }
void CStandAloneWnd::OnCheckSaturday(int state) { OnCheckDay(6, state); }
