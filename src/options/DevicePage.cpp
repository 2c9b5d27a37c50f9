/*
 * Builds and drives the options page for the connected DMX interfaces. With no interface present
 * the constructor shows only a centred notice and builds no other widgets, so Retranslate is the
 * only method it guards. Otherwise FillDeviceList takes a snapshot of the manager's list, one text
 * line per interface, and ShowDevice loads the selected one into the DMX, timing, firmware and
 * network groups. Each group's button writes straight to the interface inside a COptionsPause. A
 * removal signal from the manager marks the list stale, and the list is refilled once no exchange
 * is running.
 */
#include "DevicePage.h"

#include "AppSettings.h"
#include "DeviceManager.h"
#include "FirmwareVersionDlg.h"
#include "FittedText.h"
#include "OptionsHost.h"
#include "Project.h"
#include "TextList.h"
#include "UsbDevice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Text numbers passed to GetText and LabelText for the page's translated captions.
constexpr int kTextUniverse = 68;
constexpr int kTextApply = 160;
constexpr int kTextFirmware = 247;
constexpr int kTextVersion = 242;
constexpr int kTextUpdateFirmware = 248;
constexpr int kTextSpeed = 110;
constexpr int kSpeedTexts[4] = {249, 250, 251, 252};
constexpr int kTextDefault = 57;
constexpr int kTextNoDevice = 184;
constexpr int kTextNotResponding = 276;
constexpr int kTextNoBarInNetwork = 431;   // "The character '|' cannot be used in a network name or password"
constexpr int kTextDisconnected = 277;
constexpr int kTextDoNotUnplug = 167;
constexpr int kTextReconnect = 310;
// Row indexes of the "In" and "Out" items in the port direction combos. An empty combo has index
// -1.
constexpr int kComboIn = 0;
constexpr int kComboOut = 1;
// Shown in the three address edits while DHCP is checked or the network group is off, in place of
// the saved addresses.
const QString kNoAddress = QStringLiteral("000.000.000.000");
// The groups' Apply buttons and Update Firmware; the timing Default takes
// the width of its column. Each grows where its text needs more.
constexpr int kButtonWidth = 160;
// The DMX and network Apply buttons each span two grid rows, so they get this fixed height.
constexpr int kApplyHeight = 50;

// Title of the page's warning and information boxes.
const QString kMaker = QStringLiteral("Quillon 512");

// The item's direction text for modes 1 in, 2 out, others off.
QString DirectionText(bool twoPorts, int modeA, int modeB)
{
    // With a single port, every mode other than input reads as "A Out", including off.
    if (!twoPorts)
        return modeA == kPortInput ? QStringLiteral("A In") : QStringLiteral("A Out");
    // Port A input with port B off gives "A In". When A is not input it always reads as out, so A
    // off with B out gives "AB Out".
    if (modeA == kPortInput)
        return modeB == kPortInput ? QStringLiteral("AB In")
               : modeB == kPortOutput ? QStringLiteral("A In B Out")
                                      : QStringLiteral("A In");
    return modeB == kPortInput ? QStringLiteral("A Out B In")
           : modeB == kPortOutput ? QStringLiteral("AB Out")
                                  : QStringLiteral("A Out");
}

// A direction combo's mode: In 1, Out 2, none 0.
int ComboMode(const QComboBox* combo)
{
    // A blank combo (index -1) maps to off, which UpdateDmxConfig then stores as port B's mode.
    return combo->currentIndex() == kComboIn ? kPortInput : combo->currentIndex() == kComboOut ? kPortOutput : kPortOff;
}

int ModeIndex(quint32 mode)
{
    // The reverse of ComboMode. An off or unknown mode gives -1, which leaves the combo blank.
    return mode == kPortInput ? kComboIn : mode == kPortOutput ? kComboOut : -1;
}

} // namespace

CDevicePage::CDevicePage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    // Only the device count at construction decides the page's layout. Interfaces connected later
    // do not turn the notice into the full page.
    m_hasDevices = !m_host.Devices().Devices().empty();
    if (!m_hasDevices) {
        auto* layout = new QVBoxLayout(this);
        layout->addStretch();
        auto* notice = new QLabel(QStringLiteral("!! %1 !!").arg(GetText(kTextNoDevice)), this);
        notice->setAlignment(Qt::AlignCenter);
        layout->addWidget(notice);
        layout->addStretch();
        return;
    }
    // An interface dropped meanwhile, also by the first reads below, leaves
    // the list once no exchange is under way.
    connect(&m_host.Devices(), &CDeviceManager::deviceRemoved, this, [this] {
        // Several removals in a row queue several calls, but only the first finds the flag set.
        // The queued call lets the signal's sender finish before the list is rebuilt.
        m_listStale = true;
        QMetaObject::invokeMethod(this, &CDevicePage::RefillIfStale, Qt::QueuedConnection);
    });
    BuildWidgets();
    FillSpeedCombos();
    FillDeviceList();
}

