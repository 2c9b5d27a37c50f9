/*
 * Tests firmware upload and version handling through CDeviceManager over simulated USB and Wi-Fi
 * interfaces. Each upload test writes a made-up image into a temporary folder the manager reads
 * firmware from, then calls DownloadFirmware and checks what the simulated boot code received:
 * packets, block sizes, toggles, status requests and resets. TextLog collects every firmwareText
 * emission and checks that the firmware window shows each one while it is open. FirmwareWindows
 * confirms the window has closed afterwards. Standalone tests cover the file, version and address
 * table, the family choice, and the window's fixed layout.
 */
#include "DeviceFixtures.h"
#include "FirmwareUpload.h"
#include "FirmwareWnd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A firmware file made up for the test: count bytes that differ from block to block.
QByteArray WriteFirmware(const QTemporaryDir& dir, const char* name, int count)
{
    // Byte i is i*7+3 truncated to a char, giving 3, 10, 17 and so on. Neighbouring bytes differ,
    // so a block sent twice or out of place shows up in the image comparison.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i * 7 + 3));
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return bytes;
}

std::vector<quint8> AsVector(const QByteArray& bytes)
{
    return std::vector<quint8>(bytes.begin(), bytes.end());
}

// Counts top-level firmware windows. Tests expect 0 after both success and failure.
int FirmwareWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<CFirmwareWnd*>(widget) ? 1 : 0;
    return count;
}

// Builds the progress texts expected for an upload. Two fixed texts come first, then one per block
// giving the bytes remaining before that block, then a final 0. For 40 bytes in blocks of 16, that
// is 40, 24, 8 and then 0.
QStringList UploadTexts(int bytes, int block)
{
    QStringList texts{QStringLiteral("Initializing Interface"), QStringLiteral("Erasing Flash...")};
    for (int remaining = bytes; remaining > 0; remaining -= block)
        texts.append(QStringLiteral("Uploading... (Remaining Bytes: %1)").arg(remaining));
    texts.append(QStringLiteral("Uploading... (Remaining Bytes: 0)"));
    return texts;
}

// Records what the firmware window shows, and checks it is on screen meanwhile.
struct TextLog
{
    // Each emitted text is appended. windowShowedIt stays true only if every visible firmware
    // window showed exactly that text at the moment it was emitted. When no window exists, it
    // stays true.
    explicit TextLog(CDeviceManager& manager)
    {
        QObject::connect(&manager, &CDeviceManager::firmwareText, &manager, [this](const QString& text) {
            texts.append(text);
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<CFirmwareWnd*>(widget))
                    windowShowedIt &= window->isVisible() && window->Text() == text;
        });
    }
    QStringList texts;
    bool windowShowedIt = true;
};

} // namespace

class UsbFirmwareTest : public UsbDeviceManagerTest
{
protected:
    // Firmware files are looked up in the temporary folder. A test that writes no file there sees
    // the file as missing.
    void SetUp() override { manager.SetFirmwareFolder(folder.path()); }

    // Family choice 4 makes the record family 2, so its upload takes DV02.aeb.
    CUsbDevice* ConnectFamily2()
    {
        Plug("S1", "Alpha");
        CUsbDevice* record = Connect(0);
        EXPECT_NE(record, nullptr);
        if (record)
            record->SetFirmwareFamily(4);
        return record;
    }
    // Boot code simulator of the first interface, where each USB upload in these tests lands.
    CSimulatedBoot& Boot() { return ftdi.Simulator(0).m_boot; }

    QTemporaryDir folder;
};

class WifiFirmwareTest : public WifiDeviceManagerTest
{
protected:
    void SetUp() override
    {
        WifiDeviceManagerTest::SetUp();
        manager.SetFirmwareFolder(folder.path());
    }

    QTemporaryDir folder;
};

