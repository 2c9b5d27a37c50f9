// The help menu's about box and shortcuts list and the network-interface
// choice, driven offscreen as a user would and checked by what they show.
#include "AboutDlg.h"
#include "AppSettings.h"
#include "GetNiDlg.h"
#include "ShortCutsDlg.h"
#include "TextList.h"
#include "UsbDevice.h"
#include "WholeTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DialogsTest : public ::testing::Test
{
protected:
    // Points the text lookup at the application's resource folder before each test builds a
    // dialog.
    void SetUp() override { SetTextFolder(QStringLiteral(":/Orvane/Resources/")); }
};

// Returns the first push button whose text matches exactly, or nullptr if none does.
QPushButton* ButtonWithText(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// For a Wi-Fi device, "open" sets m_connected. For any other kind it sets m_errorCount to 0 when
// open and -1 when closed.
std::unique_ptr<CUsbDevice> Interface(quint32 kind, const QString& model, bool open, bool notResponding = false)
{
    auto device = std::make_unique<CUsbDevice>(kind);
    device->m_model = model;
    device->m_notResponding = notResponding;
    if (kind == kUsbDeviceWifi)
        device->m_connected = open;
    else
        device->m_errorCount = open ? 0 : -1;
    return device;
}

} // namespace

TEST_F(DialogsTest, NetworkInterfaceFilterTakesWholeAddressesOfTheRightKind)
{
    struct Case { const char* address; bool artNet; bool accepted; };
    // Art-Net addresses must have four parts and a first byte of exactly 2. The plain filter
    // accepts only the 10, 172.16 and 192.168 examples here and rejects link-local, loopback, 2.x,
    // 100.x, an out-of-range byte, three parts, IPv6 and the empty string.
    for (const Case& c : {Case{"2.0.0.1", true, true},
                          {"2.255.10.1", true, true},
                          {"20.1.2.3", true, false},        // the first byte must be exactly 2
                          {"192.168.1.4", true, false},
                          {"2.1.2", true, false},           // three bytes are not an address
                          {"10.0.0.5", false, true},
                          {"172.16.0.1", false, true},
                          {"192.168.0.2", false, true},
                          {"169.254.1.1", false, false},
                          {"127.0.0.1", false, false},
                          {"2.1.2.3", false, false},
                          {"100.0.0.1", false, false},
                          {"192.168.1.300", false, false},
                          {"192.168.1", false, false},
                          {"fe80::1", false, false},
                          {"", false, false}})
        EXPECT_EQ(CGetNiDlg::IsAcceptedAddress(QLatin1String(c.address), c.artNet), c.accepted)
            << c.address << (c.artNet ? " (Art-Net)" : "");
}

TEST_F(DialogsTest, NetworkInterfaceDialogOffersOneRowPerAcceptedAddressAndGivesTheChosenOne)
{
    // Of five entries, the IPv6 and loopback addresses fail the plain filter, leaving three rows
    // in their original order.
    const CGetNiDlg::AddressEntries entries = {{QStringLiteral("eth0"), QStringLiteral("192.168.1.4")},
                                               {QStringLiteral("eth0"), QStringLiteral("fe80::1")},
                                               {QStringLiteral("eth0"), QStringLiteral("10.0.0.5")},
                                               {QStringLiteral("lo"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("wlan0"), QStringLiteral("172.16.0.1")}};
    CGetNiDlg dialog(false, entries);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Interface"));
    // 400 x 100, or what this platform's fonts need: never smaller.
    EXPECT_GE(dialog.width(), 400);
    EXPECT_GE(dialog.height(), 100);
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // Exactly one label is found in the dialog.
    EXPECT_EQ(labels, QStringList{QStringLiteral("Select Network Interface :")});

    QComboBox* combo = dialog.ComboBox();
    QStringList rows;
    for (int row = 0; row < combo->count(); ++row)
        rows << combo->itemText(row);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("eth0 : 192.168.1.4"), QStringLiteral("eth0 : 10.0.0.5"),
                                 QStringLiteral("wlan0 : 172.16.0.1")}));
    EXPECT_EQ(combo->currentIndex(), 0);
    // The selected address is the address part alone, without the interface name.
    EXPECT_EQ(dialog.GetSelectedAddress(), QStringLiteral("192.168.1.4"));

    dialog.show();
    combo->setFocus();
    // Two Down presses from row 0 move to row 2, wlan0's address.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(dialog.GetSelectedAddress(), QStringLiteral("172.16.0.1"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The choice is still readable after the dialog has closed.
    EXPECT_EQ(dialog.GetSelectedAddress(), QStringLiteral("172.16.0.1"));
}

