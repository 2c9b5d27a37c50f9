#include "UsbDevice.h"

bool CUsbDevice::IsOpen() const
{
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