// A 40-byte file goes out in blocks of 16, 16 and 8 at load address 10240. There are four status
// requests, one after the download command and one after each of the three blocks, and each
// program answer is kBootAck.
TEST_F(UsbFirmwareTest, FortyByteFileGoesAsBlocksOfSixteenSixteenAndEight)
{
    const QByteArray image = WriteFirmware(folder, "DV02.aeb", 40);
    CUsbDevice* record = ConnectFamily2();
    TextLog log(manager);
    QString error;
    ASSERT_TRUE(manager.DownloadFirmware(record, error, nullptr));

    QStringList expected = UploadTexts(40, 16);
    expected.append(QStringLiteral("Successfully downloaded to device"));
    EXPECT_EQ(log.texts, expected);
    EXPECT_TRUE(log.windowShowedIt);
    EXPECT_EQ(FirmwareWindows(), 0);
    EXPECT_TRUE(error.isEmpty());

    const CSimulatedBoot& boot = Boot();
    EXPECT_EQ(boot.m_entries, 1);
    EXPECT_EQ(boot.m_loadAddress, 10240u);
    EXPECT_EQ(boot.m_declaredSize, 40u);
    EXPECT_EQ(boot.m_blockSizes, (std::vector<int>{16, 16, 8}));
    EXPECT_EQ(boot.m_image, AsVector(image));
    EXPECT_EQ(boot.m_statusRequests, 4);   // after the download command and after each block
    EXPECT_EQ(boot.m_programAnswers, std::vector<quint8>(4, kBootAck));
    EXPECT_EQ(boot.m_resets, 1);
    EXPECT_FALSE(boot.m_active);
    // 2000 ms for the boot code to start, to erase, before the reset and before the window closes.
    EXPECT_EQ(std::count(clock.m_sleeps.begin(), clock.m_sleeps.end(), 2000), 4 + 1);   // + the opening's

    // The boot entry: a framed firmware command carrying the entry code, never answered.
    const SimulatedCommand& entry = ftdi.Simulator(0).m_commands.back();
    EXPECT_EQ(entry.command, kCommandFirmware);
    EXPECT_EQ(entry.firmwareCode, kFirmwareEnterBoot);
    EXPECT_EQ(entry.payload, std::vector<quint8>(kBootEntryCode.begin(), kBootEntryCode.end()));
    // The packet bytes themselves: length, sum, data.
    const std::vector<quint8>& download = boot.m_packets.front();
    // The download packet is 11 bytes: a length, a sum, then nine data bytes. The sum is the sum
    // of the data bytes, 0x21 + 0x28 + 0x28. After 0x21, the load address 10240 appears as 0, 0,
    // 0x28, 0, followed by the size 40 as 0, 0, 0, 40.
    EXPECT_EQ(download, (std::vector<quint8>{11, quint8(0x21 + 0x28 + 0x28), 0x21, 0, 0, 0x28, 0, 0, 0, 0, 40}));
    // The reset packet is 3 bytes long. Its sum is the single data byte, kBootReset.
    EXPECT_EQ(boot.m_packets.back(), (std::vector<quint8>{3, kBootReset, kBootReset}));
}

// Over Wi-Fi, the image goes to load address 11264. The blocks carry toggles 1, 0, 1 and need no
// status request. Afterwards, no raw reply is pending and the record is still held.
TEST_F(WifiFirmwareTest, WifiBlocksCarryAToggleAndNeedNoStatus)
{
    const QByteArray image = WriteFirmware(folder, "DV02-W.aeb", 40);
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    TextLog log(manager);
    QString error;
    ASSERT_TRUE(manager.DownloadFirmware(record, error, nullptr));

    QStringList expected = UploadTexts(40, 16);
    expected.append(QStringLiteral("Successfully downloaded to device"));
    EXPECT_EQ(log.texts, expected);
    const CSimulatedBoot& boot = peer.m_simulator.m_boot;
    EXPECT_EQ(boot.m_loadAddress, 11264u);
    EXPECT_EQ(boot.m_blockSizes, (std::vector<int>{16, 16, 8}));
    EXPECT_EQ(boot.m_toggles, (std::vector<quint8>{1, 0, 1}));
    EXPECT_EQ(boot.m_image, AsVector(image));
    EXPECT_EQ(boot.m_statusRequests, 0);
    EXPECT_EQ(boot.m_resets, 1);
    EXPECT_EQ(std::count(clock.m_sleeps.begin(), clock.m_sleeps.end(), 1000), 1);
    EXPECT_EQ(std::count(clock.m_sleeps.begin(), clock.m_sleeps.end(), 2000), 3);
    EXPECT_FALSE(manager.m_rawReply);
    EXPECT_TRUE(manager.HasDevice(record));
}

