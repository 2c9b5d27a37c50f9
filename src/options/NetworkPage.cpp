/*
 * Shows the local IP address and three network groups (devices, Art-Net and the phone server).
 * Each group has a check box for using its own interface, a button that chooses the interface and
 * shows its address, and a status picture. Check boxes and choose buttons write the settings at
 * once and may rebind Art-Net or the remote server through the host. Only the remote start mode
 * waits for ApplySettings. After each change, UpdateStates redraws every row from the settings and
 * the host's live state, and SetServerButtonText labels the server button by whether the server is
 * running.
 */
#include "NetworkPage.h"

#include "AppSettings.h"
#include "ArtNetManager.h"
#include "DeviceManager.h"
#include "OptionsHost.h"
#include "TextList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text ids passed to GetText or LabelText.
constexpr int kTextDevices = 307;
constexpr int kTextPhones = 332;
constexpr int kTextSelectNi = 383;
constexpr int kTextStartServer = 333;
constexpr int kTextStopServer = 334;
constexpr int kStartTexts[3] = {373, 374, 375};

// On pictures 0 to 2, Off pictures 3 to 5: devices, Art-Net, server.
const QPixmap& StatusPixmap(int index)
{
    // A function-local static, so the pixmaps are loaded on first use, after the application
    // object exists, which QPixmap requires.
    static const QPixmap pixmaps[6] = {
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/DeviceNetworkOn.png")),
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOn.png")),
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/SPNetworkOn.png")),
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/DeviceNetworkOff.png")),
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOff.png")),
        QPixmap(QStringLiteral(":/Orvane/Images/Icons/SPNetworkOff.png")),
    };
    return pixmaps[index];
}

} // namespace

CNetworkPage::CNetworkPage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    const AppSettings& settings = m_host.Settings();
    auto* page = new QVBoxLayout(this);

    auto* ipRow = new QHBoxLayout;
    ipRow->setContentsMargins(0, 0, 0, 0);
    auto* ipLabel = new QLabel(QStringLiteral("IP :"), this);
    ipLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ip = new QLineEdit(this);
    m_ip->setAlignment(Qt::AlignCenter);
    const QString address = m_host.LocalAddress();
    // An empty address shows a placeholder instead of a blank field.
    m_ip->setText(address.isEmpty() ? tr("Undefined...") : address);
    ipRow->addWidget(ipLabel);
    ipRow->addWidget(m_ip);
    page->addLayout(ipRow);

    m_devicesBox = new QGroupBox(this);
    // BuildRow installs the box's layout. The phones box relies on this when more widgets are
    // added through layout() below.
    m_devices = BuildRow(m_devicesBox, settings.m_ownDeviceInterface);
    m_artNetBox = new QGroupBox(QStringLiteral("Art-Net"), this);
    m_artNet = BuildRow(m_artNetBox, settings.m_ownArtNetInterface);
    m_phonesBox = new QGroupBox(this);
    m_phones = BuildRow(m_phonesBox, settings.m_ownRemoteInterface);
    m_server = new QPushButton(m_phonesBox);
    m_phonesBox->layout()->addWidget(m_server);
    auto* starts = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_starts[i] = new QRadioButton(GetText(kStartTexts[i]), m_phonesBox);
        starts->addButton(m_starts[i]);
        m_phonesBox->layout()->addWidget(m_starts[i]);
    }
    // Any stored start mode other than 1 or 2 is shown as the first radio.
    const int start = settings.m_remoteStartMode == 1 || settings.m_remoteStartMode == 2 ? settings.m_remoteStartMode
                                                                                           : 0;
    m_starts[start]->setChecked(true);
    page->addWidget(m_devicesBox);
    page->addWidget(m_artNetBox);
    page->addWidget(m_phonesBox);
    page->addStretch();

    connect(m_devices.check, &QCheckBox::stateChanged, this, &CNetworkPage::OnCheckNIDevices);
    connect(m_artNet.check, &QCheckBox::stateChanged, this, &CNetworkPage::OnCheckNIArtNet);
    connect(m_phones.check, &QCheckBox::stateChanged, this, &CNetworkPage::OnCheckNIPhones);
    connect(m_devices.choose, &QPushButton::pressed, this, &CNetworkPage::OnSelectNIDevices);
    connect(m_artNet.choose, &QPushButton::pressed, this, &CNetworkPage::OnSelectNIArtNet);
    connect(m_phones.choose, &QPushButton::pressed, this, &CNetworkPage::OnSelectNIPhones);
    connect(m_server, &QPushButton::pressed, this, &CNetworkPage::OnSmartPhoneServer);
    // Retranslate sets the server button text, and UpdateStates then sets the choose buttons and
    // status pictures.
    Retranslate();
    UpdateStates();
}

CNetworkPage::NiRow CNetworkPage::BuildRow(QGroupBox* box, bool selected)
{
    auto* column = new QVBoxLayout(box);
    SetGroupMargins(column);
    NiRow row;
    row.check = new QCheckBox(box);
    row.choose = new QPushButton(QStringLiteral("..."), box);
    row.status = new QLabel(box);
    row.check->setChecked(selected);
    // The choose button is usable only while the own-interface box is checked, and the check-box
    // slots keep it that way.
    row.choose->setEnabled(selected);
    auto* line = new QHBoxLayout;
    line->addWidget(row.check);
    line->addWidget(row.choose, 1);
    line->addWidget(row.status);
    column->addLayout(line);
    return row;
}

