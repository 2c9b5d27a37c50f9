// Port directions of an interface record: the modes a configuration code
// stands for, and the code the interface is sent for two modes.
#include "UsbDevice.h"

#include <gtest/gtest.h>

// Each case pairs a configuration code with the port A and port B modes that
// SetPortModesFromConfig must leave. Codes the table treats as unknown, such as 255, expect
// input/input, which equals the starting modes, so such codes leave the record unchanged.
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
        // Code 36 expects input/input, the same as the starting modes. Presetting off/off for this
        // case makes a call that ignores the code fail instead of passing by accident.
        if (c.code == 36) {
            record.m_portAMode = kPortOff;   // 36 must set both, not leave them
            record.m_portBMode = kPortOff;
        }
        // SetPortModesFromConfig takes no argument, so the code goes into m_configCode before the
        // call.
        record.m_configCode = c.code;
        record.SetPortModesFromConfig();
        // quint8 streams as a character, so the code is cast to int to print as a number when a
        // check fails.
        EXPECT_EQ(record.m_portAMode, c.a) << int(c.code);
        EXPECT_EQ(record.m_portBMode, c.b) << int(c.code);
    }
}

TEST(UsbDeviceTest, ConfigurationCodeSentForTheTwoModes)
{
    // Here the direction is reversed: two modes in, one code out. Off and output on port A give
    // the same code, for example off/input and output/input both give 0x41. With port B off, the
    // code depends only on whether A is input: input/off gives 0x31, output/off and off/off give
    // 0x30.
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
        // On failure the message prints the two modes as "a/b".
        EXPECT_EQ(record.PortConfigCode(), c.code) << c.a << "/" << c.b;
    }
}

TEST(UsbDeviceTest, OpenMeansErrorCountOrConnectedByKind)
{
    // A USB record counts as open from construction until m_errorCount is set to -1.
    CUsbDevice usb(kUsbDeviceUsb);
    EXPECT_TRUE(usb.IsOpen());
    usb.m_errorCount = -1;
    EXPECT_FALSE(usb.IsOpen());
    // A Wi-Fi record counts as open only once m_connected is set.
    CUsbDevice wifi(kUsbDeviceWifi);
    EXPECT_FALSE(wifi.IsOpen());
    wifi.m_connected = true;
    EXPECT_TRUE(wifi.IsOpen());
    // Kind 7 is neither USB nor Wi-Fi, and a fresh record of that kind is not open.
    CUsbDevice other(7);
    EXPECT_FALSE(other.IsOpen());
}

TEST(UsbDeviceTest, FirmwareVersionTellsFamilyPortsAndMemory)
{
    struct Case {
        const char* what; quint32 kind; std::array<quint8, 4> version;
        quint32 family; quint8 variant; bool memory; bool secondPort; quint8 code; bool inputBytes;
    };
    const Case cases[] = {
        {"family 1 without memory", kUsbDeviceUsb, {1, 0, 0, 6}, 1, 1, false, false, 16, false},
        {"family 1 small memory, before input bytes", kUsbDeviceUsb, {2, 0, 1, 0}, 1, 2, true, false, 17, false},
        {"family 1 small memory, input bytes", kUsbDeviceUsb, {2, 0, 1, 1}, 1, 2, true, false, 17, true},
        {"family 1 large memory, two ports", kUsbDeviceUsb, {3, 0, 0, 0}, 1, 3, true, true, 33, true},
        {"family 2 before input bytes", kUsbDeviceUsb, {1, 1, 1, 255}, 2, 0, true, false, 17, false},
        {"family 2 with input bytes", kUsbDeviceUsb, {1, 1, 2, 0}, 2, 0, true, false, 17, true},
        {"family 2 over Wi-Fi: never input bytes", kUsbDeviceWifi, {1, 1, 0, 7}, 2, 0, true, false, 17, false},
        {"unknown line: port A sends", kUsbDeviceUsb, {0, 0, 0, 0}, 0, 0, false, false, 16, false},
        {"unknown line above", kUsbDeviceUsb, {9, 1, 0, 0}, 0, 0, false, false, 16, false},
    };
    for (const Case& c : cases) {
        const InterfaceIdentity id = IdentityFromFirmware(c.kind, c.version);
        EXPECT_EQ(id.family, c.family) << c.what;
        EXPECT_EQ(id.memoryVariant, c.variant) << c.what;
        EXPECT_EQ(id.hasMemory, c.memory) << c.what;
        EXPECT_EQ(id.hasSecondPort, c.secondPort) << c.what;
        EXPECT_EQ(id.configCode, c.code) << c.what;
        EXPECT_EQ(id.hasInputBytes, c.inputBytes) << c.what;
    }
}

TEST(UsbDeviceTest, IdentityStartsTurnablePortsAsOutputsOnlyOnANewRecord)
{
    struct Case { std::array<quint8, 4> version; bool newRecord; quint32 a; quint32 b; };
    // Ports start as input / input so that kept modes show.
    const Case cases[] = {
        {{1, 0, 0, 6}, true, kPortOutput, kPortOff},    {{1, 0, 0, 6}, false, kPortOutput, kPortOff},
        {{1, 1, 4, 2}, true, kPortOutput, kPortOff},    {{1, 1, 4, 2}, false, kPortInput, kPortOff},
        {{3, 0, 0, 0}, true, kPortOutput, kPortOutput}, {{3, 0, 0, 0}, false, kPortInput, kPortInput},
    };
    for (const Case& c : cases) {
        CUsbDevice record(kUsbDeviceUsb);
        record.m_portAMode = kPortInput;
        record.m_portBMode = kPortInput;
        const InterfaceIdentity id = IdentityFromFirmware(kUsbDeviceUsb, c.version);
        record.ApplyIdentity(id, c.newRecord);
        const std::string what = std::to_string(c.version[0]) + (c.newRecord ? " new" : " again");
        EXPECT_EQ(record.m_portAMode, c.a) << what;
        EXPECT_EQ(record.m_portBMode, c.b) << what;
        // m_saSettings exists exactly when the identity reports memory. When it exists, it copies
        // the second-port flag.
        EXPECT_EQ(record.m_saSettings != nullptr, id.hasMemory) << what;
        if (record.m_saSettings) {
            EXPECT_EQ(record.m_saSettings->m_hasSecondPort, id.hasSecondPort) << what;
        }
    }
}