// Three dropped packets give three retry texts. The boot code still counts one download, and the
// image arrives whole.
TEST_F(UsbFirmwareTest, LostPacketsAreSentAgainAfterAPurge)
{
    const QByteArray image = WriteFirmware(folder, "DV02.aeb", 20);
    CUsbDevice* record = ConnectFamily2();
    Boot().m_faults.dropPackets = 3;   // the download command goes out a fourth time
    TextLog log(manager);
    QString error;
    ASSERT_TRUE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(log.texts.count(QStringLiteral("TimeOut Error - Retrying")), 3);
    EXPECT_EQ(Boot().m_downloads, 1);
    EXPECT_EQ(Boot().m_image, AsVector(image));
}

// Identification alone tells which file an interface takes: no family set by hand.
TEST_F(UsbFirmwareTest, IdentifiedInterfaceTakesTheFileOfItsLine)
{
    // Each version identifies the line, and the line picks the file. Four interfaces, each with
    // its own file, all upload successfully.
    struct Case { FirmwareVersion version; const char* file; };
    const Case cases[] = {{{1, 0, 0, 5}, "DV01.aeb"}, {{2, 0, 1, 9}, "DV01-SA.aeb"},
                          {{3, 0, 0, 0}, "DV01-SA-2014.aeb"}, {{1, 1, 4, 1}, "DV02.aeb"}};
    int index = 0;
    for (const Case& c : cases) {
        const QByteArray image = WriteFirmware(folder, c.file, 20);
        Plug(c.file, "Interface").simulator->m_boot.m_firmwareVersion = c.version;
        CUsbDevice* record = Connect(index);
        ASSERT_NE(record, nullptr) << c.file;
        QString error;
        EXPECT_TRUE(manager.DownloadFirmware(record, error, nullptr)) << c.file << " " << error.toStdString();
        EXPECT_EQ(ftdi.Simulator(index).m_boot.m_image, AsVector(image)) << c.file;
        ++index;
    }
}

// On libftdi1 each poll waits out the chip's latency, so a count of polls
// alone would hold the window for hours; each wait ends after a few seconds.
TEST_F(UsbFirmwareTest, SilentBootCodeHoldsTheWindowSecondsWhateverAPollCosts)
{
    WriteFirmware(folder, "DV02.aeb", 20);
    CUsbDevice* record = ConnectFamily2();
    Boot().m_faults.dropPackets = 1000;
    clock.m_busyWaitMs = 16;
    const qint64 start = clock.NowMs();
    const std::size_t pausesBefore = clock.m_sleeps.size();
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(Boot().m_packets.size(), 4u);
    qint64 paused = 0;
    for (std::size_t i = pausesBefore; i < clock.m_sleeps.size(); ++i)
        paused += clock.m_sleeps[i];
    const qint64 polling = clock.NowMs() - start - paused;
    EXPECT_GE(polling, 4 * CDeviceManager::kUsbRawWaitMs);
    EXPECT_LE(polling, 4 * (CDeviceManager::kUsbRawWaitMs + 2 * clock.m_busyWaitMs));
}

// With every packet dropped, the download command goes out four times, with three retry texts in
// between. The upload fails before any reset, and the window is closed.
TEST_F(WifiFirmwareTest, APacketGoesOutAtMostFourTimes)
{
    WriteFirmware(folder, "DV02-W.aeb", 40);
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_boot.m_faults.dropPackets = 1000;
    TextLog log(manager);
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(error, QStringLiteral("Failed to download device"));
    EXPECT_EQ(peer.m_simulator.m_boot.m_packets.size(), 4u);
    EXPECT_EQ(log.texts.count(QStringLiteral("TimeOut Error - Retrying")), 3);
    EXPECT_EQ(log.texts.back(), QStringLiteral("Failed to Send Download Command"));
    EXPECT_EQ(peer.m_simulator.m_boot.m_resets, 0);
    EXPECT_EQ(FirmwareWindows(), 0);
}