TEST_F(DialogsTest, NetworkInterfaceDialogForArtNetOrWithoutAddresses)
{
    const CGetNiDlg::AddressEntries entries = {{QStringLiteral("eth0"), QStringLiteral("192.168.1.4")},
                                               {QStringLiteral("eth1"), QStringLiteral("2.0.0.7")},
                                               {QStringLiteral("eth1"), QStringLiteral("20.0.0.7")}};
    CGetNiDlg artNet(true, entries);
    ASSERT_EQ(artNet.AddressCount(), 1);
    EXPECT_EQ(artNet.ComboBox()->itemText(0), QStringLiteral("eth1 : 2.0.0.7"));

    CGetNiDlg none(true, {{QStringLiteral("lo"), QStringLiteral("127.0.0.1")}});
    EXPECT_EQ(none.AddressCount(), 0);
    EXPECT_EQ(none.ComboBox()->count(), 0);
    // With no rows, the selected address is an empty QString.
    EXPECT_EQ(none.GetSelectedAddress(), QString());

    none.show();
    auto* buttons = none.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // Cancel still closes the dialog when there is nothing to choose.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(none.result(), QDialog::Rejected);
}

TEST_F(DialogsTest, AboutBoxListsTheInterfacesByTheirShownNames)
{
    struct Case { std::vector<std::unique_ptr<CUsbDevice>> devices; QString text; };
    std::vector<Case> cases;
    // No devices at all yield a single centred message.
    cases.push_back({{}, QStringLiteral("\n\nNO CONNECTED DEVICE\n\n")});
    {
        Case c;
        c.devices.push_back(Interface(kUsbDeviceWifi, QStringLiteral("RAIL32"), true));
        // The expected line does not contain the model string "RAIL32", so this checks the shown
        // name, not m_model.
        c.text = QStringLiteral("\n\n- Device #1 : Quillon Artnet/DMX\n\n\n");
        cases.push_back(std::move(c));
    }
    {
        // A closed interface gets no line but keeps its number.
        Case c;
        c.devices.push_back(Interface(kUsbDeviceUsb, QStringLiteral("Vesta DMX"), false));
        // Device 2 is closed but flagged not responding, and it still gets a line. Devices 1 and 4
        // are closed and silent, so numbers 1 and 4 are skipped.
        c.devices.push_back(Interface(kUsbDeviceUsb, QStringLiteral("Vesta DMX"), false, true));
        c.devices.push_back(Interface(kUsbDeviceUsb, QStringLiteral("Vesta DMX"), true));
        c.devices.push_back(Interface(kUsbDeviceWifi, QStringLiteral("RAIL16"), false));
        c.devices.push_back(Interface(kUsbDeviceWifi, QStringLiteral("OVSA TRIG"), true));
        c.text = QStringLiteral("\n\n- Device #2 : Not responding\n- Device #3 : Quillon 1024\n"
                                "- Device #5 : OVSA TRIG\n\n\n");
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        // The dialog gets raw pointers; the unique_ptrs in c own the devices and outlive the
        // dialog.
        std::vector<CUsbDevice*> devices;
        for (const auto& device : c.devices)
            devices.push_back(device.get());
        CAboutDlg dialog(devices);
        // A nonempty list is framed by two leading and three trailing newlines.
        EXPECT_EQ(dialog.InterfaceLabel()->text(), c.text);
        EXPECT_EQ(dialog.InterfaceLabel()->alignment(), Qt::AlignCenter);
    }
}

