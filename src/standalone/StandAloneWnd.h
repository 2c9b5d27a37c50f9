// The stand-alone page: pick a connected interface, set its stand-alone
// options and clock, choose the scenes that go into its memory, give them
// buttons, contacts, remote keys, DMX inputs and schedules, and write the
// memory. The main window shows it (inside CScrollSaWnd) as its central
// widget while the stand-alone mode is on. Sa = stand-alone.
#pragma once

#include "UsbDevice.h"

#include "SaMemoryWriter.h"
#include "SaSceneDelegates.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDeviceManager;
class CSaButtons;
class CSaDeviceList;
class CSaTableWnd;
class CSaTimeLine;
class CScene;
class CTitleWnd;
class COVHourEdit;
class CUsbDevice;
class QAction;
class QCalendarWidget;
class QDropEvent;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QToolBar;

class CStandAloneWnd : public QWidget, public CSaWriterHost
{
    Q_OBJECT

public:
    CStandAloneWnd(CDeviceManager* devices, QWidget* parent);
    ~CStandAloneWnd() override;

    void UpdateTexts();

    // For the tables and the button grid.
    CScene* CurrentScene() const { return m_scene; }
    int DragSource() const { return m_dragSource; }
    void SetDragSource(int source) { m_dragSource = source; }
    // A scene row dragged from one of the page's tables, being dragged now.
    bool IsOwnDrag(const QDropEvent* event) const;
    void MoveScene(bool toMemory);
    void AssignButton(int index);
    void RemoveButton(CScene* scene);
    void SetModified();
    // Each programmable interface's memory configuration and clock.
    void ReadDeviceSettings();
    void RefreshDeviceList();

    // CSaWriterHost
    void ShowSplashMessage(const QString& text) override;
    void CloseSplash() override;
    void ShowWarning(const QString& title, const QString& text) override;
    void SetPageEnabled(bool enabled) override;
    QDateTime CurrentDateTime() override;
    // The computer's clock; tests set their own.
    std::function<QDateTime()> m_now;

