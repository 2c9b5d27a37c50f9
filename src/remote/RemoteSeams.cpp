/*
 * Builds the real defaults for the remote's replaceable functions and keeps them in one shared
 * instance. Tests may overwrite that instance member by member, and ResetSeams restores it.
 */
#include "RemoteSeams.h"

#include "MemoryRoom.h"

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
    // The dialogs are built here and run through execDialog, so a test sees
    // the very dialog the user gets.
    seams.execDialog = [](QDialog& dialog) { return dialog.exec(); };
    // Runs through Seams().execDialog, which is looked up at call time, so replacing execDialog
    // alone also takes over this dialog, the colour dialog and the warning box.
    seams.askText = [](QWidget* parent, const QString& title, const QString& label, QString& text) {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(text);
        if (Seams().execDialog(dialog) != QDialog::Accepted)
            return false;
        text = dialog.textValue();
        return true;
    };
    seams.askColor = [](QWidget* parent, const QColor& initial) {
        QColorDialog dialog(initial, parent);
        // A cancel yields a default-constructed, invalid QColor.
        return Seams().execDialog(dialog) == QDialog::Accepted ? dialog.selectedColor() : QColor();
    };
    seams.warn = [](QWidget* parent, const QString& title, const QString& text) {
        // A box of a shortage finds the word's room where it has none of its own.
        const MemoryRoom::CWord word;
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
        Seams().execDialog(box);
    };
    seams.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    seams.nowMs = [] {
        // Started on the first call and shared by every caller, so the first reading is near zero.
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    };
    seams.localAddresses = [] {
        QList<QHostAddress> addresses;
        // Flattened in interface order, with each interface's entries added in turn.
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
    // Built on the first call; the fields RealSeams leaves unset keep their struct defaults.
    static RemoteSeams seams = RealSeams();
    return seams;
}

void ResetSeams()
{
    // Replaces every member, including the folder, the ports and the first destination, which
    // drops any test replacement.
    Seams() = RealSeams();
}

} // namespace nimbra
