// The remote's settings page: the address to talk to, the password lock of
// the page itself, which pages the side menu offers and which local names,
// icons and colours the lists apply. It only reports changes; the main
// widget stores them, rebinds the link and locks the page when the user
// leaves it.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbra {

class CSwitchCtrl;
class CSwitchIconCtrl;
class RemoteSettings;

class CParamsCtrl : public QWidget
{
    Q_OBJECT

public:
    CParamsCtrl(const RemoteSettings& settings, const QString& address, QWidget* parent = nullptr);

    // An address "a.b.c.d" into the four fields; a text with fewer dots
    // fills the first fields only.
    void SetIp(const QString& address);
    void SetIpText(const QByteArray& address);
    QString GetIp() const;
    QString Password() const;
    void Lock();
    void Unlock();
    bool Locked() const { return m_locked; }
    // The lock switch as the settings store holds it, without a signal.
    void ShowLockState(bool on);

    QLineEdit* AddressEdit(int index) const { return m_address[size_t(index)]; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* RefreshButton() const { return m_refresh; }
    CSwitchCtrl* LockSwitch() const { return m_lockSwitch; }
    CSwitchIconCtrl* MenuSwitch(int index) const { return m_menuSwitch[size_t(index)]; }
    CSwitchIconCtrl* ParamSwitch(int index) const { return m_paramSwitch[size_t(index)]; }
    QPushButton* AndroidButton() const { return m_android; }
    QPushButton* IosButton() const { return m_ios; }

    // The password that unlocks the page; the main widget keeps it current.
    QString storedPassword;

signals:
    void mousePressed();
    void refresh();
    void pwdStateChanged(bool on);
    void showMenu(int index, bool on);
    void enableParam(int index, bool on);

public slots:
    void OnRefresh();
    void OnPwdStateChanged(bool on);
    void OnShowScenes(bool on);
    void OnShowPrograms(bool on);
    void OnShowColor(bool on);
    void OnShowChannels(bool on);
    void OnTextScenes(bool on);
    void OnIconScenes(bool on);
    void OnColorScenes(bool on);
    void OnAndroid();
    void OnIOS();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetLockedView(bool locked);

    QLabel* m_addressPicture;
    std::array<QLabel*, 3> m_dots;
    std::array<QLineEdit*, 4> m_address;
    QPushButton* m_refresh;
    QLabel* m_lockPicture;
    QLineEdit* m_password;
    CSwitchCtrl* m_lockSwitch;
    std::array<CSwitchIconCtrl*, 4> m_menuSwitch;
    std::array<CSwitchIconCtrl*, 3> m_paramSwitch;
    QPushButton* m_android;
    QPushButton* m_ios;
    bool m_locked = false;
};

} // namespace nimbra