    // What a user sees, for tests and the main window.
    CSaDeviceList* DeviceList() const { return m_deviceList; }
    CSaTableWnd* AvailableTable() const { return m_available; }
    CSaTableWnd* MemoryTable() const { return m_memory; }
    CSaButtons* Buttons() const { return m_buttons; }
    CSaTimeLine* TimeLine() const { return m_timeLine; }
    QComboBox* ModeBox() const { return m_mode; }
    QComboBox* IoBox() const { return m_io; }
    QComboBox* DefaultSceneBox() const { return m_defaultScene; }
    QComboBox* Universe1Box() const { return m_universe1; }
    QComboBox* Universe2Box() const { return m_universe2; }
    QComboBox* Count1Box() const { return m_count1; }
    QComboBox* Count2Box() const { return m_count2; }
    QCheckBox* Bits16Box() const { return m_16bits; }
    QCheckBox* SummerTimeBox() const { return m_summerTime; }
    QCheckBox* MergeBox() const { return m_merge; }
    COVHourEdit* ClockTimeEdit() const { return m_clockTime; }
    QCalendarWidget* ClockCalendar() const { return m_clockDate; }
    QComboBox* RemoteBox() const { return m_remote; }
    QComboBox* ContactBox() const { return m_contact; }
    QComboBox* DmxInChannelBox() const { return m_dmxInChannel; }
    QComboBox* DmxInLevelBox() const { return m_dmxInLevel; }
    QCheckBox* RepeatBox() const { return m_repeat; }
    COVHourEdit* RepeatEdit() const { return m_repeatTime; }
    QCheckBox* StartBox() const { return m_startCheck; }
    COVHourEdit* StartEdit() const { return m_startTime; }
    QCalendarWidget* StartCalendar() const { return m_startDate; }
    QCheckBox* EndBox() const { return m_endCheck; }
    COVHourEdit* EndEdit() const { return m_endTime; }
    QCalendarWidget* EndCalendar() const { return m_endDate; }
    QCheckBox* DayBox(int day) const { return m_days[day]; }   // 0 Sunday
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* UpdateClockButton() const { return m_updateClock; }
    QPushButton* CurrentClockButton() const { return m_currentClock; }
    QProgressBar* MemoryGauge() const { return m_gauge; }
    QAction* Action(int i) const { return m_actions[i]; }   // in tool-bar order
    QToolBar* ToolBar() const { return m_toolBar; }
    CUsbDevice* CurrentDevice() const { return m_device; }
    CSaMemoryWriter& Writer() { return *m_writer; }

public slots:
    void OnDeviceChanged(QListWidgetItem* item);
    void OnSelSceneChanged();
    void OnSelMemoryChanged();
    void OnModeChanged(int index);
    void OnIOConfigChanged(int index);
    void OnDefaultSceneChanged(int index);
    void OnUniverse1Changed(int index);
    void OnUniverse2Changed(int index);
    void OnNbChanU1Changed(int index);
    void OnNbChanU2Changed(int index);
    void OnCheck16Bits(int state);
    void OnCheckSummerTime(int state);
    void OnCheckMergeInOut(int state);
    void OnTimeDeviceChanged(const QTime& time);
    void OnDateDeviceChanged();
    void OnPageDeviceChanged(int year, int month);
    void OnRemoteChanged(int index);
    void OnContactsChanged(int index);
    void OnDmxInChanChanged(int index);
    void OnDmxInLevelChanged(int index);
    void OnCheckRepeat(int state);
    void OnTimeRepeatChanged(const QTime& time);
    void OnCheckStartTime(int state);
    void OnTimeStartChanged(const QTime& time);
    void OnDateStartChanged();
    void OnPageStartChanged(int year, int month);
    void OnCheckEndTime(int state);
    void OnTimeEndChanged(const QTime& time);
    void OnDateEndChanged();
    void OnPageEndChanged(int year, int month);
    void OnCheckSunday(int state);
    void OnCheckMonday(int state);
    void OnCheckTuesday(int state);
    void OnCheckWednesday(int state);
    void OnCheckThursday(int state);
    void OnCheckFriday(int state);
    void OnCheckSaturday(int state);
    void OnClearMemory();
    void OnSceneUp();
    void OnSceneDown();
    void OnAllScenesDown();
    void OnPatchAllButtons();
    void OnPatchAllRemotes();
    void OnPatchAllContacts();
    void ApplyDateTime();
    void ApplyCurrentDateTime();
    void ApplyScenes();

private:
    enum class Patch { None, Buttons, Remotes, Contacts };
    QGroupBox* BuildDeviceGroup();
    QGroupBox* BuildClockGroup();
    QGroupBox* BuildTriggersGroup();
    void BuildColumns(QWidget*& splitter);
    // Grows what the platform's fonts need beyond the layout's sizes.
    void FitToFonts();
    void Connect();
    void ShowDeviceSettings();
    // The summer-dates dialog for device, whose summer-time box was checked.
    void AskSummerDates(CUsbDevice* device);
    void ShowDeviceClock();
    void ShowSceneTriggers();
    void RefreshSceneTables(bool memorySide, bool checkCapacity, bool keepSide);
    void FillSceneRow(CSaTableWnd* table, int row, const CScene* scene);
    void RefreshSceneRow(const CScene* scene);
    void FillDefaultSceneList();
    void SyncDefaultSceneNumber();
    void MoveCurrentSceneToMemory();
    bool CheckStepLimit(const CScene* scene);
    void CheckScheduleConsistency(bool warn);
    bool IsStartUnique(const CScene* scene) const;
    void PatchAll(Patch patch);
    void ReleaseButton(int index);
    void ReleaseContact(int index);
    void ReleaseRemoteKey(int key);
    void ReleaseDmxInput(int channel, int level);
    static void ClearSceneTriggers(CScene* scene);
    void UpdateMemoryGauge(CUsbDevice* device);
    void UpdateMoveActions();
    void MakeFirstMaster();
    // Shows the interfaces that were dropped or stopped answering as gone
    // (list, settings, gauge, buttons), unless the page or its writer is
    // busy: it then runs after them.
    void ShowDevicesGone();
    void RepaintTimeLine();
    void OnCheckDay(int day, int state);
    void FillCountBox(QComboBox* box, const CUsbDevice* device);
    void SelectCount(QComboBox* box, int count);
    bool CurrentProgrammable() const;
    bool CurrentFamily2() const;
    void EnableTriggerControls(bool on);
    void FillContacts();

