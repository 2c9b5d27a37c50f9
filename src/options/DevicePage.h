// The options page of the connected DMX interfaces: for the one selected,
// the direction and universe of its two ports, its four DMX output timings,
// its firmware, and the network set-up of a Wi-Fi interface. Each group's
// button talks to the interface at once, with the output paused; the page has
// nothing to write at the dialog's Apply or OK.
#pragma once

#include "UsbDevice.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class COptionsHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class CDevicePage : public QWidget
{
    Q_OBJECT

public:
    CDevicePage(COptionsHost& host, QWidget* parent = nullptr);

    void FillDeviceList();
    void ShowDevice();
    void ReadSpeedConfig();
    void SetNetworkEnabled(bool enabled);
    void UpdateDeviceItem();
    void FillSpeedCombos();
    void Retranslate();
    void ApplySettings() {}


public slots:
    void OnDeviceChanged(QListWidgetItem* item);
    void DefaultSpeed();
    void OnRadioAdHoc();
    void OnRadioRouter();
    void OnRouterTypeChanged(int index);
    void OnCheckDHCP(int state);
    void UpdateFirmware();
    void UpdateDmxConfig();
    void UpdateSpeedConfig();
    void UpdateNetworkConfig();

private:
    static constexpr int kRefillRetryMs = 100;

    void BuildWidgets();
    void EnableSpeedApply();
    void RefillIfStale();
    // Universe and direction texts of the list item, from modes 1 in / 2 out.
    QString ItemText(int row, const CUsbDevice& device, int modeA, int modeB) const;

    COptionsHost& m_host;
    bool m_hasDevices = false;
    int m_current = 0;
    CDeviceRef m_device;       // held: it may be dropped while the page talks to it
    bool m_listStale = false;  // an interface was dropped since the list was filled
    QStringList m_names;
    QList<quint8> m_breakCodes;
    QList<quint8> m_mabCodes;
    QList<quint8> m_periodCodes;

    QListWidget* m_list = nullptr;
    QComboBox* m_directions[2] = {};   // A, B: "In", "Out"
    QComboBox* m_universes[2] = {};
    QPushButton* m_dmxApply = nullptr;
    QGroupBox* m_firmwareBox = nullptr;
    QLineEdit* m_version = nullptr;
    QPushButton* m_updateFirmware = nullptr;
    QGroupBox* m_speedBox = nullptr;
    QLabel* m_speedLabels[4] = {};
    QComboBox* m_speeds[4] = {};       // break, mark after break, period, delay
    QPushButton* m_default = nullptr;
    QPushButton* m_speedApply = nullptr;
    QRadioButton* m_adHoc = nullptr;
    QRadioButton* m_router = nullptr;
    QLineEdit* m_adHocName = nullptr;
    QLineEdit* m_adHocKey = nullptr;
    QLineEdit* m_routerName = nullptr;
    QLineEdit* m_routerPassword = nullptr;
    QComboBox* m_security = nullptr;
    QComboBox* m_keyIndex = nullptr;
    QCheckBox* m_dhcp = nullptr;
    QLineEdit* m_addresses[3] = {};    // IP, mask, gateway
    QPushButton* m_networkApply = nullptr;
};
