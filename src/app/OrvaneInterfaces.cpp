// The main window's side of the interfaces and of Art-Net: when they open and
// close, on which local address their sockets bind, how the show's saved port
// settings reach each interface and when output starts; and the help menu's
// about box and shortcuts list, which show them.
#include "Orvane.h"

#include "AboutDlg.h"
#include "ArtNetManager.h"
#include "GetNiDlg.h"
#include "NetworkSetup.h"
#include "OVSplashScreen.h"
#include "ShortCutsDlg.h"
#include "TextList.h"
#include "UsbDevice.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kTextError = 69;

// The splash's report of what opened so far: its title, then the about
// box's interface lines in the splash's own format.
QString OpenReport(const DeviceList& devices)
{
    return Orvane::tr("Device(s) open :")
           + CAboutDlg::InterfaceLines(PlainDevices(devices), QStringLiteral("\n- Device #%1 : %2."));
}

} // namespace

// ------------------------------------------------------------ opening

void Orvane::OnOpenInterfaces()
{
    OpenInterfaces();
}

void Orvane::OpenInterfaces()
{
    // Tests aim the search at loopback and keep the link's waits off the wall clock.
    if (m_environment.m_linkClock)
        m_devices.SetClock(m_environment.m_linkClock);
    if (m_environment.m_wifiLocalPort >= 0 || m_environment.m_wifiInterfacePort >= 0)
        m_devices.SetWifiPorts(
            quint16(m_environment.m_wifiLocalPort >= 0 ? m_environment.m_wifiLocalPort : CDeviceManager::kLocalPort),
            quint16(m_environment.m_wifiInterfacePort >= 0 ? m_environment.m_wifiInterfacePort
                                                           : CDeviceManager::kInterfacePort));
    if (!m_environment.m_wifiSearchDestination.isNull())
        m_devices.SetSearchDestination(m_environment.m_wifiSearchDestination);

    const bool splashWasUp = m_splash != nullptr;
    ShowSplashMessage(tr("Opening Device(s)..."));

    const bool usb = OpenUsbInterfaces();
    const bool wifi = OpenWifiInterfaces();
    // Sorted before the report, so its numbers are those of the device list.
    if (usb || wifi)
        m_devices.SortDevices();

    if (m_splash) {
        ShowSplashMessage(usb || wifi ? OpenReport(m_devices.Devices()) : tr("No connected Device."));
        m_splash->repaint();
        QCoreApplication::processEvents();
        WaitSplash(kOpenReportMs);
    }
    if (!splashWasUp)
        CloseSplash();

    if (usb || wifi) {
        m_devices.AssignUniverses(m_settings.m_universeCount);
        m_outputEnabled = true;
    }
}

bool Orvane::OpenUsbInterfaces()
{
    if (!m_splash)
        ShowSplashMessage(tr("Opening Device(s)..."));
    m_devices.ReloadFtdiDriver(kUsbProductId);
    const int count = m_devices.GetUsbDeviceCount();
    if (count == 0)
        return false;
    bool opened = false;
    // Interfaces already known keep their records: only new ones are connected.
    for (int index = m_devices.UsbDeviceListSize(); index < count; ++index) {
        opened |= OpenUsbDevice(index);
        ShowSplashMessage(OpenReport(m_devices.Devices()));
    }
    return opened;
}

bool Orvane::OpenUsbDevice(int index)
{
    if (const CDeviceRef record = m_devices.ConnectUsbDevice(index, index, kUsbProductId)) {
        ApplyPortConfig(record);
        return true;
    }
    const CUsbDevice* known = m_devices.UsbDeviceAt(index);
    return known && known->m_notResponding;
}

bool Orvane::ReopenLostDevice(CUsbDevice* record, bool reloadDriver)
{
    // The place in the USB list, not in the sorted device list: the manager
    // reopens the record at that place by its serial number.
    const CDeviceRef hold = record;
    for (int position = 0; position < m_devices.UsbDeviceListSize(); ++position) {
        if (m_devices.UsbDeviceAt(position) != record)
            continue;
        if (reloadDriver)
            m_devices.ReloadFtdiDriver(record->m_productId);
        return OpenUsbDevice(position) && record->IsOpen();
    }
    return false;
}

