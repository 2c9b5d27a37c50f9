// Port directions of an interface record: the modes a configuration code
// stands for, and the code the interface is sent for two modes.
#include "UsbDevice.h"

#include <gtest/gtest.h>

TEST(UsbDeviceTest, PortModesFromConfigurationCode)
{
    struct Case { quint8 code; quint32 a; quint32 b; };
    // Ports start as input / input so that "unchanged" shows.
    const Case cases[] = {
        {0, kPortOff, kPortOff},        {16, kPortOutput, kPortOff},   {17, kPortInput, kPortOff},
        {32, kPortOutput, kPortOutput}, {33, kPortInput, kPortInput},  {34, kPortInput, kPortOutput},
        {35, kPortOutput, kPortInput},  {36, kPortInput, kPortInput},  {255, kPortInput, kPortInput},
    };
    for (const Case& c : cases) {
        CUsbDevice record(kUsbDeviceUsb);
        record.m_portAMode = kPortInput;
        record.m_portBMode = kPortInput;
        if (c.code == 36) {
            record.m_portAMode = kPortOff;   // 36 must set both, not leave them
            record.m_portBMode = kPortOff;
        }
        record.m_configCode = c.code;
        record.SetPortModesFromConfig();
        EXPECT_EQ(record.m_portAMode, c.a) << int(c.code);
        EXPECT_EQ(record.m_portBMode, c.b) << int(c.code);
    }
}

TEST(UsbDeviceTest, ConfigurationCodeSentForTheTwoModes)
{
    struct Case { quint32 a; quint32 b; quint8 code; };
    const Case cases[] = {
        {kPortInput, kPortInput, 0x43},  {kPortInput, kPortOutput, 0x42}, {kPortInput, kPortOff, 0x31},
        {kPortOutput, kPortInput, 0x41}, {kPortOff, kPortInput, 0x41},    {kPortOutput, kPortOutput, 0x40},
        {kPortOff, kPortOutput, 0x40},   {kPortOutput, kPortOff, 0x30},   {kPortOff, kPortOff, 0x30},
    };
    for (const Case& c : cases) {
        CUsbDevice record(kUsbDeviceWifi);
        record.m_portAMode = c.a;
        record.m_portBMode = c.b;
        EXPECT_EQ(record.PortConfigCode(), c.code) << c.a << "/" << c.b;
    }
}

TEST(UsbDeviceTest, OpenMeansErrorCountOrConnectedByKind)
{
    CUsbDevice usb(kUsbDeviceUsb);
    EXPECT_TRUE(usb.IsOpen());
    usb.m_errorCount = -1;
    EXPECT_FALSE(usb.IsOpen());
    CUsbDevice wifi(kUsbDeviceWifi);
    EXPECT_FALSE(wifi.IsOpen());
    wifi.m_connected = true;
    EXPECT_TRUE(wifi.IsOpen());
    CUsbDevice other(7);
    EXPECT_FALSE(other.IsOpen());
}