void CNetworkPage::ShowRow(const NiRow& row, bool selected, const QString& address, bool bound, int picture)
{
    // The address is shown only when an own interface is selected and one has been chosen.
    // Otherwise the button reads "...".
    row.choose->setText(selected && !address.isEmpty() ? address : QStringLiteral("..."));
    row.status->setPixmap(StatusPixmap(bound ? picture : picture + 3));
}

void CNetworkPage::UpdateStates()
{
    const AppSettings& settings = m_host.Settings();
    const CArtNetManager* artNet = m_host.ArtNet();
    // Each row gets its picture base: devices 0, Art-Net 1, phones 2.
    ShowRow(m_devices, settings.m_ownDeviceInterface, settings.m_deviceInterface, m_host.Devices().IsWifiSocketOpen(),
            0);
    // With no Art-Net manager, the row shows its Off picture.
    ShowRow(m_artNet, settings.m_ownArtNetInterface, settings.m_artNetInterface, artNet && artNet->IsOpen(), 1);
    ShowRow(m_phones, settings.m_ownRemoteInterface, settings.m_remoteInterface, m_host.IsRemoteServerBound(), 2);
}

void CNetworkPage::OnCheckNIDevices(int state)
{
    // The devices row only stores the flag and refreshes the display. Nothing is rebound here.
    m_host.Settings().m_ownDeviceInterface = state == Qt::Checked;
    m_devices.choose->setEnabled(state == Qt::Checked);
    UpdateStates();
}

void CNetworkPage::OnCheckNIArtNet(int state)
{
    AppSettings& settings = m_host.Settings();
    // The re-bind runs unless the box was just checked with no address chosen yet, so unchecking
    // always re-binds when an Art-Net manager exists.
    settings.m_ownArtNetInterface = state == Qt::Checked;
    m_artNet.choose->setEnabled(state == Qt::Checked);
    // A choice still to be made would ask for it in the middle of a re-bind.
    if (!(settings.m_ownArtNetInterface && settings.m_artNetInterface.isEmpty()) && m_host.ArtNet())
        m_host.RebindArtNet();
    UpdateStates();
}

void CNetworkPage::OnCheckNIPhones(int state)
{
    AppSettings& settings = m_host.Settings();
    // Same rule as Art-Net, applied to the remote server and only while it runs.
    settings.m_ownRemoteInterface = state == Qt::Checked;
    m_phones.choose->setEnabled(state == Qt::Checked);
    // The server moves, not Art-Net: it is the server's interface that changed.
    if (!(settings.m_ownRemoteInterface && settings.m_remoteInterface.isEmpty()) && m_host.IsRemoteServerRunning())
        m_host.RebindRemoteServer();
    UpdateStates();
}

void CNetworkPage::OnSelectNIDevices()
{
    AppSettings& settings = m_host.Settings();
    // Presses are ignored while no own interface is selected.
    if (!settings.m_ownDeviceInterface)
        return;
    const QString address = m_host.ChooseNetworkInterface(false);
    // An empty address means nothing was chosen, and the settings stay as they were.
    if (address.isEmpty())
        return;
    settings.m_deviceInterface = address;
    UpdateStates();
}

void CNetworkPage::OnSelectNIArtNet()
{
    AppSettings& settings = m_host.Settings();
    if (!settings.m_ownArtNetInterface)
        return;
    const QString address = m_host.ChooseNetworkInterface(true);
    if (address.isEmpty())
        return;
    settings.m_artNetInterface = address;
    // Re-binds only when an Art-Net manager exists. Otherwise the new address is just stored.
    if (m_host.ArtNet())
        m_host.RebindArtNet();
    UpdateStates();
}

void CNetworkPage::OnSelectNIPhones()
{
    AppSettings& settings = m_host.Settings();
    if (!settings.m_ownRemoteInterface)
        return;
    const QString address = m_host.ChooseNetworkInterface(false);
    if (address.isEmpty())
        return;
    settings.m_remoteInterface = address;
    // A stopped server only stores the address.
    if (m_host.IsRemoteServerRunning())
        m_host.RebindRemoteServer();
    UpdateStates();
}

void CNetworkPage::OnSmartPhoneServer()
{
    // Toggles first so that the status picture and button text read the server's new state.
    m_host.ToggleRemoteServer();
    UpdateStates();
    SetServerButtonText();
}

void CNetworkPage::SetServerButtonText()
{
    m_server->setText(GetText(m_host.IsRemoteServerRunning() ? kTextStopServer : kTextStartServer));
}

void CNetworkPage::ApplySettings()
{
    // The second radio stores 1 and the third stores 2. The first, or none, stores 0.
    m_host.Settings().m_remoteStartMode = m_starts[1]->isChecked() ? 1 : m_starts[2]->isChecked() ? 2 : 0;
}

void CNetworkPage::Retranslate()
{
    m_devicesBox->setTitle(GetText(kTextDevices));
    m_phonesBox->setTitle(GetText(kTextPhones));
    // All three rows share one check box text. The Art-Net title is a fixed string set in the
    // constructor.
    for (const NiRow* row : {&m_devices, &m_artNet, &m_phones})
        row->check->setText(LabelText(kTextSelectNi));
    SetServerButtonText();
}