// The first block's status carries a wrong sum. It is answered with kBootBadSum, the upload stops
// after one block of 16, and no reset is sent.
TEST_F(UsbFirmwareTest, StatusWithAWrongSumIsAnsweredAndFailsTheBlock)
{
    WriteFirmware(folder, "DV02.aeb", 40);
    CUsbDevice* record = ConnectFamily2();
    Boot().m_faults.badStatusSumAt = 2;   // the first block's status
    TextLog log(manager);
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(Boot().m_programAnswers, (std::vector<quint8>{kBootAck, kBootBadSum}));
    EXPECT_EQ(Boot().m_blockSizes, std::vector<int>{16});
    EXPECT_EQ(log.texts.back(), QStringLiteral("Failed to Send Packet data"));
    EXPECT_EQ(error, QStringLiteral("Failed to download device"));
    EXPECT_EQ(Boot().m_resets, 0);

    // A status that reports trouble fails the same way.
    Boot().m_active = false;
    // The simulator is cleared of faults, and the next status request is made to report trouble.
    // That request follows the download command, so the upload fails there.
    Boot().m_faults = {};
    Boot().m_faults.badStatusAt = Boot().m_statusRequests + 1;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(log.texts.back(), QStringLiteral("Failed to Send Download Command"));
}

// Three malformed status packets follow the download command. A length below the header is
// answered kBootBadSum, and a packet with no status byte is answered kBootAck. A length of 255
// with only two bytes present gets no answer. In every case, no block is sent.
TEST_F(UsbFirmwareTest, GarbledStatusPacketsFailTheUploadWithoutReadingPastThem)
{
    WriteFirmware(folder, "DV02.aeb", 16);
    CUsbDevice* record = ConnectFamily2();
    struct Case { std::vector<quint8> bytes; std::vector<quint8> answers; const char* what; };
    const Case cases[] = {
        {{1, 0x40}, {kBootBadSum}, "a length below the header"},
        {{2, 0}, {kBootAck}, "a well-formed packet without the status byte"},
        {{255, 0x40, 0x40}, {}, "a length far past what came"},
    };
    for (const Case& c : cases) {
        // A fresh simulator is attached for each case, and its replies are queued on interface 0's
        // read queue.
        Boot() = CSimulatedBoot();
        Boot().Attach(false, nullptr, [&](const quint8* bytes, int count) {
            ftdi.Interface(0).readQueue.insert(ftdi.Interface(0).readQueue.end(), bytes, bytes + count);
        });
        Boot().m_faults.garbledStatusAt = 1;
        Boot().m_faults.garbledStatus = c.bytes;
        QString error;
        EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr)) << c.what;
        EXPECT_EQ(Boot().m_downloads, 1) << c.what;
        EXPECT_TRUE(Boot().m_blockSizes.empty()) << c.what;
        EXPECT_EQ(Boot().m_programAnswers, c.answers) << c.what;
    }
}

TEST_F(WifiFirmwareTest, ShortVersionReplyLeavesTheVersionUnknown)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_boot.m_firmwareVersion = {1, 1, 0, 7};
    ASSERT_TRUE(manager.ReadFirmwareVersion(record));
    EXPECT_EQ(manager.FirmwareVersionString(), QStringLiteral("1.1.0.7"));
    EXPECT_FALSE(manager.IsFirmwareUpdateAvailable(record));   // the Wi-Fi file is 1.1.0.7 too

    peer.m_simulator.m_boot.m_firmwareVersion = {1, 1, 0, 6};
    peer.m_simulator.m_faults.cutRepliesTo = kFrameHeaderSize + 2;   // two version bytes, no sum
    EXPECT_FALSE(manager.ReadFirmwareVersion(record));
    EXPECT_EQ(manager.FirmwareVersionString(), QStringLiteral("?.?.?.?"));
    EXPECT_EQ(manager.FirmwareVersionBytes(), (std::array<quint8, 4>{1, 1, 0, 7}));
}