bool Orvane::OpenWifiInterfaces()
{
    if (!m_devices.IsWifiSocketOpen()) {
        const BindResult bound = BindOnNetwork(
            m_settings.m_ownDeviceInterface, m_settings.m_deviceInterface, false, AutomaticAddress(),
            [this](const QString& address, bool bindToAddress) { return m_devices.OpenWifiSocket(address, bindToAddress); });
        if (bound == kBindNone)
            return false;
        SetNetworkFailed(kIndicatorWifi, bound != kBindOpen);
        if (bound != kBindOpen)
            return false;
    }

    if (!m_splash)
        ShowSplashMessage(tr("Opening Device(s)..."));
    m_devices.SearchWifiInterfaces();
    const int count = m_devices.TakeFoundWifiCount();
    bool opened = false;
    // From the last: each connection takes its entry out of the found list.
    for (int index = count - 1; index >= 0; --index) {
        opened |= OpenWifiDevice(index);
        ShowSplashMessage(OpenReport(m_devices.Devices()));
    }
    return opened;
}

bool Orvane::OpenWifiDevice(int index)
{
    const int known = m_devices.WifiDeviceListSize();
    if (const CDeviceRef record = m_devices.ConnectWifiDevice(index)) {
        ApplyPortConfig(record);
        return true;
    }
    // An interface in its boot code is kept, marked not responding.
    return m_devices.WifiDeviceListSize() > known;
}

void Orvane::OnCloseInterfaces()
{
    if (m_devices.Devices().empty())
        return;
    m_outputEnabled = false;
    m_devices.CloseAllDevices();
}

// ------------------------------------------------------------ port settings

void Orvane::ApplyPortConfig(CUsbDevice* device)
{
    ApplyProjectPortSettings(device);
    m_devices.SetPortConfig(device);
}

void Orvane::ApplyProjectPortSettings(CUsbDevice* device)
{
    const auto& devices = m_devices.Devices();
    const int position = int(std::find(devices.begin(), devices.end(), device) - devices.begin());
    if (position >= m_project.m_dmxConfig.size())
        return;
    const CDmxConfig& config = m_project.m_dmxConfig.at(position);
    // 0 or a negative value keeps the interface's own setting.
    if (config.m_portAMode > 0 && config.m_portAMode <= int(kPortOutput))
        device->m_portAMode = quint32(config.m_portAMode);
    if (device->m_hasSecondPort && config.m_portBMode > 0 && config.m_portBMode <= int(kPortOutput))
        device->m_portBMode = quint32(config.m_portBMode);
    if (config.m_universeA >= 0)
        device->m_universeA = config.m_universeA;
    if (device->m_hasSecondPort && config.m_universeB >= 0)
        device->m_universeB = config.m_universeB;
    if (device->m_hasMemory && device->m_saSettings) {
        if (config.m_saUniverseA >= 0)
            device->m_saSettings->m_universe1 = config.m_saUniverseA;
        if (device->m_hasSecondPort && config.m_saUniverseB >= 0)
            device->m_saSettings->m_universe2 = config.m_saUniverseB;
    }
    if (!m_dmxInputNoted && (device->m_portAMode == kPortInput || device->m_portBMode == kPortInput))
        m_dmxInputNoted = true;
}

void Orvane::UpdateDmxInputFlag()
{
    m_dmxInputNoted = false;
    for (const CUsbDevice* device : m_devices.Devices())
        if (device->m_portAMode == kPortInput || device->m_portBMode == kPortInput)
            m_dmxInputNoted = true;
}

void Orvane::StoreDeviceConfig()
{
    const auto& devices = m_devices.Devices();
    for (std::size_t position = 0; position < devices.size(); ++position) {
        const CUsbDevice* device = devices[position];
        CDmxConfig config;
        config.m_portAMode = int(device->m_portAMode);
        config.m_portBMode = int(device->m_portBMode);
        config.m_universeA = device->m_universeA;
        config.m_universeB = device->m_universeB;
        if (device->m_hasMemory && device->m_saSettings) {
            config.m_saUniverseA = device->m_saSettings->m_universe1;
            config.m_saUniverseB = device->m_saSettings->m_universe2;
        }
        if (int(position) < m_project.m_dmxConfig.size())
            m_project.m_dmxConfig[int(position)] = config;
        else
            m_project.m_dmxConfig.append(config);
    }
}

// ------------------------------------------------------------ network interface

