// The options page of the three network users: the Wi-Fi interfaces, Art-Net
// and the remote-control server. Each may be pinned to a network interface
// by hand, which acts at once; the server is started and stopped here, and
// its start mode waits for ApplySettings.
#pragma once

#include <QWidget>

class COptionsHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CNetworkPage : public QWidget
{
    Q_OBJECT

public:
    CNetworkPage(COptionsHost& host, QWidget* parent = nullptr);

    void ApplySettings();
    void Retranslate();
    void UpdateStates();

public slots:
    void OnCheckNIDevices(int state);
    void OnCheckNIArtNet(int state);
    void OnCheckNIPhones(int state);
    void OnSelectNIDevices();
    void OnSelectNIArtNet();
    void OnSelectNIPhones();
    void OnSmartPhoneServer();

private:
    // One user's row: check box, chooser button, status picture.
    struct NiRow
    {
        QCheckBox* check = nullptr;
        QPushButton* choose = nullptr;
        QLabel* status = nullptr;
    };
    NiRow BuildRow(QGroupBox* box, bool selected);
    void ShowRow(const NiRow& row, bool selected, const QString& address, bool bound, int picture);
    void SetServerButtonText();

    COptionsHost& m_host;
    QLineEdit* m_ip = nullptr;
    QGroupBox* m_devicesBox = nullptr;
    QGroupBox* m_artNetBox = nullptr;
    QGroupBox* m_phonesBox = nullptr;
    NiRow m_devices;
    NiRow m_artNet;
    NiRow m_phones;
    QPushButton* m_server = nullptr;
    QRadioButton* m_starts[3] = {};   // by hand, at opening, with the live board
};