    int m_deviceRow = -1;
    CDeviceRef m_device;              // held: it may be dropped while the page works with it
    bool m_devicesGone = false;       // an interface was dropped; the page shows it once idle
    ::DeviceList m_shownProgrammable;   // the interfaces the list shows as programmable
    bool m_noDevice = true;
    bool m_saPresent = false;
    bool m_family2 = false;
    bool m_family1 = false;
    bool m_dmxInOffered = false;
    int m_dragSource = 0;
    CScene* m_scene = nullptr;
    CDeviceManager* m_devices;
    CTitleWnd* m_devicesTitle = nullptr;
    CTitleWnd* m_availableTitle = nullptr;
    CTitleWnd* m_memoryTitle = nullptr;
    QAction* m_actions[7] = {};
    QToolBar* m_toolBar = nullptr;
    CSaDeviceList* m_deviceList = nullptr;
    CSaTableWnd* m_available = nullptr;
    CSaTableWnd* m_memory = nullptr;
    CSaTimeLine* m_timeLine = nullptr;
    CSaMemSceneColorDelegate m_memColor;
    CSaNoMemSceneColorDelegate m_noMemColor;
    CSaMemScenePropertiesDelegate m_memProperties;
    CSaNoMemScenePropertiesDelegate m_noMemProperties;
    bool m_busy = true;
    std::unique_ptr<CSaMemoryWriter> m_writer;   // holds the work buffers

    QGroupBox* m_deviceGroup = nullptr;
    QGroupBox* m_clockGroup = nullptr;
    QGroupBox* m_triggerGroup = nullptr;
    QLabel* m_labels[16] = {};
    QComboBox* m_mode = nullptr;
    QComboBox* m_io = nullptr;
    QComboBox* m_defaultScene = nullptr;
    QComboBox* m_universe1 = nullptr;
    QComboBox* m_universe2 = nullptr;
    QComboBox* m_count1 = nullptr;
    QComboBox* m_count2 = nullptr;
    QCheckBox* m_16bits = nullptr;
    QCheckBox* m_summerTime = nullptr;
    QCheckBox* m_merge = nullptr;
    COVHourEdit* m_clockTime = nullptr;
    QCalendarWidget* m_clockDate = nullptr;
    QPushButton* m_updateClock = nullptr;
    QPushButton* m_currentClock = nullptr;
    CSaButtons* m_buttons = nullptr;
    QComboBox* m_remote = nullptr;
    QComboBox* m_contact = nullptr;
    QComboBox* m_dmxInChannel = nullptr;
    QComboBox* m_dmxInLevel = nullptr;
    QCheckBox* m_repeat = nullptr;
    COVHourEdit* m_repeatTime = nullptr;
    QCheckBox* m_startCheck = nullptr;
    COVHourEdit* m_startTime = nullptr;
    QCheckBox* m_endCheck = nullptr;
    COVHourEdit* m_endTime = nullptr;
    QCalendarWidget* m_startDate = nullptr;
    QCalendarWidget* m_endDate = nullptr;
    QCheckBox* m_days[7] = {};
    QPushButton* m_save = nullptr;
    QProgressBar* m_gauge = nullptr;
    struct TextRef
    {
        QWidget* widget;
        int id;
        QString suffix;
    };
    std::vector<TextRef> m_texts;   // set again after a change of language
};
