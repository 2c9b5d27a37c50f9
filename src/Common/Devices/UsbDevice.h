// One connected DMX interface, over USB or Wi-Fi: how it is reached, what it
// is, and where its two DMX ports send or read. Created by the device manager
// and shared: the manager's lists hold it while it is connected, and the main
// window, the options pages, the stand-alone page and the tick hold it through
// CDeviceRef while they use it, so a record dropped meanwhile stays readable
// (marked dropped, sent nothing) until the last of them lets go.
#pragma once

#include "Ftd2xx.h"
#include "SaDeviceSettings.h"

#include <QHostAddress>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class CDeviceLink;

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
// A family-2 interface says in the first byte of its identify reply whether
// it has port B: 33 for two ports (a reply without payload: one port).
struct InterfaceIdentity
{
    quint32 family = 0;           // 0: the version belongs to no known line
    quint8 memoryVariant = 0;     // family 1: 1, 2 or 3
    bool hasMemory = false;
    bool hasSecondPort = false;
    quint8 configCode = 0;        // 16: port A out; 17: port A in or out; 33: ports A and B, each in or out
    bool hasInputBytes = false;   // family 1 from 2.0.1.1, family 2 from 1.1.2.0, never over Wi-Fi
};

constexpr quint8 kTwoPortConfigCode = 33;

// version: major, minor, third, fourth, as the interface sends them;
// reportedCode: the first byte of the identify reply, 0 when it had none.
InterfaceIdentity IdentityFromFirmware(quint32 kind, const std::array<quint8, 4>& version, quint8 reportedCode = 0);

// The name the user is shown for an interface model or display text: the
// makers' names of a few models are not the names they are sold under.
QString ShownInterfaceName(const QString& name);

// The output tick's exchange with one interface: the read of an input port,
// or the three input bytes that answer port A's output, asked in one tick and
// taken in a later one, so that no tick waits for an interface. One at a time
// per interface, as it answers in turn. Run by the device manager
// (TickExchange.cpp) for the output tick (DeviceOutputTick.h).
struct DeviceTickExchange
{
    enum State {
        kIdle,       // nothing asked, or the answer was taken
        kWaiting,    // asked, no reply yet
        kAnswered,   // the reply is in, not yet taken
    };
    enum Kind {
        kInput,      // the DMX input of m_port
        kReadBack,   // three input bytes, the answer to port A's output
    };

    DeviceTickExchange();
    ~DeviceTickExchange();
    // Forgets what was asked, as after an interface is opened again.
    void Reset();
    // The answer's payload while answered or just taken: the bytes that came, at most its length.
    const quint8* Payload() const;
    int PayloadLength() const;

    State m_state = kIdle;
    Kind m_kind = kInput;
    int m_port = 0;
    qint64 m_askedMs = 0;          // link clock; moved on by time the tick did not run
    qint64 m_servicedMs = 0;       // last look at it
    int m_sends = 0;               // Wi-Fi: times the request went out
    bool m_readBackOwed = false;   // fell due while the interface was busy
    int m_lastPort = -1;           // the port asked last: both ports' reads take turns
    std::unique_ptr<CDeviceLink> m_link;   // the request as sent, and its reply
};

class CUsbDevice : public std::enable_shared_from_this<CUsbDevice>
{
public:
    explicit CUsbDevice(quint32 kind) : m_kind(kind) {}

    // USB: error count not negative; Wi-Fi: connected; other kinds never; a
    // dropped record never again.
    bool IsOpen() const;
    // Out of the manager's lists for good: holders let go of it, and every
    // command to it fails without reaching a driver or the network.
    bool IsDropped() const { return m_dropped; }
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
    // Its model; an interface that names none (Wi-Fi) goes by its display text.
    QString ModelName() const { return m_model.isEmpty() ? m_displayText : m_model; }
    // The family an interface in its boot code is told to be before its upload
    // (FirmwareUpload.cpp): 1 to 4; other choices change nothing and give false.
    bool SetFirmwareFamily(int choice);

    quint32 m_kind;
    quint32 m_family = 0;              // 1 or 2; 0 unknown
    bool m_hasSecondPort = false;
    bool m_hasMemory = false;
    bool m_hasInputBytes = false;      // answers DMX output with three input bytes
    bool m_notResponding = false;      // never written to again until opened anew
    bool m_dropped = false;            // set by the manager only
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

    DeviceTickExchange m_tickExchange;
};

// A hold on an interface record: the record lives while any hold does, so a
// pointer taken from it stays valid across calls that may drop the interface.
// Made from a record the manager created (a record made otherwise gives an
// empty hold: its owner keeps it); converts to the plain pointer the device
// calls take.
class CDeviceRef : public std::shared_ptr<CUsbDevice>
{
public:
    CDeviceRef() = default;
    CDeviceRef(std::nullptr_t) {}
    CDeviceRef(std::shared_ptr<CUsbDevice> record) : std::shared_ptr<CUsbDevice>(std::move(record)) {}
    CDeviceRef(CUsbDevice* record)
        : std::shared_ptr<CUsbDevice>(record ? record->weak_from_this().lock() : nullptr) {}

    operator CUsbDevice*() const { return get(); }
};

// The device list as a holder takes it: a copy whose records all stay alive
// while it is held, so no drop can pull a record from under a loop over it.
using DeviceList = std::vector<CDeviceRef>;

// Plain pointers to the records of a list, valid while the list is held.
inline std::vector<CUsbDevice*> PlainDevices(const DeviceList& devices)
{
    return std::vector<CUsbDevice*>(devices.begin(), devices.end());
}
