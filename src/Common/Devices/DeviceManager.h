// The connected DMX interfaces, USB and Wi-Fi alike: opens and identifies
// them, keeps them in the user's device-list order, gives their ports
// universes and directions, and on every tick of the main window sends each
// output port its universe and reads each input port. Every command goes
// through the one link (DeviceLink.h) as a framed, enciphered exchange that
// finishes before the next is built. A member of the main window, created and
// destroyed with it; time and the Wi-Fi ports are seams for the tests.
//
// Interfaces go away in the middle of things: one that stops answering is
// dropped inside the exchange that waited for it, or inside any event
// processing (a "RESET" datagram). A drop takes the record out of the lists,
// marks it dropped and announces it (deviceRemoved); the record itself lives
// on until every CDeviceRef to it is gone. Holders keep CDeviceRef, not plain
// pointers, across calls, and loop over Devices(), a held copy of the list.
#pragma once

#include "DatagramBatch.h"
#include "DeviceLink.h"
#include "LinkClock.h"
#include "MemoryCodecs.h"
#include "MemoryStaging.h"
#include "UsbDevice.h"
#include "Universe.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class CFirmwareWnd;
class QFile;
class QHostAddress;
class QUdpSocket;
class QWidget;

class CDeviceManager : public QObject
{
    Q_OBJECT

public:
    // Result of one exchange.
    enum ExchangeResult {
        kExchangeDone = 0,      // sent, and the reply came when one was awaited
        kExchangeNotSent = 2,   // closed, not connected, or the write failed
        kExchangeNoReply = 3,   // no valid reply in time
    };

    static constexpr quint16 kLocalPort = 8012;
    static constexpr quint16 kInterfacePort = 8011;
    static constexpr int kReplyTimeoutMs = 5000;
    static constexpr int kWifiResendMs = 500;
    static constexpr int kWifiIdentifyTimeoutMs = 10000;
    static constexpr int kCommandPauseMs = 40;
    static constexpr int kOpenPauseMs = 2000;
    static constexpr int kMaxWriteFailures = 10;
    static constexpr int kMaxDatagram = 560;
    static constexpr int kReadBatch = kDatagramBatch;   // datagrams read in one turn of the event loop
    static constexpr quint32 kUsbTimeoutMs = 2000;
    static constexpr quint32 kUsbTransferSize = 576;   // the largest frame, 29 + 516, fits
    static constexpr quint16 kReloadProductId = 0x9321;

    explicit CDeviceManager(QObject* parent = nullptr);
    ~CDeviceManager() override;

    // Seams: the clock of waits and pauses (not owned; null = system clock),
    // and the UDP ports (local 8012, interface 8011).
    void SetClock(CLinkClock* clock);
    CLinkClock& Clock() { return *m_clock; }
    void SetWifiPorts(quint16 localPort, quint16 interfacePort);

    void ResetLink();
    CDeviceLink& Link() { return m_link; }
    // True while an exchange waits for its reply; no frame may be built then.
    bool IsExchangeRunning() const { return m_exchangeRunning; }
    // Starts a command frame in the link (see CDeviceLink); false, building
    // nothing, while an exchange is running.
    bool BuildCommandFrame(quint8 subValue, int subOffset, quint8 command, int payloadLength);

    // USB
    FT_HANDLE OpenFtdi(int deviceIndex, const char* serial);
    int GetUsbDeviceCount();
    void GetUsbDeviceInfos(CUsbDevice* record);
    bool ReloadFtdiDriver(quint32 productId);
    CUsbDevice* ConnectUsbDevice(int listPosition, int deviceIndex, quint32 productId);

    // Wi-Fi
    bool OpenWifiSocket(const QString& address, bool bindToAddress);
    void CloseWifiSocket();
    bool IsWifiSocketOpen() const { return m_socketOpen; }
    QString BoundAddress() const { return m_boundAddress; }
    quint16 LocalPort() const;
    CUsbDevice* ConnectWifiDevice(int foundPosition);
    int TakeFoundWifiCount();