void CDevicePage::RefillIfStale()
{
    if (!m_listStale)
        return;
    // Rebuilding the list while the manager talks to an interface would replace the snapshot under
    // that exchange. The check retries every kRefillRetryMs (100 ms) until the exchange has ended.
    if (m_host.Devices().IsExchangeRunning()) {
        QTimer::singleShot(kRefillRetryMs, this, &CDevicePage::RefillIfStale);
        return;
    }
    // Cleared before the refill, so a removal signalled during FillDeviceList marks the list stale
    // again.
    m_listStale = false;
    FillDeviceList();
}

void CDevicePage::BuildWidgets()
{
    const AppSettings& settings = m_host.Settings();
    auto* page = new QVBoxLayout(this);

    m_list = new QListWidget(this);
    m_list->setDropIndicatorShown(true);
    m_list->setAlternatingRowColors(true);
    m_list->setPalette(m_host.Palette());
    // Only a click on an item selects an interface. Keyboard moves of the current row do not reach
    // OnDeviceChanged.
    connect(m_list, &QListWidget::itemClicked, this, &CDevicePage::OnDeviceChanged);
    // Room for three interfaces; more scroll, and the groups below keep their room.
    m_list->setFixedHeight(3 * m_list->fontMetrics().height() + 2 * m_list->frameWidth() + 6);
    page->addWidget(m_list);

    auto* dmxBox = new QGroupBox(QStringLiteral("DMX"), this);
    auto* dmx = new QGridLayout(dmxBox);
    // The universe combos are filled once from the project's universe count, and a combo row
    // equals the zero-based universe number. "Universe 1" is row 0, which is what m_universeA and
    // m_universeB hold.
    const int universes = m_host.Project().m_universeCount;
    for (int port = 0; port < 2; ++port) {
        dmx->addWidget(new QLabel(port == 0 ? QStringLiteral("DMX A :") : QStringLiteral("DMX B :"), dmxBox), port, 0);
        m_directions[port] = new QComboBox(dmxBox);
        m_directions[port]->addItems({QStringLiteral("In"), QStringLiteral("Out")});
        m_universes[port] = new QComboBox(dmxBox);
        for (int u = 0; u < universes; ++u)
            m_universes[port]->addItem(QStringLiteral("%1 %2").arg(GetText(kTextUniverse)).arg(u + 1));
        dmx->addWidget(m_directions[port], port, 1);
        dmx->addWidget(m_universes[port], port, 2);
    }
    m_dmxApply = new QPushButton(dmxBox);
    m_dmxApply->setFixedHeight(kApplyHeight);
    // Both ports share one Apply button, placed in column 3 across both rows.
    dmx->addWidget(m_dmxApply, 0, 3, 2, 1);
    connect(m_dmxApply, &QPushButton::pressed, this, &CDevicePage::UpdateDmxConfig);
    page->addWidget(dmxBox);

    m_firmwareBox = new QGroupBox(this);
    auto* firmware = new QHBoxLayout(m_firmwareBox);
    SetGroupMargins(firmware);
    firmware->addWidget(new QLabel(LabelText(kTextVersion), m_firmwareBox));
    m_version = new QLineEdit(m_firmwareBox);
    m_version->setReadOnly(true);
    // The version is read-only and disabled, so it cannot be edited. ShowDevice refills it for
    // each open interface.
    m_version->setEnabled(false);
    m_version->setAlignment(Qt::AlignCenter);
    firmware->addWidget(m_version);
    m_updateFirmware = new QPushButton(m_firmwareBox);
    firmware->addWidget(m_updateFirmware);
    connect(m_updateFirmware, &QPushButton::pressed, this, &CDevicePage::UpdateFirmware);
    page->addWidget(m_firmwareBox);

    m_speedBox = new QGroupBox(this);
    auto* speed = new QGridLayout(m_speedBox);
    SetGroupMargins(speed);
    // Four columns, one per timing (break, mark after break, period, delay). The label sits in row
    // 0 and the combo in row 1, and any change rechecks whether Apply can be used.
    for (int i = 0; i < 4; ++i) {
        m_speedLabels[i] = new QLabel(m_speedBox);
        m_speeds[i] = new QComboBox(m_speedBox);
        speed->addWidget(m_speedLabels[i], 0, i);
        speed->addWidget(m_speeds[i], 1, i);
        connect(m_speeds[i], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CDevicePage::EnableSpeedApply);
    }
    m_default = new QPushButton(m_speedBox);
    m_speedApply = new QPushButton(m_speedBox);
    speed->addWidget(m_default, 0, 4);
    speed->addWidget(m_speedApply, 1, 4);
    connect(m_default, &QPushButton::pressed, this, &CDevicePage::DefaultSpeed);
    connect(m_speedApply, &QPushButton::pressed, this, &CDevicePage::UpdateSpeedConfig);
    page->addWidget(m_speedBox);

    auto* networkBox = new QGroupBox(QStringLiteral("Network Config"), this);
    auto* network = new QGridLayout(networkBox);
    SetGroupMargins(network);
    m_adHoc = new QRadioButton(QStringLiteral("AdHoc :"), networkBox);
    m_adHocName = new QLineEdit(settings.m_adHocName, networkBox);
    m_adHocKey = new QLineEdit(networkBox);
    // The mask accepts only hexadecimal characters, ten places. UpdateNetworkConfig still rejects
    // a key whose text does not reach ten.
    m_adHocKey->setInputMask(QStringLiteral("HHHHHHHHHH"));
    m_adHocKey->setText(settings.m_adHocKey);
    m_router = new QRadioButton(QStringLiteral("Router :"), networkBox);
    m_routerName = new QLineEdit(settings.m_routerName, networkBox);
    m_routerPassword = new QLineEdit(settings.m_routerKey, networkBox);
    network->addWidget(m_adHoc, 0, 0);
    network->addWidget(m_adHocName, 0, 1);
    network->addWidget(new QLabel(QStringLiteral("Pwd :"), networkBox), 0, 2);
    network->addWidget(m_adHocKey, 0, 3);
    network->addWidget(m_router, 1, 0);
    network->addWidget(m_routerName, 1, 1);
    network->addWidget(new QLabel(QStringLiteral("Pwd :"), networkBox), 1, 2);
    network->addWidget(m_routerPassword, 1, 3);
    m_security = new QComboBox(networkBox);
    m_security->addItems({QStringLiteral("None"), QStringLiteral("WEP"), QStringLiteral("WPA")});
    m_keyIndex = new QComboBox(networkBox);
    m_keyIndex->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    network->addWidget(new QLabel(QStringLiteral("Type :"), networkBox), 2, 0);
    network->addWidget(m_security, 2, 1);
    network->addWidget(new QLabel(QStringLiteral("Key :"), networkBox), 2, 2);
    network->addWidget(m_keyIndex, 2, 3);
    // DHCP above two rows of addresses, so that each edit holds a whole
    // address at the dialog's width.
    auto* addressRows = new QGridLayout;
    addressRows->setContentsMargins(0, 0, 0, 0);
    m_dhcp = new QCheckBox(QStringLiteral("DHCP"), networkBox);
    m_dhcp->setChecked(settings.m_dhcp);
    addressRows->addWidget(m_dhcp, 0, 0, 1, 2);
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("((192|172|10)(\\.|$))(([0-2]?[0-9][0-9]?)(\\.|$)){3}")), this);
    const QString labels[3] = {QStringLiteral("IP :"), QStringLiteral("Mask :"), QStringLiteral("GateWay :")};
    // IP and mask share row 1, in columns 0 and 2, and the gateway takes row 2. Each edit goes one
    // column right of its label.
    const int places[3][2] = {{1, 0}, {1, 2}, {2, 0}};   // row, label column
    for (int i = 0; i < 3; ++i) {
        addressRows->addWidget(new QLabel(labels[i], networkBox), places[i][0], places[i][1]);
        m_addresses[i] = new QLineEdit(networkBox);
        m_addresses[i]->setValidator(validator);
        SetMinimumWidthForText(m_addresses[i], QStringLiteral("255.255.255.255"));
        addressRows->addWidget(m_addresses[i], places[i][0], places[i][1] + 1);
    }
    addressRows->setColumnStretch(4, 1);
    network->addLayout(addressRows, 3, 0, 1, 5);
    SetMinimumWidthForText(m_adHocKey, settings.m_adHocKey.isEmpty() ? QStringLiteral("FFFFFFFFFF") : settings.m_adHocKey);
    m_networkApply = new QPushButton(networkBox);
    m_networkApply->setFixedHeight(kApplyHeight);
    network->addWidget(m_networkApply, 0, 4, 2, 1);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_adHoc);
    modes->addButton(m_router);
    (settings.m_adHoc ? m_adHoc : m_router)->setChecked(true);
    connect(m_adHoc, &QRadioButton::pressed, this, &CDevicePage::OnRadioAdHoc);
    connect(m_router, &QRadioButton::pressed, this, &CDevicePage::OnRadioRouter);
    connect(m_security, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CDevicePage::OnRouterTypeChanged);
    connect(m_dhcp, &QCheckBox::stateChanged, this, &CDevicePage::OnCheckDHCP);
    connect(m_networkApply, &QPushButton::pressed, this, &CDevicePage::UpdateNetworkConfig);
    page->addWidget(networkBox);
    page->addStretch();
    // Sets the captions and the fixed button widths only after every button exists.
    Retranslate();
}

