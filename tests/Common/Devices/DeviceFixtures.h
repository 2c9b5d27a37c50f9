// Device managers wired to simulated interfaces on the fake link clock: over
// the simulated USB driver layer, and over loopback UDP with simulated Wi-Fi
// interfaces on 127.0.0.x. Shared by the device manager and tick tests.
#pragma once

#include "DeviceManager.h"
#include "DeviceOutputTick.h"
#include "FakeLinkClock.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

inline UniverseBuffer Levels(quint8 seed)
{
    UniverseBuffer levels;
    for (int i = 0; i < kUniverseSize; ++i)
        levels[std::size_t(i)] = quint8(seed + i);
    return levels;
}

// A universe buffer with a guard behind it, to see that nothing is written past it.
struct GuardedUniverse
{
    UniverseBuffer levels;
    std::array<quint8, 64> guard;
};

class UsbDeviceManagerTest : public ::testing::Test
{
protected:
    UsbDeviceManagerTest() { manager.SetClock(&clock); }

    SimulatedUsbInterface& Plug(const std::string& serial, const std::string& description)
    {
        return ftdi.AddInterface(serial, description);
    }
    CUsbDevice* Connect(int deviceIndex)
    {
        return manager.ConnectUsbDevice(manager.UsbDeviceListSize(), deviceIndex, 0x9321);
    }

    CFakeLinkClock clock;
    CSimulatedFtdi ftdi{&clock};
    CSimulatedFtdi::Scope scope{ftdi};
    CDeviceManager manager;
};


class WifiDeviceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.SetClock(&clock); }

    CSimulatorUdpPeer& AddPeer(const QString& address)
    {
        peers.push_back(std::make_unique<CSimulatorUdpPeer>(&clock));
        CSimulatorUdpPeer& peer = *peers.back();
        EXPECT_TRUE(peer.Listen(QHostAddress(address), interfacePort)) << address.toStdString();
        if (interfacePort == 0)
            interfacePort = peer.Port();
        if (!manager.IsWifiSocketOpen()) {
            EXPECT_TRUE(OpenSocket());
        }
        return peer;
    }
    bool OpenSocket()
    {
        manager.SetWifiPorts(0, interfacePort);
        return manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true);
    }
    CUsbDevice* Connect(const QString& address)
    {
        manager.m_foundAddresses.append(address);
        manager.m_foundRunning.push_back(true);
        return manager.ConnectWifiDevice(manager.m_foundAddresses.size() - 1);
    }
    // Sends bytes to the manager's socket from a loopback address of our choosing.
    void SendFrom(const QString& address, const QByteArray& bytes)
    {
        QUdpSocket socket;
        ASSERT_TRUE(socket.bind(QHostAddress(address), 0));
        socket.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")), manager.LocalPort());
    }

    CFakeLinkClock clock;
    quint16 interfacePort = 0;
    std::vector<std::unique_ptr<CSimulatorUdpPeer>> peers;   // outlive the manager's last releases
    CDeviceManager manager;
};

// A reply frame as an interface on the Wi-Fi link builds it.
inline QByteArray WifiReply(const std::vector<quint8>& payload)
{
    CDeviceLink link;
    link.BuildCommandFrame(1, kOffsetPort, kCommandDmx, int(payload.size()));
    link.m_command[kOffsetDirection] = kDirectionRead;
    std::memcpy(link.m_command.Payload(), payload.data(), payload.size());
    link.EncryptCommand(CDeviceLink::kWifiKey);
    link.AppendSum();
    return QByteArray(reinterpret_cast<const char*>(link.m_command.Data()), link.CommandLength());
}


// What the output tick tells the main window, kept in order.
class CRecordingTickHost : public CDeviceTickHost
{
public:
    void OnLiveTrigger(const std::array<quint8, 3>& bytes) override { liveTriggers.push_back(bytes); }
    void OnDmxTrigger(int universe) override { dmxTriggers.push_back(universe); }
    void ReopenDevice(CUsbDevice* record) override { reopened.push_back(record); }

    std::vector<std::array<quint8, 3>> liveTriggers;
    std::vector<int> dmxTriggers;
    std::vector<CUsbDevice*> reopened;
};