    // Exchanges of the command built in the link.
    int SendUsbCommand(CUsbDevice* record, bool awaitReply, bool timeout);
    int SendWifiCommand(CUsbDevice* record, bool awaitReply, bool timeout);
    bool SendByKind(CUsbDevice* record, bool awaitReply, bool timeout, bool pause);
    // Bytes as they are, for the boot code of an interface.
    bool RawSend(CUsbDevice* record, const quint8* bytes, int count);

    // The device list, in the user's order: a held copy (see DeviceList).
    DeviceList Devices() const { return m_devices; }
    // The same into a list kept by the caller, whose room is reused: for the tick.
    void CopyDevices(DeviceList& into) const { into.assign(m_devices.begin(), m_devices.end()); }
    // True while the record is in the lists (not yet closed for good or dropped).
    bool HasDevice(const CUsbDevice* record) const;
    int UsbDeviceListSize() const { return int(m_usbDevices.size()); }
    CUsbDevice* UsbDeviceAt(int position) const;
    int WifiDeviceListSize() const { return int(m_wifiDevices.size()); }
    void CloseDevice(CUsbDevice* record);
    void DropWifiDevice(CUsbDevice* record);
    void CloseAllDevices();
    void SortDevices();
    void AssignUniverses(int universeCount);
    bool SetPortConfig(CUsbDevice* record);
    bool SendDmxUniverse(CUsbDevice* record, int port, bool readBack, const UniverseBuffer& levels);
    bool ReadDmxInput(CUsbDevice* record, int port, UniverseBuffer& levels);
    void ClearStandAloneChannelCounts();
    const std::array<quint8, 3>& ReadBackBytes() const { return m_readBackBytes; }

    // The output tick's reads (TickExchange.cpp), never waited for: the same
    // frames as ReadDmxInput and SendDmxUniverse with read-back, asked while
    // the interface has no other tick exchange under way. A Wi-Fi reply is
    // taken by the socket reader the moment it comes, a USB one from the
    // driver's queue at the ask and at each ServiceTickExchange; a later tick
    // takes the answer. Meanwhile a Wi-Fi request goes out again every 500 ms
    // as it stands, and 5 s without a reply drop a Wi-Fi interface or close a
    // USB one as not responding, as the awaited exchange does.
    bool AskDmxInput(CUsbDevice* record, int port);
    bool AskReadBack(CUsbDevice* record, const UniverseBuffer& levels);   // port A
    // What fell due: a look at the USB queue, a resend, the time-out.
    void ServiceTickExchange(CUsbDevice* record);
    // The answer, handed over once (a read-back's bytes also land in
    // ReadBackBytes); null while none. Its payload stays until the next ask.
    const DeviceTickExchange* TakeTickAnswer(CUsbDevice* record);

    // Network set-up (NetworkSetup.cpp).
    static constexpr int kSearchMs = 2000;
    static constexpr int kSearchPauseMs = 200;
    // Where the search goes: the bound address up to its last "." + ".255", else 192.168.0.255.
    static QHostAddress SearchBroadcastAddress(const QString& boundAddress);
    // Seam: the search goes here instead (null: the computed broadcast address).
    void SetSearchDestination(const QHostAddress& address);
    void SearchWifiInterfaces();
    bool SetWifiNetwork(CUsbDevice* record, const QString& name, const QString& key);
    bool SetWifiRouterConfig(CUsbDevice* record, const QString& name, const QString& key, int security,
                             int keyIndex, bool dhcp, const QString& address, const QString& mask,
                             const QString& gateway);

    // Firmware (FirmwareUpload.cpp).
    static constexpr int kBootPauseMs = 2000;
    static constexpr int kWifiBootPauseMs = 1000;
    static constexpr int kBootSendTries = 4;
    static constexpr int kBootAnswerPolls = 65535;
    static constexpr int kUsbRawReadPolls = 1048575;
    // The polls above last about this long on the vendor driver; a slower poll
    // (libftdi1 waits out the chip's latency on each) must not stretch them.
    static constexpr int kUsbRawWaitMs = 3000;
    static constexpr int kWifiRawReadMs = 1000;
    static constexpr int kWifiRawPollMs = 10;
    bool ReadFirmwareVersion(CUsbDevice* record);
    bool IsFirmwareUpdateAvailable(CUsbDevice* record);
    bool DownloadFirmware(CUsbDevice* record, QString& errorText, QWidget* parent);
    const std::array<quint8, 4>& FirmwareVersionBytes() const { return m_firmwareVersion; }
    QString FirmwareVersionString() const { return m_firmwareVersionText; }
    // Seam: the folder of the firmware files (empty: the current directory).
    void SetFirmwareFolder(const QString& folder) { m_firmwareFolder = folder; }

