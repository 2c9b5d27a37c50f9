/*
 * Turns an interface's firmware version into its identity and stores it on the device record,
 * which keeps the modes of its two DMX ports. IdentityFromFirmware only computes the identity.
 * ApplyIdentity copies it onto the record, creates the stand-alone settings through EnableMemory
 * when there is memory, and then lets SetPortModesFromConfig fix the ports the configuration code
 * pins. PortConfigCode turns the two stored modes back into a code for the interface.
 */
#include "UsbDevice.h"

namespace {

using Version = std::array<quint8, 4>;

constexpr Version kFamily1InputBytesFrom{2, 0, 1, 1};
constexpr Version kFamily2InputBytesFrom{1, 1, 2, 0};

} // namespace

// Names other than the few matched exactly here come back unchanged.
QString ShownInterfaceName(const QString& name)
{
    if (name == QLatin1String("Vesta DMX"))
        return QStringLiteral("Quillon 1024");
    if (name == QLatin1String("RAIL16") || name == QLatin1String("RAIL32"))
        return QStringLiteral("Quillon Artnet/DMX");
    return name;
}

InterfaceIdentity IdentityFromFirmware(quint32 kind, const Version& version, quint8 reportedCode)
{
    InterfaceIdentity identity;
    const quint8 major = version[0];
    const quint8 minor = version[1];
    // This is checked before the plain major-1 branch, so 1.0 is family 1 and only 1.1 and above
    // reach family 2.
    if (major == 1 && minor == 0) {
        identity.family = 1;
        identity.memoryVariant = 1;
        identity.configCode = 16;
    } else if (major == 2) {
        identity.family = 1;
        identity.memoryVariant = 2;
        identity.hasMemory = true;
        identity.configCode = 17;
    } else if (major == 3) {
        identity.family = 1;
        identity.memoryVariant = 3;
        identity.hasMemory = true;
        identity.hasSecondPort = true;
        identity.configCode = 33;
    } else if (major == 1) {
        identity.family = 2;
        identity.hasMemory = true;
        // Example: a 1.1 version whose first reply byte is 33 gives two ports and code 33; any
        // other byte, including 0 for no payload, gives one port and code 17.
        identity.hasSecondPort = reportedCode == kTwoPortConfigCode;
        identity.configCode = identity.hasSecondPort ? kTwoPortConfigCode : 17;
    } else {
        identity.configCode = 16;   // whatever it is, port A can send
        return identity;
    }
    if (kind == kUsbDeviceUsb)
        identity.hasInputBytes = version >= (identity.family == 1 ? kFamily1InputBytesFrom : kFamily2InputBytesFrom);
    return identity;
}

void CUsbDevice::ApplyIdentity(const InterfaceIdentity& identity, bool newRecord)
{
    m_family = identity.family;
    m_memoryVariant = identity.memoryVariant;
    m_hasSecondPort = identity.hasSecondPort;
    m_hasInputBytes = identity.hasInputBytes;
    m_configCode = identity.configCode;
    // m_hasSecondPort is already set here, so settings that EnableMemory creates start with the
    // right value; settings made earlier are updated just below.
    if (identity.hasMemory)
        EnableMemory();
    if (m_saSettings)
        m_saSettings->m_hasSecondPort = m_hasSecondPort;
    if (newRecord) {
        m_portAMode = kPortOutput;
        m_portBMode = m_hasSecondPort ? kPortOutput : kPortOff;
    }
    // This runs after the defaults so that fixed ports win. A new record with code 17 ends with A
    // as output and B off, while code 33 is not in the table and keeps both as outputs.
    SetPortModesFromConfig();
}

bool CUsbDevice::IsOpen() const
{
    if (m_dropped)
        return false;
    if (m_kind == kUsbDeviceUsb)
        return m_errorCount >= 0;
    if (m_kind == kUsbDeviceWifi)
        return m_connected;
    return false;
}

void CUsbDevice::SetPortModesFromConfig()
{
    switch (m_configCode) {
    case 0: m_portAMode = kPortOff; m_portBMode = kPortOff; break;
    case 16: m_portAMode = kPortOutput; m_portBMode = kPortOff; break;
    case 17: m_portBMode = kPortOff; break;
    case 32: m_portAMode = kPortOutput; m_portBMode = kPortOutput; break;
    case 34: m_portAMode = kPortInput; m_portBMode = kPortOutput; break;
    case 35: m_portAMode = kPortOutput; m_portBMode = kPortInput; break;
    case 36: m_portAMode = kPortInput; m_portBMode = kPortInput; break;
    default: break;
    }
}

quint8 CUsbDevice::PortConfigCode() const
{
    if (m_portAMode == kPortInput) {
        if (m_portBMode == kPortInput)
            return 0x43;
        return m_portBMode == kPortOutput ? 0x42 : 0x31;
    }
    // Port A output and off give the same codes.
    if (m_portBMode == kPortInput)
        return 0x41;
    return m_portBMode == kPortOutput ? 0x40 : 0x30;
}

void CUsbDevice::EnableMemory()
{
    m_hasMemory = true;
    if (!m_saSettings) {
        m_saSettings = std::make_unique<SaDeviceSettings>();
        m_saSettings->m_hasSecondPort = m_hasSecondPort;
    }
}
