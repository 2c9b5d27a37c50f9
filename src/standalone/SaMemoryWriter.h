// Writes the show into the memory of the stand-alone interfaces (Sa =
// stand-alone) and keeps their clocks: the memory scenes of the project with
// their steps, triggers and schedules, and each interface's global
// configuration, command by command through the device manager. The
// stand-alone page owns one and calls it from its slots; the splash, warning
// boxes, page state and the computer's time reach it through CSaWriterHost,
// so it runs without a window.
#pragma once

#include "Universe.h"
#include "UsbDevice.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class CDeviceManager;
class CProject;
class CScene;
class CUsbDevice;

// What the writer asks of the page and the main window.
class CSaWriterHost
{
public:
    virtual ~CSaWriterHost() = default;
    // The main window's splash: a progress text, then closed.
    virtual void ShowSplashMessage(const QString& text) = 0;
    virtual void CloseSplash() = 0;
    // A warning box with one OK button.
    virtual void ShowWarning(const QString& title, const QString& text) = 0;
    // The page is disabled while the memory is written.
    virtual void SetPageEnabled(bool enabled) = 0;
    // The computer's date and time.
    virtual QDateTime CurrentDateTime() { return QDateTime::currentDateTime(); }
};

class CSaMemoryWriter
{
public:
    static constexpr int kErrorPauseMs = 2000;       // the error stays on the splash this long
    static constexpr int kProgressNameLength = 10;   // characters of a scene name in the progress text
    static constexpr int kMaxTimeUnits = 64500;      // fades and holds, in 40 ms units
    static constexpr int kTimeUnitMs = 40;
    static constexpr int kMaxFinePairs = 128;
    static constexpr int kTextWarning = 70;

    // The work buffers: one per universe of the project as it is now.
    CSaMemoryWriter(CDeviceManager& manager, CProject& project, CSaWriterHost& host);

    // Writes every programmable interface. False when nothing was written
    // (busy, or not enough memory) or a command failed; a refused begin skips
    // that interface, is reported, and the others are still written.
    bool ApplyScenes();
    // Over a list the caller holds.
    bool HasEnoughMemory(const DeviceList& devices);
    void ComputeMemoryNeeded(CUsbDevice* device);
    // The channel count offered for a project universe (-1 or below: 0).
    int RoundChannelCount(const CUsbDevice* device, int universe) const;
    bool WriteGlobalConfig(CUsbDevice* device);
    bool WriteChannelTypeBits(CUsbDevice* device);
    bool WriteChannelTypeMap(CUsbDevice* device);
    bool Write16BitPairs(CUsbDevice* device);
    bool WriteSceneToMemory(CUsbDevice* device, const CScene* scene, int number, const QString& text);
    void ShowWriteError(CUsbDevice* device);

    // Link up, stand-alone memory and its settings.
    static bool IsProgrammable(const CUsbDevice* device);
    // "Writing Scene '%1' in Device #%2", the name cut to 10 characters.
    static QString ProgressText(const QString& sceneName, int deviceNumber);

    // Clock. The interface runs in standard time; with its summer-time
    // option the settings hold summer time and are converted on the way.
    bool WriteClockToDevice(CUsbDevice* device);
    // Family-2 interfaces: the clock held in their settings, or the computer's.
    void ApplyDateTime();
    QDateTime ApplyCurrentDateTime();
    // Reads a family-2 interface's clock into its settings; false keeps them.
    bool ReadClockFromDevice(CUsbDevice* device);
    // Turns the summer-time option on or off and moves the held clock with it.
    void SetSummerTime(CUsbDevice* device, bool on);
    // The default-scene list's entry (family-1 lists have no empty entry);
    // -1, a list emptied, changes nothing.
    void SetDefaultSceneIndex(int index, bool family1Present);

    bool IsBusy() const { return m_busy; }

private:
    bool IsClockDevice(const CUsbDevice* device) const;
    // The settings' count held to what the interface's table can code.
    int ChannelCountFor(const CUsbDevice* device, int count) const;
    bool IsWorkUniverse(int universe) const;
    template <typename F> void ForEachFirstUniverseChannel(F&& f) const;
    void WarnAboutWrappingDates();
    void WarnAboutWrappingClocks();
    void Finish();

    CDeviceManager& m_manager;
    CProject& m_project;
    CSaWriterHost& m_host;
    UniverseBuffers m_work;        // rendered steps, by project universe
    int m_slaveCounter = 1;
    int m_scenesWritten = 0;       // of the interface being written
    int m_deviceNumber = 0;
    bool m_busy = false;
};