    // Stand-alone memory (MemoryCommands.cpp). Each command sends what is
    // staged below and is false when its exchange fails.
    static constexpr int kWifiStepPauseMs = 100;
    static constexpr int kMemoryConfigSize = 69;
    static constexpr int kSceneHeaderSize = 11;
    static constexpr int kSceneNameSize = 32;      // Wi-Fi only, behind the header
    static constexpr int kSceneTriggersSize = 12;
    static constexpr int kClockSize = 5;
    static constexpr int kDmxTimingWriteSize = 16;
    static constexpr quint8 kMinDmxTimingByte1 = 85;
    bool BeginMemoryWrite(CUsbDevice* record);
    bool SendMemoryConfig(CUsbDevice* record);
    bool SendChannelBitMap(CUsbDevice* record);
    bool SendChannelTypeMap(CUsbDevice* record);
    bool SendFinePairs(CUsbDevice* record);
    bool SendSceneHeader(CUsbDevice* record);
    bool SendSceneTriggers(CUsbDevice* record);
    // universe 0 or 1; as many channel bytes as that universe's staged count.
    bool SendStepUniverse(CUsbDevice* record, int universe, const UniverseBuffer& channels);
    bool EndMemoryWrite(CUsbDevice* record);
    bool WriteDeviceClock(CUsbDevice* record);
    bool ReadMemoryConfig(CUsbDevice* record);
    bool ReadDeviceClock(CUsbDevice* record);
    bool ReadMemoryCapacity(CUsbDevice* record);
    bool WriteDmxSpeedConfig(CUsbDevice* record);
    bool ReadDmxSpeedConfig(CUsbDevice* record);
    static int GetMemorySceneCapacity(const CUsbDevice* record);
    static int GetMemoryStepCapacity(const CUsbDevice* record);
    // Bytes the image of these scenes (steps of each) takes in the interface.
    static quint32 ComputeMemorySize(const CUsbDevice* record, int channels1, int channels2,
                                     const std::vector<int>& stepCounts);
    void ResetSceneRecord();
    void FillDstTable();
    // False when a summer-time date lies after 2025, where the interface's
    // year field would wrap it onto an earlier year.
    bool IsDstTableInRange() const;
    // Moves a time inside the summer period one hour forward, or back.
    void ApplyDaylightSaving(QDate& date, QTime& time, bool forward) const;

    SaMemoryConfig m_saConfig;
    std::array<QDate, kDeviceYearCount> m_dstStart;   // entry 0 = 2010
    std::array<QDate, kDeviceYearCount> m_dstEnd;
    std::array<quint16, kDeviceYearCount> m_dstStartCodes{};
    std::array<quint16, kDeviceYearCount> m_dstEndCodes{};
    SaClockCodes m_saClock;
    SaSceneHeader m_saScene;
    SaSceneTriggers m_saTriggers;
    SaStep m_saStep;
    std::array<quint8, 64> m_channelBitMap{};
    std::array<quint8, kUniverseSize> m_channelTypeMap{};
    std::array<quint16, 256> m_finePairs{};
    std::array<quint8, 4> m_dmxTiming{};
    quint32 m_memoryCapacity = 0;

