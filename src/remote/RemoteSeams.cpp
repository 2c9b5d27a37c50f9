#include "RemoteSeams.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkInterface>

namespace nimbra {

namespace {

RemoteSeams RealSeams()
{
    RemoteSeams seams;
    seams.execMenu = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
    seams.askText = [](QWidget* parent, const QString& title, const QString& label, QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
    seams.askColor = [](QWidget* parent, const QColor& initial) {
        return QColorDialog::getColor(initial, parent, QString());
    };
    seams.warn = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    };
    seams.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    seams.nowMs = [] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    };
    seams.localAddresses = [] {
        QList<QHostAddress> addresses;
        for (const QNetworkInterface& netif : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry& entry : netif.addressEntries())
                addresses << entry.ip();
        }
        return addresses;
    };
    seams.firstDestination = QStringLiteral("192.168.0.255");
    return seams;
}

} // namespace

RemoteSeams& Seams()
{
    static RemoteSeams seams = RealSeams();
    return seams;
}

void ResetSeams()
{
    Seams() = RealSeams();
}

} // namespace nimbra