// Three checks each fail the upload before the window opens: a missing file, family 0, and a
// closed record. None of them enters the boot code.
TEST_F(UsbFirmwareTest, ChecksBeforeTheWindowOpens)
{
    CUsbDevice* record = ConnectFamily2();
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(error, QStringLiteral("Failed to open binary file"));

    WriteFirmware(folder, "DV02.aeb", 40);
    record->m_family = 0;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(error, QStringLiteral("Unknown type of device"));

    record->m_family = 2;
    record->m_errorCount = -1;   // closed, but not for its boot code
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(error, QStringLiteral("Device is not responding"));

    EXPECT_EQ(Boot().m_entries, 0);
    EXPECT_EQ(FirmwareWindows(), 0);
}

// An empty file stops the upload before the boot code is entered or a download is sent.
TEST_F(UsbFirmwareTest, EmptyFileLeavesTheInterfaceAlone)
{
    WriteFirmware(folder, "DV02.aeb", 0);
    CUsbDevice* record = ConnectFamily2();
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(Boot().m_entries, 0);
    EXPECT_EQ(Boot().m_downloads, 0);
}

// An interface already in its boot code does not answer identify. It is kept as a record marked
// not responding. Once its family is set by choice 2, its upload skips boot entry. Afterwards the
// record is closed: errorCount is -1, the handle is null, and the simulated interface is not open.
TEST_F(UsbFirmwareTest, InterfaceStuckInItsBootCodeIsUploadedAndClosed)
{
    const QByteArray image = WriteFirmware(folder, "DV01-SA.aeb", 24);
    Plug("S1", "Alpha").simulator->m_boot.m_active = true;
    EXPECT_EQ(Connect(0), nullptr);   // its identify gets no answer
    ASSERT_EQ(manager.UsbDeviceListSize(), 1);
    CUsbDevice* record = manager.UsbDeviceAt(0);
    ASSERT_TRUE(record->m_notResponding);
    ASSERT_TRUE(record->SetFirmwareFamily(2));
    QString error;
    ASSERT_TRUE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(Boot().m_entries, 0);   // already there
    EXPECT_EQ(Boot().m_image, AsVector(image));
    // Closed, so that the next opening finds the new firmware.
    EXPECT_EQ(record->m_errorCount, -1);
    EXPECT_FALSE(record->m_notResponding);
    EXPECT_EQ(record->m_handle, nullptr);
    EXPECT_FALSE(ftdi.Interface(0).open);
}

// A Wi-Fi interface found in its boot code by search is uploaded without boot entry. Its 17 bytes
// go as blocks of 16 and 1.
TEST_F(WifiFirmwareTest, BootCodeFoundBySearchTakesTheUploadDirectly)
{
    const QByteArray image = WriteFirmware(folder, "DV02-W.aeb", 17);
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    peer.m_simulator.m_boot.m_active = true;
    manager.SetSearchDestination(QHostAddress(QStringLiteral("127.0.0.2")));
    manager.SearchWifiInterfaces();
    ASSERT_EQ(manager.TakeFoundWifiCount(), 1);
    manager.ConnectWifiDevice(0);
    ASSERT_EQ(manager.WifiDeviceListSize(), 1);
    CUsbDevice* record = manager.Devices().front();
    QString error;
    ASSERT_TRUE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(peer.m_simulator.m_boot.m_entries, 0);
    EXPECT_EQ(peer.m_simulator.m_boot.m_blockSizes, (std::vector<int>{16, 1}));
    EXPECT_EQ(peer.m_simulator.m_boot.m_image, AsVector(image));
}