QString Orvane::ChooseNetworkInterface(bool forArtNet)
{
    const bool splashShown = m_splash && m_splash->isVisible();
    if (splashShown)
        m_splash->hide();
    QString address;
    const CGetNiDlg::AddressEntries addresses =
        m_environment.m_networkAddresses ? m_environment.m_networkAddresses() : CGetNiDlg::SystemAddresses();
    CGetNiDlg dialog(forArtNet, addresses, this);
    if (dialog.AddressCount() > 0) {
        if (Dialogs().Exec(&dialog) == QDialog::Accepted)
            address = dialog.GetSelectedAddress();
    } else {
        QString text = tr("No Network Interface detected.");
        if (forArtNet)
            text += QStringLiteral("\n")
                    + tr("All Art-Net implementations require a Sub-Net mask of 255.0.0.0 with an IP address "
                         "of 2.?.?.?.")
                    + QStringLiteral("\n")
                    + tr("Products implementing Art-Net should default to the Primary IP address of 2.?.?.?.");
        Dialogs().Warning(this, GetText(kTextError), text);
    }
    if (splashShown)
        m_splash->show();
    return address;
}

QString Orvane::AutomaticAddress() const
{
    return !m_environment.m_localAddress.isEmpty() ? m_environment.m_localAddress : GetLocalPrivateAddresses(false);
}

Orvane::BindResult Orvane::BindOnNetwork(bool chosen, QString& stored, bool forArtNet, const QString& automatic,
                                         const std::function<bool(const QString&, bool)>& bind)
{
    QString address = automatic;
    if (chosen) {
        address = stored;
        if (address.isEmpty()) {
            address = ChooseNetworkInterface(forArtNet);
            stored = address;
            if (address.isEmpty())
                return kBindNone;
        }
    }
    bool open = bind(address, chosen);
    if (!open && chosen) {
        // The stored interface is gone: one more choice.
        address = ChooseNetworkInterface(forArtNet);
        stored = address;
        if (!address.isEmpty())
            open = bind(address, true);
    }
    return open ? kBindOpen : kBindFailed;
}

void Orvane::SetNetworkFailed(int indicator, bool failed)
{
    m_networkFailed[std::size_t(indicator)] = failed;
    if (QAction* action = m_networkActs[indicator])
        action->setVisible(failed);
}

// ------------------------------------------------------------ Art-Net

void Orvane::CreateArtNet()
{
    if (m_artNet)
        return;
    m_artNet = std::make_unique<CArtNetManager>();
    if (!m_environment.m_artPollDestination.isNull())
        m_artNet->SetPollAddress(m_environment.m_artPollDestination);
    if (m_environment.m_artNetPort >= 0)
        m_artNet->SetPort(quint16(m_environment.m_artNetPort));
    connect(m_artNet.get(), &CArtNetManager::nodeDetected, this, &Orvane::OnArtNodeDetected);
}

void Orvane::StartArtNet(bool noRepoll)
{
    CreateArtNet();
    if (m_artNet->IsOpen() && !noRepoll) {
        m_artNetPollPending = true;
        m_artNet->SendArtPoll();
        return;
    }

    const BindResult bound = BindOnNetwork(
        m_settings.m_ownArtNetInterface, m_settings.m_artNetInterface, true, AutomaticAddress(),
        [this](const QString& address, bool bindToAddress) {
            if (!m_artNet->OpenSocket(address, bindToAddress))
                return false;
            // Nodes on the chosen interface's own network hear the poll too.
            m_artNet->SetNetwork(QHostAddress(address), CArtNetManager::InterfaceNetmask(address));
            return true;
        });
    if (bound == kBindNone)
        return;
    const bool open = bound == kBindOpen;
    SetNetworkFailed(kIndicatorArtNet, !open);
    // The show keeps its routing: on a computer where Art-Net cannot open,
    // the interfaces play it (no node answers), and it is saved as it was.
    if (!open)
        return;
    m_artNetPollPending = true;
    m_artNet->SendArtPoll();
}

void Orvane::OnArtNodeDetected()
{
    if (m_artNet && m_artNet->GetNodeCount() > 0) {
        // A show with no routing of its own takes Art-Net once a node answers
        // its poll, and keeps it: the page shows it, the show saves it. A
        // stored routing, "Device" among them, is never changed here; "both"
        // with no interface open sends what "Art-Net" would, and feeds an
        // interface again when it comes back.
        if (m_artNetPollPending && !m_project.m_dmxModeChosen) {
            SetArtNetRouting(kRoutingArtNet);
            m_modified = true;
        }
        m_artNetEnabled = true;
        m_artNetNodeAnswered = true;
    }
    // While the user interface holds the interfaces, the kept flag is set instead.
    if (!m_outputEnabled)
        SetOutputEnabled(true);
    m_artNetPollPending = false;
    emit artNodeDetected();
}

// ------------------------------------------------------------ help dialogs

void Orvane::About()
{
    CAboutDlg dialog(this);
    Dialogs().Exec(&dialog);
}

void Orvane::OnShortCuts()
{
    CShortCutsDlg dialog(this);
    Dialogs().Exec(&dialog);
}
