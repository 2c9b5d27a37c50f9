// A USB bus emulated by umockdev, so that the real libusb and libftdi1 code
// runs against an FTDI chip: the device comes from a description file (sysfs
// attributes and descriptors), and its usbdevfs requests are answered here,
// control requests as the chip answers them, bulk transfers through an
// interface simulator on the USB link key. Needs umockdev's preload library
// in the process, so a test first re-runs itself under it.
#pragma once

#include "InterfaceSimulator.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CUsbTestbed
{
public:
    // True in the program that RunUnderPreload started.
    static bool InMockEnvironment();
    // Runs this program again under umockdev's preload with these arguments
    // (a test filter) and returns its exit code; output goes to log. -1: no
    // umockdev here; never from inside such a run, so it cannot recurse.
    static int RunUnderPreload(const QStringList& arguments, QString* log);

    CUsbTestbed();
    ~CUsbTestbed();
    CUsbTestbed(const CUsbTestbed&) = delete;
    CUsbTestbed& operator=(const CUsbTestbed&) = delete;

    // Plugs in the chip the description file gives; false when umockdev refuses it.
    bool Plug(const QString& descriptionFile);
    // Pulls it out: its requests fail as on a real bus and it leaves the lists.
    void Unplug();
    // Runs f on the simulator behind the chip while no request is served.
    void WithSimulator(const std::function<void(CInterfaceSimulator&)>& f);
    // Handles that claimed the chip's interface and are still open.
    int Claims() const;

private:
    struct Chip;
    void Detach();

    std::unique_ptr<Chip> m_chip;
};