// An open status of 0x41 fails with "Bad Open Firmware Status", and a missing one with "Failed to
// Get Packet". Neither sends a download, and the record is kept. Each case drops the record so the
// next connect starts fresh.
TEST_F(WifiFirmwareTest, OpenStatusMustComeAndBeGood)
{
    WriteFirmware(folder, "DV02-W.aeb", 16);
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    struct Case { quint8 status; const char* text; };
    for (const Case& c : {Case{0x41, "Bad Open Firmware Status"}, {0, "Failed to Get Packet"}}) {
        peer.m_simulator.m_boot.m_active = false;   // back in its firmware
        peer.m_simulator.m_boot.m_faults.openStatus = c.status;
        CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
        ASSERT_NE(record, nullptr);
        TextLog log(manager);
        QString error;
        EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr)) << c.text;
        EXPECT_EQ(log.texts.back(), QString::fromLatin1(c.text));
        EXPECT_EQ(peer.m_simulator.m_boot.m_downloads, 0) << c.text;
        EXPECT_TRUE(manager.HasDevice(record)) << c.text;
        peer.m_simulator.m_boot.m_active = false;
        manager.DropWifiDevice(record);
    }
}

// The second block is refused once progress reports 24 bytes remaining. The record is removed
// exactly once, after the window is gone and the record is disconnected. No release command is
// sent, and no raw reply or exchange is left running.
TEST_F(WifiFirmwareTest, FailedBlockDropsTheRecordOnlyOnceTheUploadIsDone)
{
    WriteFirmware(folder, "DV02-W.aeb", 40);
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    // The second block is refused.
    QObject::connect(&manager, &CDeviceManager::firmwareText, &manager, [&](const QString& text) {
        if (text == QStringLiteral("Uploading... (Remaining Bytes: 24)"))
            peer.m_simulator.m_boot.m_faults.refusePackets = 1;
    });
    TextLog log(manager);
    int removed = 0;
    bool windowGoneFirst = false;
    QObject::connect(&manager, &CDeviceManager::deviceRemoved, &manager, [&](CUsbDevice* gone) {
        ++removed;
        windowGoneFirst = gone == record && FirmwareWindows() == 0 && !gone->m_connected;
    });
    QString error;
    EXPECT_FALSE(manager.DownloadFirmware(record, error, nullptr));
    EXPECT_EQ(log.texts.back(), QStringLiteral("Failed to Send Packet data"));
    EXPECT_EQ(error, QStringLiteral("Failed to download device"));
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(windowGoneFirst);
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0);
    EXPECT_FALSE(manager.m_rawReply);
    EXPECT_FALSE(manager.IsExchangeRunning());
}

// Updates are offered only for versions older than 1.1.4.2. Each check also sets the displayed
// version string from the version it read.
TEST_F(UsbFirmwareTest, UpdateIsOfferedOnlyForAnOlderVersion)
{
    CUsbDevice* record = ConnectFamily2();   // family 2 ships 1.1.4.2
    struct Case { FirmwareVersion version; bool newer; const char* text; };
    for (const Case& c : {Case{{1, 1, 4, 1}, true, "1.1.4.1"}, {{1, 1, 4, 2}, false, "1.1.4.2"},
                          {{1, 2, 0, 0}, false, "1.2.0.0"}, {{0, 9, 9, 9}, true, "0.9.9.9"}}) {
        Boot().m_firmwareVersion = c.version;
        EXPECT_EQ(manager.IsFirmwareUpdateAvailable(record), c.newer) << c.text;
        EXPECT_EQ(manager.FirmwareVersionString(), QString::fromLatin1(c.text));
    }
    // The request: a read of the firmware command with 0x41 at offset 19.
    const SimulatedCommand& request = ftdi.Simulator(0).m_commands.back();
    EXPECT_EQ(request.direction, kDirectionRead);
    EXPECT_EQ(request.command, kCommandFirmware);
    EXPECT_EQ(request.firmwareCode, kFirmwareReadVersion);

    // Family 0 has no firmware, so no update is offered. A silent interface also gets no offer,
    // and its version shows as unknown.
    record->m_family = 0;   // no firmware of ours fits it
    EXPECT_FALSE(manager.IsFirmwareUpdateAvailable(record));
    ftdi.Simulator(0).m_faults.silent = true;
    record->m_family = 2;
    EXPECT_FALSE(manager.IsFirmwareUpdateAvailable(record));
    EXPECT_EQ(manager.FirmwareVersionString(), QStringLiteral("?.?.?.?"));
}