void CDevicePage::FillSpeedCombos()
{
    // Each combo item's index is also an index into the matching code list, which keeps the first
    // code that gives each shown value. For break, c = 0 gives 90 and c = 1 gives int(90.7) = 90,
    // which is skipped, so item 1 is code 2 at 91 us.
    int last = -1;
    for (int c = 0; c < 256; ++c) {
        const int value = int(c * 0.7 + 90);
        if (value != last) {
            m_speeds[0]->addItem(QStringLiteral("%1 us").arg(value));
            m_breakCodes.append(quint8(c));
            last = value;
        }
    }
    last = -1;
    // Mark after break starts at code 85. Codes 85 to 89 give 20, 21, 22, 23 (3 × 1.33 = 3.99
    // truncates) and 25, so 24 us never appears.
    for (int c = 85; c < 256; ++c) {
        const int value = int((c - 85) * 1.33 + 20);
        if (value != last) {
            m_speeds[1]->addItem(QStringLiteral("%1 us").arg(value));
            m_mabCodes.append(quint8(c));
            last = value;
        }
    }
    last = -1;
    for (int c = 0; c < 256; ++c) {
        const int value = 25 + 2 * c;
        // 25 + 2c is always odd, so below 41 every odd period from 25 to 39 ms is listed. From
        // there only values ending in 5 are kept: 45, 55, 65 and so on.
        if (value != last && (value < 41 || value % 5 == 0)) {
            m_speeds[2]->addItem(QStringLiteral("%1 ms").arg(value));
            m_periodCodes.append(quint8(c));
            last = value;
        }
    }
    // Delay codes need no list, because the item index is the code itself and shows as code + 1.
    for (int c = 0; c < 256; ++c)
        m_speeds[3]->addItem(QStringLiteral("%1").arg(c + 1));
}

