// One connected DMX interface, over USB or Wi-Fi: how it is reached, what it
// is, and where its two DMX ports send or read. Created and owned by the device
// manager's lists; the main window, the options pages and the stand-alone page
// read and set its fields.
#pragma once

#include "Ftd2xx.h"
#include "SaDeviceSettings.h"

#include <QHostAddress>
#include <QString>
#include <array>
#include <memory>

// How an interface is reached.
enum UsbDeviceKind : quint32 {
    kUsbDeviceUsb = 0,    // FTDI USB chip
    kUsbDeviceWifi = 1,   // UDP on the local network
};

// Direction of one DMX port.
enum DmxPortMode : quint32 {
    kPortOff = 0,
    kPortInput = 1,
    kPortOutput = 2,
};

// What an interface is, as its firmware version tells it. Each family and
// memory variant runs its own line of firmware: 1.0 family 1 without memory
// (port A out); 2.x family 1 with the small memory and 3.x with the large one
// and a second port; 1.1 and above family 2 (the Wi-Fi link runs this line).
// Ports that can turn have configuration code 17 (A) or 33 (A and B).
struct InterfaceIdentity
{
    quint32 family = 0;           // 0: the version belongs to no known line
    quint8 memoryVariant = 0;     // family 1: 1, 2 or 3
    bool hasMemory = false;
    bool hasSecondPort = false;
    quint8 configCode = 0;        // 16: port A out; 17: port A in or out; 33: ports A and B, each in or out
    bool hasInputBytes = false;   // family 1 from 2.0.1.1, family 2 from 1.1.2.0, never over Wi-Fi
};

// version: major, minor, third, fourth, as the interface sends them.
InterfaceIdentity IdentityFromFirmware(quint32 kind, const std::array<quint8, 4>& version);

class CUsbDevice
{
public:
    explicit CUsbDevice(quint32 kind) : m_kind(kind) {}

    // USB: error count not negative; Wi-Fi: connected; other kinds never.
    bool IsOpen() const;
    // Port modes from a configuration code; codes outside the table change nothing.
    void SetPortModesFromConfig();
    // The port configuration code the interface is sent for the two modes.
    quint8 PortConfigCode() const;
    // Creates the stand-alone settings once the interface is known to have memory.
    void EnableMemory();
    // Takes what identification found. A new record's ports that the user may
    // turn start as outputs, so a new show plays on it at once; a record opened
    // again keeps its modes. Fixed ports follow the configuration code.
    void ApplyIdentity(const InterfaceIdentity& identity, bool newRecord);
    // The family an interface in its boot code is told to be before its upload
    // (FirmwareUpload.cpp): 1 to 4; other choices change nothing and give false.
    bool SetFirmwareFamily(int choice);

    quint32 m_kind;
    quint32 m_family = 0;              // 1 or 2; 0 unknown
    bool m_hasSecondPort = false;
    bool m_hasMemory = false;
    bool m_hasInputBytes = false;      // answers DMX output with three input bytes
    bool m_notResponding = false;      // never written to again until opened anew
    qint32 m_identityNumber1 = -1;
    qint32 m_identityNumber2 = -1;     // second sort key
    quint32 m_channelCount = 512;      // channels sent and read per port
    qint32 m_universeA = -1;           // universe fed to / read from port A; -1 none
    qint32 m_universeB = -1;
    quint8 m_configCode = 0;
    quint8 m_memoryVariant = 0;        // family 1: 1, 2 or 3
    QString m_identityText;            // first sort key
    QString m_secondText;
    QString m_model;                   // e.g. "OVSA TRIG"
    QString m_displayText;
    quint32 m_portAMode = kPortOff;    // DmxPortMode
    quint32 m_portBMode = kPortOff;
    std::unique_ptr<SaDeviceSettings> m_saSettings;   // present when it has memory

    // USB
    qint32 m_deviceIndex = -1;         // in the driver's list when found
    qint32 m_errorCount = 0;           // write failures in a row; negative = closed
    FT_HANDLE m_handle = nullptr;      // null once closed
    quint32 m_productId = 0;           // 0x9320 or 0x9321
    quint32 m_type = 0;
    quint32 m_id = 0;
    quint32 m_locationId = 0;
    char m_serialNumber[kFtdiSerialSize] = {};
    char m_description[kFtdiDescriptionSize] = {};

    // Wi-Fi
    bool m_connected = false;          // the last exchange got its reply in time
    QString m_address;                 // dotted IPv4 text
    QHostAddress m_hostAddress;        // the same, parsed once
};