TEST_F(DialogsTest, AboutBoxShowsProductVersionAndClosesFromItsButton)
{
    CAboutDlg dialog(std::vector<CUsbDevice*>{});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Quillon 512"));
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("<b>Quillon 512</b><br>Version 1.4.0"))) << texts.join('|').toStdString();
    EXPECT_EQ(dialog.NoticeLabel()->font().family(), QStringLiteral("Arial"));
    // The notice label must use Arial at 8 points.
    EXPECT_EQ(dialog.NoticeLabel()->font().pointSize(), 8);

    dialog.show();
    QPushButton* close = ButtonWithText(dialog, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    // The press alone has to accept and hide the dialog, since both are checked before the release
    // is sent.
    QTest::mousePress(close, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    QTest::mouseRelease(close, Qt::LeftButton);
}

TEST_F(DialogsTest, ShortcutsListShowsSectionsKeysAndTheLiveBoardKeysOfTheSettings)
{
    QTemporaryDir dir;
    AppSettings settings(dir.path());
    const QStringList liveKeys = {QStringLiteral("B"), QStringLiteral("W"), QStringLiteral("Space"),
                                  QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("S")};
    for (int i = 0; i < kLiveTriggerCount; ++i)
        settings.LiveTrigger[std::size_t(i)].m_keyText = liveKeys[i];
    // The local settings replace g_settings only while the dialog is built and are restored
    // straight after. The live board rows still show B, Space and S, so the keys are read at
    // construction.
    AppSettings* const previous = g_settings;
    g_settings = &settings;
    CShortCutsDlg dialog;
    g_settings = previous;

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Shortcuts"));
    // 700 x 400 is where the list starts; its longest text needs more here, and gets it.
    EXPECT_GE(dialog.width(), 700);
    // The width may grow for longer texts, but the height must stay exactly 400.
    EXPECT_EQ(dialog.height(), 400);
    dialog.show();
    EXPECT_EQ(wholetexts::CutTexts(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    QTableWidget* table = dialog.Table();
    // The 32 rows include four section rows: General (0), Steps (7), Presets (13) and Live Board
    // (24).
    ASSERT_EQ(table->rowCount(), 32);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Shortcut"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Action"));

    struct Row { int row; QString key; QString action; bool section; };
    // The live-trigger keys fill rows 26 to 31 in settings order, for example index 2 (Space) at
    // row 28 and index 5 (S) at row 31. Presets is a section whose instruction sits in the action
    // column.
    for (const Row& r : {Row{0, QStringLiteral("General"), QString(), true},
                         {1, QStringLiteral("CTRL + N"), QStringLiteral("New"), false},
                         {6, QStringLiteral("F1-F12"), QStringLiteral("Select a group of fixtures"), false},
                         {7, QStringLiteral("Steps"), QString(), true},
                         {12, QStringLiteral("Delete"), QStringLiteral("Remove the current step(s)"), false},
                         {13, QStringLiteral("Presets"),
                          QStringLiteral("Use arrows (+/-1), +/- (+/-5) or PageUp/PageDown (+/-10) to change the value"),
                          true},
                         {14, QStringLiteral("0"), QStringLiteral("Select zoom slider"), false},
                         {23, QStringLiteral("9"), QStringLiteral("Select Focus slider"), false},
                         {24, QStringLiteral("Live Board"), QString(), true},
                         {25, QStringLiteral("CTRL + Exit"), QStringLiteral("'CTRL + Exit' to force to quit"), false},
                         {26, QStringLiteral("B"), QStringLiteral("Blackout"), false},
                         {28, QStringLiteral("Space"), QStringLiteral("Next"), false},
                         {31, QStringLiteral("S"), QStringLiteral("Live speed"), false}}) {
        const QTableWidgetItem* key = table->item(r.row, 0);
        const QTableWidgetItem* action = table->item(r.row, 1);
        ASSERT_TRUE(key && action) << r.row;
        EXPECT_EQ(key->text(), r.key) << r.row;
        EXPECT_EQ(action->text(), r.action) << r.row;
        // The flags must be exactly ItemIsEnabled, so the cell is neither selectable nor editable.
        EXPECT_EQ(key->flags(), Qt::ItemIsEnabled) << "read-only, not selectable: row " << r.row;
        // Both cells of a section row carry the shaded background; other rows have no brush.
        for (const QTableWidgetItem* item : {key, action}) {
            if (r.section)
                EXPECT_EQ(item->background().color(), QColor(210, 218, 238)) << r.row;
            else
                EXPECT_EQ(item->background().style(), Qt::NoBrush) << r.row;
        }
    }

    dialog.show();
    QPushButton* close = ButtonWithText(dialog, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    // As in the about box, the press alone is expected to accept the dialog.
    QTest::mousePress(close, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QTest::mouseRelease(close, Qt::LeftButton);
}