QString CDevicePage::ItemText(int row, const CUsbDevice& device, int modeA, int modeB) const
{
    const QString universe = GetText(kTextUniverse);
    const QString universes =
        device.m_hasSecondPort
            ? QStringLiteral("# %1 %2 | # %3 %4")
                  .arg(universe)
                  .arg(device.m_universeA + 1)
                  .arg(universe)
                  .arg(device.m_universeB + 1)
            : QStringLiteral("# %1 %2").arg(universe).arg(device.m_universeA + 1);
    const QString direction = DirectionText(device.m_hasSecondPort, modeA, modeB);
    // m_names is filled in step with the list, and a row beyond it shows an empty name rather than
    // reading past the end.
    const QString name = row < m_names.size() ? m_names[row] : QString();
    // Wi-Fi interfaces also show their address, as the first field after the device number.
    if (device.m_kind == kUsbDeviceWifi)
        return QStringLiteral("Device #%1 : %2 | %3 | %4 | %5")
            .arg(row + 1)
            .arg(device.m_address, name, universes, direction);
    return QStringLiteral("Device #%1 : %2 | %3 | %4").arg(row + 1).arg(name, universes, direction);
}

void CDevicePage::FillDeviceList()
{
    // The list is rebuilt from scratch, so the selection always returns to the first interface.
    m_current = 0;
    m_list->clear();
    m_names.clear();
    // A copy of the manager's list. Its entries stay valid while the loop reads them, even if the
    // manager drops an interface meanwhile.
    const DeviceList devices = m_host.Devices().Devices();
    for (int i = 0; i < int(devices.size()); ++i) {
        const CUsbDevice& device = *devices[std::size_t(i)];
        m_names.append(ShownInterfaceName(device.m_displayText));
        QString text;
        if (device.IsOpen()) {
            if (device.m_hasSecondPort)
                m_directions[0]->setCurrentIndex(device.m_portAMode == kPortInput ? kComboIn : kComboOut);
            // The item shows the modes stored on the device. UpdateDeviceItem later shows the
            // combos' modes instead.
            text = ItemText(i, device, int(device.m_portAMode), int(device.m_portBMode));
        } else {
            text = QStringLiteral("Device #%1 : %2")
                       .arg(i + 1)
                       .arg(GetText(device.m_notResponding ? kTextNotResponding : kTextDisconnected));
        }
        auto* item = new QListWidgetItem(text, m_list);
        // The flags leave out editing and dragging, so items can be selected but not renamed or
        // moved.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    ShowDevice();
}

void CDevicePage::OnDeviceChanged(QListWidgetItem* item)
{
    const int row = m_list->row(item);
    // A click on the row already shown does nothing, which avoids a second round of reads from the
    // interface.
    if (row < 0 || row >= int(m_host.Devices().Devices().size()) || row == m_current)
        return;
    m_current = row;
    ShowDevice();
}

void CDevicePage::ShowDevice()
{
    const DeviceList devices = m_host.Devices().Devices();
    // m_device holds the interface until the next ShowDevice, even if the manager drops it.
    m_device = m_current < int(devices.size()) ? devices[std::size_t(m_current)] : nullptr;
    if (!m_device || !m_device->IsOpen()) {
        for (int i = 0; i < 4; ++i) {
            m_speeds[i]->setCurrentIndex(-1);
            m_speeds[i]->setEnabled(false);
        }
        for (int port = 0; port < 2; ++port) {
            m_directions[port]->setCurrentIndex(-1);
            m_universes[port]->setCurrentIndex(-1);
            m_directions[port]->setEnabled(false);
            m_universes[port]->setEnabled(false);
        }
        // On a closed interface only Update Firmware can stay on, and only when the interface is
        // marked not responding.
        m_updateFirmware->setEnabled(m_device && m_device->m_notResponding);
        m_default->setEnabled(false);
        m_speedApply->setEnabled(false);
        m_dmxApply->setEnabled(false);
        SetNetworkEnabled(false);
        return;
    }

    // The output stays paused until this method returns, covering the timing read and the firmware
    // queries.
    COptionsPause pause(m_host);
    CDeviceManager& manager = m_host.Devices();
    m_default->setEnabled(true);
    m_dmxApply->setEnabled(true);
    for (QComboBox* combo : m_speeds)
        combo->setEnabled(true);
    m_updateFirmware->setEnabled(manager.IsFirmwareUpdateAvailable(m_device));
    m_version->setText(manager.FirmwareVersionString());
    ReadSpeedConfig();

    struct PortState
    {
        // direction is a fixed combo index, -1 for blank, or -2 to take the index from the port's
        // stored mode through ModeIndex.
        int direction;     // combo index; -2 from the port's mode
        bool directionOn;
        bool used;         // universe shown and enabled
    };
    struct CodeRow
    {
        quint8 code;
        PortState a;
        PortState b;
    };
    // The device's configuration code picks one row, which sets both ports' combos. For example,
    // code 33 shows each port's stored direction and universe, both editable. Code 17 does that
    // for port A and blanks and disables port B.
    static const CodeRow kCodes[] = {
        {0, {-1, false, false}, {-1, false, false}},
        {16, {kComboOut, false, true}, {-1, false, false}},
        {17, {-2, true, true}, {-1, false, false}},
        {32, {kComboOut, false, true}, {kComboOut, false, true}},
        {33, {-2, true, true}, {-2, true, true}},
        {34, {kComboIn, false, true}, {kComboOut, false, true}},
        {35, {kComboOut, false, true}, {kComboIn, false, true}},
        {36, {kComboIn, false, true}, {kComboIn, false, true}},
    };
    for (const CodeRow& row : kCodes) {
        if (row.code != m_device->m_configCode)
            continue;
        const PortState states[2] = {row.a, row.b};
        const quint32 modes[2] = {m_device->m_portAMode, m_device->m_portBMode};
        const int universes[2] = {m_device->m_universeA, m_device->m_universeB};
        for (int port = 0; port < 2; ++port) {
            const PortState& state = states[port];
            m_directions[port]->setCurrentIndex(state.direction == -2 ? ModeIndex(modes[port]) : state.direction);
            m_directions[port]->setEnabled(state.directionOn);
            // An unused port's universe combo is blanked and disabled, so UpdateDmxConfig stores
            // -1 for it.
            m_universes[port]->setCurrentIndex(state.used ? universes[port] : -1);
            m_universes[port]->setEnabled(state.used);
        }
        break;
    }
    // The network group is live only for Wi-Fi interfaces.
    SetNetworkEnabled(m_device->m_kind == kUsbDeviceWifi);
}

void CDevicePage::ReadSpeedConfig()
{
    if (!m_device)
        return;
    CDeviceManager& manager = m_host.Devices();
    // On success the manager's shared m_dmxTiming buffer holds the four codes. Each of the first
    // three is looked up in its code list, and the fourth is the combo index directly.
    if (manager.ReadDmxSpeedConfig(m_device)) {
        const std::array<quint8, 4>& timing = manager.m_dmxTiming;
        // A code missing from the list gives -1, leaving that combo blank and Apply disabled until
        // the user picks a value or presses Default.
        m_speeds[0]->setCurrentIndex(m_breakCodes.indexOf(timing[0]));
        m_speeds[1]->setCurrentIndex(m_mabCodes.indexOf(timing[1]));
        m_speeds[2]->setCurrentIndex(m_periodCodes.indexOf(timing[2]));
        m_speeds[3]->setCurrentIndex(timing[3]);
    } else {
        for (QComboBox* combo : m_speeds)
            combo->setCurrentIndex(-1);
    }
    // Rechecked here because setting an index that is already current emits no change signal.
    EnableSpeedApply();
}

void CDevicePage::EnableSpeedApply()
{
    // A timing with no value has no code to send: Default or a choice first.
    bool complete = m_device && m_device->IsOpen();
    for (const QComboBox* combo : m_speeds)
        complete = complete && combo->currentIndex() >= 0;
    m_speedApply->setEnabled(complete);
}

void CDevicePage::DefaultSpeed()
{
    // Row 0 of each list is 90 us break, 20 us mark after break, 25 ms period and delay 1. Each
    // change emits currentIndexChanged, which enables Apply again.
    for (QComboBox* combo : m_speeds)
        combo->setCurrentIndex(0);
}

void CDevicePage::UpdateSpeedConfig()
{
    if (!m_device)
        return;
    // Indexes go back to codes through the lists filled in FillSpeedCombos. The delay index is
    // sent as its own code.
    const int indexes[3] = {m_speeds[0]->currentIndex(), m_speeds[1]->currentIndex(), m_speeds[2]->currentIndex()};
    if (indexes[0] < 0 || indexes[1] < 0 || indexes[2] < 0 || m_speeds[3]->currentIndex() < 0)
        return;
    COptionsPause pause(m_host);
    CDeviceManager& manager = m_host.Devices();
    // The manager's shared buffer is filled first, then WriteDmxSpeedConfig sends it.
    manager.m_dmxTiming[0] = m_breakCodes[indexes[0]];
    manager.m_dmxTiming[1] = m_mabCodes[indexes[1]];
    manager.m_dmxTiming[2] = m_periodCodes[indexes[2]];
    manager.m_dmxTiming[3] = quint8(m_speeds[3]->currentIndex());
    manager.WriteDmxSpeedConfig(m_device);
}

void CDevicePage::UpdateDmxConfig()
{
    if (!m_device)
        return;
    // A blank universe combo stores -1.
    m_device->m_universeA = m_universes[0]->currentIndex();
    m_device->m_universeB = m_universes[1]->currentIndex();
    const int modeB = ComboMode(m_directions[1]);
    // Port A always plays some part: an output unless it is set to input.
    m_device->m_portAMode = m_directions[0]->currentIndex() == kComboIn ? kPortInput : kPortOutput;
    m_device->m_portBMode = quint32(modeB);
    {
        COptionsPause pause(m_host);
        if (m_host.Devices().SetPortConfig(m_device))
            UpdateDeviceItem();
    }
    m_host.StoreDeviceConfig();
    m_host.UpdateDmxInputFlag();
    m_host.SetModified();
}

void CDevicePage::UpdateDeviceItem()
{
    QListWidgetItem* item = m_list->item(m_current);
    if (!item || !m_device)
        return;
    // Uses the combos' modes rather than the device fields. A single-port interface shows B as
    // off, which DirectionText ignores.
    item->setText(ItemText(m_current, *m_device, ComboMode(m_directions[0]),
                           m_device->m_hasSecondPort ? ComboMode(m_directions[1]) : 0));
}

void CDevicePage::UpdateFirmware()
{
    if (!m_device)
        return;
    if (m_device->m_kind == kUsbDeviceUsb) {
        // A responding USB interface gets a warning box first, then the download goes ahead.
        if (!m_device->m_notResponding) {
            m_host.Warning(this, kMaker, GetText(kTextDoNotUnplug));
        } else {
            CFirmwareVersionDlg dialog(m_host.Palette(), this);
            // Cancelling the dialog, or a family the device refuses, ends here without a download.
            if (m_host.Exec(&dialog) != QDialog::Accepted || !m_device->SetFirmwareFamily(dialog.GetChoice()))
                return;
        }
    } else if (m_device->m_kind == kUsbDeviceWifi) {
        // A Wi-Fi interface that does not respond has no family to read, so 2 is set before the
        // download.
        if (m_device->m_notResponding)
            m_device->m_family = 2;
    } else {
        return;
    }
    COptionsPause pause(m_host);
    QString message;
    if (m_host.Devices().DownloadFirmware(m_device, message, this))
        m_host.Information(this, kMaker, GetText(kTextReconnect));
    else
        m_host.Information(this, kMaker, message);
    // The list is rebuilt after any download, successful or not, because the interface's state may
    // have changed.
    FillDeviceList();
}

void CDevicePage::SetNetworkEnabled(bool enabled)
{
    m_adHoc->setEnabled(enabled);
    m_router->setEnabled(enabled);
    m_networkApply->setEnabled(enabled);
    if (enabled) {
        // Reapplies the saved mode's enabling, since checking the radio buttons from code does not
        // run these handlers.
        if (m_host.Settings().m_adHoc)
            OnRadioAdHoc();
        else
            OnRadioRouter();
        return;
    }
    for (QWidget* widget : {static_cast<QWidget*>(m_adHocName), static_cast<QWidget*>(m_adHocKey),
                            static_cast<QWidget*>(m_routerName), static_cast<QWidget*>(m_routerPassword),
                            static_cast<QWidget*>(m_dhcp)})
        widget->setEnabled(false);
    m_security->setCurrentIndex(-1);
    m_security->setEnabled(false);
    // Blanks and disables the WEP key combo as well.
    OnRouterTypeChanged(-1);
    // Shows the zero addresses, disabled.
    OnCheckDHCP(Qt::Checked);
}

void CDevicePage::OnRadioAdHoc()
{
    // The mode is written to the settings here, before the network Apply, so reselecting the same
    // interface keeps this choice.
    m_host.Settings().m_adHoc = true;
    m_adHocName->setEnabled(true);
    m_adHocKey->setEnabled(true);
    m_routerName->setEnabled(false);
    m_routerPassword->setEnabled(false);
    m_security->setCurrentIndex(-1);
    m_security->setEnabled(false);
    OnRouterTypeChanged(-1);
    // Ad hoc has no DHCP choice, and the addresses show as zeros.
    m_dhcp->setEnabled(false);
    OnCheckDHCP(Qt::Checked);
}

void CDevicePage::OnRadioRouter()
{
    const AppSettings& settings = m_host.Settings();
    m_host.Settings().m_adHoc = false;
    m_adHocName->setEnabled(false);
    m_adHocKey->setEnabled(false);
    m_routerName->setEnabled(true);
    m_routerPassword->setEnabled(true);
    // Security values above 2, beyond None, WEP and WPA, leave the combo blank.
    m_security->setCurrentIndex(settings.m_routerSecurity <= 2 ? settings.m_routerSecurity : -1);
    m_security->setEnabled(true);
    OnRouterTypeChanged(m_security->currentIndex());
    m_dhcp->setEnabled(true);
    // Takes the address state from the checkbox, so a box left unchecked shows the saved addresses
    // for editing.
    OnCheckDHCP(m_dhcp->checkState());
}

void CDevicePage::OnRouterTypeChanged(int index)
{
    // Index 1 is the WEP item. The saved key number 1 to 4 maps to combo rows 0 to 3, and any
    // other value leaves the combo blank.
    if (index == 1) {
        const int key = m_host.Settings().m_wepKeyIndex;
        m_keyIndex->setCurrentIndex(key >= 1 && key <= 4 ? key - 1 : -1);
        m_keyIndex->setEnabled(true);
    } else {
        m_keyIndex->setCurrentIndex(-1);
        m_keyIndex->setEnabled(false);
    }
}

void CDevicePage::OnCheckDHCP(int state)
{
    const AppSettings& settings = m_host.Settings();
    const QString addresses[3] = {settings.m_address, settings.m_mask, settings.m_gateway};
    for (int i = 0; i < 3; ++i) {
        // Unchecked shows the saved addresses, not the last text typed. Typed addresses are lost
        // on each toggle.
        m_addresses[i]->setText(state == Qt::Checked ? kNoAddress : addresses[i]);
        m_addresses[i]->setEnabled(state != Qt::Checked);
    }
}

void CDevicePage::UpdateNetworkConfig()
{
    if (!m_device || m_device->m_kind != kUsbDeviceWifi)
        return;
    AppSettings& settings = m_host.Settings();
    CDeviceManager& manager = m_host.Devices();
    // The settings file separates its fields with '|': such a text would not read back.
    for (const QLineEdit* edit : {m_adHocName, m_adHocKey, m_routerName, m_routerPassword}) {
        // The check runs before any setting is written, so a rejected text leaves all network
        // settings untouched.
        if (edit->text().contains(QLatin1Char('|'))) {
            m_host.Information(this, QStringLiteral("Network Config"),
                               GetText(kTextNoBarInNetwork));
            return;
        }
    }
    COptionsPause pause(m_host);
    if (!settings.m_adHoc) {
        settings.m_routerName = m_routerName->text();
        settings.m_routerKey = m_routerPassword->text();
        // A blank security combo is stored as 0, the "None" item.
        settings.m_routerSecurity = quint8(qMax(0, m_security->currentIndex()));
        settings.m_dhcp = m_dhcp->isChecked();
        // Under DHCP the saved addresses are kept, and sent unchanged with the router settings.
        if (!settings.m_dhcp) {
            settings.m_address = m_addresses[0]->text();
            settings.m_mask = m_addresses[1]->text();
            settings.m_gateway = m_addresses[2]->text();
        }
        // A blank key combo keeps the saved key number.
        if (m_keyIndex->currentIndex() >= 0)
            settings.m_wepKeyIndex = quint8(m_keyIndex->currentIndex() + 1);
        if (manager.SetWifiRouterConfig(m_device, settings.m_routerName, settings.m_routerKey, settings.m_routerSecurity,
                                        settings.m_wepKeyIndex, settings.m_dhcp, settings.m_address, settings.m_mask,
                                        settings.m_gateway))
            FillDeviceList();
        else
            m_host.Information(this, QStringLiteral("Network Config"), tr("Writing Network Config Failed"));
        return;
    }
    // Name and key are written to the settings before the length check, so a rejected key is still
    // kept in the settings.
    settings.m_adHocName = m_adHocName->text();
    settings.m_adHocKey = m_adHocKey->text();
    if (settings.m_adHocKey.size() != 10) {
        m_host.Information(this, QStringLiteral("AdHoc Config"), tr("Password must contain 10 hexadecimal characters"));
        return;
    }
    if (manager.SetWifiNetwork(m_device, settings.m_adHocName, settings.m_adHocKey))
        FillDeviceList();
    else
        m_host.Information(this, QStringLiteral("AdHoc Config"), tr("Writing AdHoc Config Failed"));
}

void CDevicePage::Retranslate()
{
    // Without devices the page holds only the notice, and none of these widgets exist.
    if (!m_hasDevices)
        return;
    m_firmwareBox->setTitle(GetText(kTextFirmware));
    m_speedBox->setTitle(GetText(kTextSpeed));
    for (int i = 0; i < 4; ++i)
        m_speedLabels[i]->setText(LabelText(kSpeedTexts[i]));
    m_updateFirmware->setText(GetText(kTextUpdateFirmware));
    m_default->setText(GetText(kTextDefault));
    m_speedApply->setText(GetText(kTextApply));
    m_dmxApply->setText(GetText(kTextApply));
    m_networkApply->setText(GetText(kTextApply));
    // Called after the texts are set, so each button's width can grow to fit its new text.
    for (QPushButton* button : {m_updateFirmware, m_speedApply, m_dmxApply, m_networkApply})
        SetFixedWidthForFonts(button, kButtonWidth);
}