// Each kind, family and variant maps to a file, a version and a load address. Family 1 with
// variant 0 shares the file of variant 3. A record with no family gets no file.
TEST(FirmwareFilesTest, EachInterfaceHasItsFileVersionAndAddress)
{
    struct Case { quint32 kind; quint32 family; quint8 variant; const char* file; FirmwareVersion version; quint32 address; };
    for (const Case& c : {Case{kUsbDeviceWifi, 0, 0, "DV02-W.aeb", {1, 1, 0, 7}, 11264},
                          {kUsbDeviceUsb, 2, 0, "DV02.aeb", {1, 1, 4, 2}, 10240},
                          {kUsbDeviceUsb, 1, 1, "DV01.aeb", {1, 0, 0, 6}, 10240},
                          {kUsbDeviceUsb, 1, 2, "DV01-SA.aeb", {2, 0, 2, 0}, 10240},
                          {kUsbDeviceUsb, 1, 3, "DV01-SA-2014.aeb", {3, 0, 0, 0}, 10240},
                          {kUsbDeviceUsb, 1, 0, "DV01-SA-2014.aeb", {3, 0, 0, 0}, 10240}}) {
        CUsbDevice record(c.kind);
        record.m_family = c.family;
        record.m_memoryVariant = c.variant;
        const FirmwareImage image = FirmwareImageFor(record);
        ASSERT_NE(image.fileName, nullptr) << c.file;
        EXPECT_STREQ(image.fileName, c.file);
        EXPECT_EQ(image.version, c.version) << c.file;
        EXPECT_EQ(image.loadAddress, c.address) << c.file;
    }
    CUsbDevice unknown(kUsbDeviceUsb);
    EXPECT_EQ(FirmwareImageFor(unknown).fileName, nullptr);
    EXPECT_EQ(FirmwareVersionText({1, 10, 0, 255}), QStringLiteral("1.10.0.255"));
}

// Choices 1 to 4 set family, variant, product and memory. Choices 1 to 3 overwrite the preset
// variant 7, and choice 4 keeps it. Settings exist exactly when memory does. Choices 0, 5 and -1
// fail and leave family and product at 0.
TEST(FirmwareFilesTest, FamilyChoiceSetsFamilyVariantProductAndMemory)
{
    struct Case { int choice; quint32 family; quint8 variant; quint32 product; bool memory; };
    for (const Case& c : {Case{1, 1, 1, 0x9320, false}, {2, 1, 2, 0x9321, true}, {3, 1, 3, 0x9321, true},
                          {4, 2, 7, 0x9321, true}}) {
        CUsbDevice record(kUsbDeviceUsb);
        record.m_memoryVariant = 7;
        ASSERT_TRUE(record.SetFirmwareFamily(c.choice)) << c.choice;
        EXPECT_EQ(record.m_family, c.family) << c.choice;
        EXPECT_EQ(record.m_memoryVariant, c.variant) << c.choice;
        EXPECT_EQ(record.m_productId, c.product) << c.choice;
        EXPECT_EQ(record.m_hasMemory, c.memory) << c.choice;
        EXPECT_EQ(record.m_saSettings != nullptr, c.memory) << c.choice;
    }
    for (int choice : {0, 5, -1}) {
        CUsbDevice record(kUsbDeviceUsb);
        EXPECT_FALSE(record.SetFirmwareFamily(choice));
        EXPECT_EQ(record.m_family, 0u);
        EXPECT_EQ(record.m_productId, 0u);
    }
}

// The firmware window starts with the text "..." at a fixed size of 240 by 100. It stays on top
// and has no close button.
TEST(FirmwareWndTest, SmallFixedWindowWithoutCloseButtonOnTop)
{
    CFirmwareWnd window;
    EXPECT_EQ(window.Text(), QStringLiteral("..."));
    EXPECT_EQ(window.size(), QSize(240, 100));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    window.SetText(QStringLiteral("Erasing Flash..."));
    EXPECT_EQ(window.Text(), QStringLiteral("Erasing Flash..."));
}
