// The remote's modal steps (context menus, the rename and colour dialogs,
// warnings, the web browser), its clock, the network it sees and its folder,
// reached through replaceable functions, so tests drive them without blocking
// and aim the link at loopback. The defaults are the real ones.
#pragma once

#include "RemoteProtocol.h"

#include <QColor>
#include <QPoint>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace nimbra {

struct RemoteSeams
{
    // Runs a menu at a global position; the chosen action is triggered and
    // returned (nullptr when the menu is dismissed).
    std::function<QAction*(QMenu& menu, const QPoint& globalPos)> execMenu;
    // Runs a modal dialog of the remote (those below among them); its exec() result.
    std::function<int(QDialog& dialog)> execDialog;
    // A line-input dialog; false when cancelled.
    std::function<bool(QWidget* parent, const QString& title, const QString& label, QString& text)> askText;
    // The colour dialog; an invalid colour when cancelled.
    std::function<QColor(QWidget* parent, const QColor& initial)> askColor;
    // A warning box with one OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
    // Opens a web page in the system's browser.
    std::function<void(const QUrl& url)> openUrl;
    // Milliseconds of a steady clock: the link's keep-alive, echo and request clocks.
    std::function<qint64()> nowMs;
    // The machine's addresses, interface by interface, in the system's order.
    std::function<QList<QHostAddress>()> localAddresses;
    // The address the settings page shows at start (a broadcast until a peer answers).
    QString firstDestination;
    // Where "Nimbra.ini" lives; empty: the program's directory.
    QString settingsFolder;
    // Local and peer ports of the server mode and of the Wi-Fi interface fallback.
    quint16 serverLocalPort = kRemoteClientPort;
    quint16 serverRemotePort = kRemoteServerPort;
    quint16 fallbackLocalPort = kRemoteInterfaceClientPort;
    quint16 fallbackRemotePort = kRemoteInterfacePort;
};

RemoteSeams& Seams();
// Puts the real menus and dialogs back.
void ResetSeams();

} // namespace nimbra
