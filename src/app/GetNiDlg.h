// The choice of the local network address that the Wi-Fi interfaces, the
// remote-control server or Art-Net work on: one row per address of the
// computer that suits the use. The main window runs it when no address is
// chosen yet; the network options page when the user asks to choose.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;

class CGetNiDlg : public QDialog
{
    Q_OBJECT

public:
    // (interface's human-readable name, address text), in the system's order.
    using AddressEntries = QList<std::pair<QString, QString>>;

    CGetNiDlg(bool artNet, QWidget* parent = nullptr);
    // Over given entries instead of the computer's (tests).
    CGetNiDlg(bool artNet, const AddressEntries& entries, QWidget* parent = nullptr);

    // Every address of every network interface of the computer.
    static AddressEntries SystemAddresses();
    // Art-Net: first byte 2; otherwise the private blocks by their first byte
    // (192, 172, 10). The whole address must match.
    static bool IsAcceptedAddress(const QString& address, bool artNet);

    // Empty when the list is empty or the current row lies outside it.
    QString GetSelectedAddress() const;
    int AddressCount() const { return m_addresses.size(); }
    QComboBox* ComboBox() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
    QStringList m_addresses;   // per combo row
};