    // Interfaces found by the Wi-Fi search, kept in step: address, and true
    // for one running its firmware (false: its boot code).
    QStringList m_foundAddresses;
    std::vector<bool> m_foundRunning;
    bool m_searchMode = false;
    bool m_rawReply = false;    // boot code replies: any datagram is the reply

signals:
    // The record has left the lists for good and is marked dropped; holders
    // let go of it (it is freed with the last hold).
    void deviceRemoved(CUsbDevice* record);
    // Each text the firmware window shows, as it is shown.
    void firmwareText(const QString& text);

public slots:
    void ReadWifiData();

private:
    bool ReadUsbStep(CUsbDevice* record, CDeviceLink& link);
    bool ReadQueued(CUsbDevice* record, CDeviceLink& link);
    bool SendDatagram(const CUsbDevice* record);
    bool SendDatagram(const CUsbDevice* record, const CDeviceLink& link);
    // The DMX frames, built in the link: output (with read-back) and the input request.
    bool BuildDmxOutput(CUsbDevice* record, int port, bool readBack, const UniverseBuffer& levels);
    bool BuildDmxInputRequest(int port);
    void StoreReadBackBytes(const CDeviceLink& link);
    // The tick exchanges (TickExchange.cpp).
    bool StartTickExchange(CUsbDevice* record, DeviceTickExchange::Kind kind, int port);
    // Lets a tick exchange with the record end before a waited-for exchange
    // with it starts, whose reply it could otherwise take for its own.
    void SettleTickExchange(CUsbDevice* record);
    // True when the datagram answered a tick exchange (or was a broken reply to one).
    bool TakeTickReply(const QHostAddress& sender, int size);
    bool SendRelease(CUsbDevice* record, bool awaitReply);
    void CloseHandle(CUsbDevice* record);
    void InsertSorted(const CDeviceRef& record);
    CDeviceRef TakeRecord(CUsbDevice* record);
    // Marks a record taken out of the lists dropped and tells its holders.
    void Drop(const CDeviceRef& record);
    // Names and orders the record.
    void IdentifyRecord(CUsbDevice* record);
    // What the last identify reply said of the interface's ports.
    quint8 ReportedPortCode() const;
    // Reads the firmware version and takes family, ports and memory from it;
    // false when the interface stopped answering (closed or dropped).
    bool IdentifyFromFirmware(CUsbDevice* record, bool newRecord, quint8 reportedCode);
    CUsbDevice* FindWifi(const QHostAddress& address) const;
    void TakeSearchReply(const QHostAddress& sender);
    // Out of the lists after a network change, of any link kind; release: as an open one is owed.
    void ForgetDevice(CUsbDevice* record, bool release);
    // Stand-alone memory (MemoryCommands.cpp).
    void ResetMemoryStaging();
    bool BuildMemoryFrame(quint8 subCode, int payloadLength, bool read);
    bool ReadMemoryReply(CUsbDevice* record, int needed);
    // Firmware upload (FirmwareUpload.cpp).
    enum RawReadResult { kRawReadDone, kRawReadTimeout, kRawReadError };
    bool UploadFirmware(CUsbDevice* record, QFile& file, quint32 loadAddress, int blockSize);
    bool SendBootEntry(CUsbDevice* record);
    bool BootSend(CUsbDevice* record, const quint8* data, int count, bool awaitAck);
    bool BootReceive(CUsbDevice* record, quint8* buffer, int& length);
    bool BootStatus(CUsbDevice* record);
    RawReadResult RawRead(CUsbDevice* record, quint8* buffer, int count);
    bool PurgeUsb(CUsbDevice* record);
    void ShowFirmwareText(const QString& text);

    CSystemLinkClock m_systemClock;
    CLinkClock* m_clock = &m_systemClock;
    CDeviceLink m_link;
    bool m_exchangeRunning = false;
    CUsbDevice* m_awaitedRecord = nullptr;   // the Wi-Fi interface whose reply is waited for
    bool m_destroying = false;

    DeviceList m_devices;                    // all, sorted
    DeviceList m_usbDevices;                 // the same records by kind
    DeviceList m_wifiDevices;

    QUdpSocket* m_socket = nullptr;          // child, created on first opening
    bool m_socketOpen = false;
    QString m_boundAddress;
    quint16 m_localPort = kLocalPort;
    quint16 m_interfacePort = kInterfacePort;
    std::array<quint8, kFrameBufferSize> m_datagram{};

    quint8 m_portConfigCode = 0;
    std::array<quint8, 3> m_readBackBytes{};

    // Network set-up and firmware upload.
    QHostAddress m_searchDestination;
    std::array<quint8, 4> m_firmwareVersion{};
    QString m_firmwareVersionText = QStringLiteral("?.?.?.?");
    QString m_firmwareFolder;
    CFirmwareWnd* m_firmwareWnd = nullptr;       // owned by the running download
    CDeviceRef m_dropAfterUpload;                // dropped once the download lets go of it
};
