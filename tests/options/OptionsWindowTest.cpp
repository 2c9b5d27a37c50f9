// The options dialog opened from the main window as a user opens it, with
// interfaces played by the simulator: what the device page shows and sends,
// the output pause around it, and what OK changes in the window and the show.
#include "../app/OutputTestSupport.h"

#include "ArtNetManager.h"
#include "ArtNetPage.h"
#include "DevicePage.h"
#include "FirmwareUpload.h"
#include "FirmwareVersionDlg.h"
#include "MemoryCodecs.h"
#include "GeneralPage.h"
#include "NetworkSetup.h"
#include "OptionsDlg.h"
#include "OptionsTestSupport.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "WholeTexts.h"
#include "TextList.h"
#include "UsbDevice.h"
#include "AboutDlg.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QStyle>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace output_test;
using options_test::Find;

namespace {

// Runs the options dialog through a test's hands instead of a user's.
class OptionsDialogs : public QuietDialogs
{
public:
    // Routes each modal dialog the window runs: an options dialog goes to onOptions and any other
    // dialog to onOther. A handler left unset answers Rejected, as a user cancelling would.
    int Exec(QDialog* dialog) override
    {
        if (auto* options = qobject_cast<COptionsDlg*>(dialog))
            return onOptions ? onOptions(*options) : QDialog::Rejected;
        return onOther ? onOther(dialog) : QDialog::Rejected;
    }
    // The test plays the options dialog through this handler; its return value becomes the
    // dialog's result, so Accepted stands for OK and Rejected for Cancel.
    std::function<int(COptionsDlg&)> onOptions;
    // Handler for every dialog that is not the options dialog, such as the firmware version dialog
    // or the about box, in the tests that set it.
    std::function<int(QDialog*)> onOther;
};

// Processes events until done returns true or kEventWaitMs passes. Returns whether done came true,
// so callers can assert on it.
bool WaitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kEventWaitMs);
}

// Clicks a button with the mouse as a user would. It first asserts that the button exists and is
// enabled, with its text in the failure message. A failed assertion here ends only Press, not the
// calling test.
void Press(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    // Near the left end: a radio button takes clicks on its mark and text only.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

// Window tests whose dialogs are answered by OptionsDialogs, with a simulated FTDI bus driven by
// the fixture's clock.
class OptionsWindowTest : public WindowTest
{
protected:
    // Runs the base set-up first, then replaces its dialogs with one OptionsDialogs object.
    void SetUp() override
    {
        WindowTest::SetUp();
        m_options = std::make_shared<OptionsDialogs>();
        // The same object is installed for the fixture and for the environment, so a handler set
        // on m_options answers every dialog the window opens.
        m_dialogs = m_options;
        m_environment.m_dialogs = m_options;
    }

    // Opens the options dialog on the device page and runs check there.
    void OnDevicePage(const std::function<void(COptionsDlg&, CDevicePage&)>& check, int result = QDialog::Rejected)
    {
        // Selects the device page by its row, then finds the page widget. check runs only when the
        // page is found, so a missing page fails as an expectation instead of crashing. result
        // decides whether the window treats the dialog as OK or Cancel.
        m_options->onOptions = [&](COptionsDlg& dialog) {
            dialog.PageList()->setCurrentRow(COptionsDlg::kPageDevice);
            CDevicePage* page = dialog.findChild<CDevicePage*>();
            EXPECT_NE(page, nullptr);
            if (page)
                check(dialog, *page);
            return result;
        };
        // The dialog runs inside this call, so check has finished by the time OnOptions returns.
        m_window->OnOptions();
    }

    // Opens the options dialog, shown, on the Art-Net page and runs check there.
    void OnArtNetPage(const std::function<void(COptionsDlg&, CArtNetPage&)>& check)
    {
        // Unlike the device page, the dialog is shown and must be exposed before check runs. The
        // checks click on list rows and read geometry, and these need visible widgets.
        m_options->onOptions = [&](COptionsDlg& dialog) {
            dialog.show();
            dialog.PageList()->setCurrentRow(COptionsDlg::kPageArtNet);
            CArtNetPage* page = dialog.findChild<CArtNetPage*>();
            EXPECT_NE(page, nullptr);
            // If the dialog never becomes exposed, check is skipped and only the wait's outcome is
            // left.
            if (page && QTest::qWaitForWindowExposed(&dialog))
                check(dialog, *page);
            return QDialog::Rejected;
        };
        m_window->OnOptions();
    }

    // Ticks until the node has ArtDmx of universe 0; false when none came.
    bool PlaysTo(ArtNode& node)
    {
        // True once any ArtDmx packet the node has recorded is for universe 0.
        const auto universe0 = [&] {
            return std::any_of(node.received.begin(), node.received.end(),
                               [](const ArtDmx& packet) { return packet.universe == 0; });
        };
        // Each poll advances the clock with Ticks(1, 25) so the window keeps sending frames. It
        // stops at kEventWaitMs.
        return WaitFor([&] {
            Ticks(1, 25);
            return universe0();
        });
    }

    // The same object as the fixture's dialogs, kept with its own type so tests can reach
    // onOptions, onOther, onWait and informations.
    std::shared_ptr<OptionsDialogs> m_options;
    // The simulated USB bus. Tests open a Scope on it and add interfaces before Start, so the
    // window finds them when it opens.
    CSimulatedFtdi m_ftdi{&m_clock};
};

// The radio checked among "Device", "Art-Net" and "Device + Art-Net".
QString CheckedRouting(CArtNetPage& page)
{
    // Returns the text of the first checked radio button on the page, or an empty string when none
    // is checked.
    for (QRadioButton* radio : page.findChildren<QRadioButton*>())
        if (radio->isChecked())
            return radio->text();
    return QString();
}

QList<QComboBox*> Combos(CDevicePage& page)
{
    // The tests below index this list by position, so the order in which the page creates its
    // combo boxes must stay as listed.
    return page.findChildren<QComboBox*>();   // A dir, A univ, B dir, B univ, break, MaB, period, delay, type, key
}

// The page's three Apply buttons: DMX ports, timings, network.
QList<QPushButton*> ApplyButtons(CDevicePage& page)
{
    // Buttons are matched by the translated text 160, so the match depends on the current
    // language. Their order follows the page's child order, which the tests read as ports,
    // timings, network.
    QList<QPushButton*> buttons;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == GetText(160))
            buttons << button;
    }
    return buttons;
}

} // namespace

// One USB interface is added, and its device fields are set directly after Start. The page reads
// these fields when it opens.
TEST_F(OptionsWindowTest, TheDevicePageListsAUsbInterfaceAndOffersTheTimingTables)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "Taper 512");
    Start();
    ASSERT_EQ(m_window->Devices().Devices().size(), 1u);
    CUsbDevice* usb = m_window->Devices().Devices().front();
    usb->m_displayText = QStringLiteral("Taper 512");
    usb->m_hasSecondPort = false;
    usb->m_configCode = 16;
    usb->m_portAMode = kPortOutput;
    usb->m_universeA = 0;
    OnDevicePage([&](COptionsDlg& dialog, CDevicePage& page) {
        // The dialog's Apply button starts off because nothing has been changed yet.
        EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
        QListWidget* list = page.findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 1);
        // The entry joins the device number, display text, universe A shown one-based (universe 0
        // as 1) and port A's direction.
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Device #1 : Taper 512 | # DMX Universe 1 | A Out"));

        const QList<QComboBox*> combos = Combos(page);
        // The break list runs from 90 to 268 us. 268 − 90 = 178 steps of one microsecond, plus the
        // first entry, gives 179 entries.
        EXPECT_EQ(combos[4]->count(), 179);
        EXPECT_EQ(combos[4]->itemText(0), QStringLiteral("90 us"));
        EXPECT_EQ(combos[4]->itemText(178), QStringLiteral("268 us"));
        EXPECT_EQ(combos[5]->count(), 171);
        EXPECT_EQ(combos[5]->itemText(0), QStringLiteral("20 us"));
        EXPECT_EQ(combos[5]->itemText(170), QStringLiteral("246 us"));
        // The period list has 58 entries. Its first eight rise by 2 ms, then the steps widen, up
        // to 535 ms at index 57.
        EXPECT_EQ(combos[6]->count(), 58);
        QStringList periods;
        for (int i = 0; i < 10; ++i)
            periods << combos[6]->itemText(i);
        EXPECT_EQ(periods, (QStringList{"25 ms", "27 ms", "29 ms", "31 ms", "33 ms", "35 ms", "37 ms", "39 ms",
                                        "45 ms", "55 ms"}));
        EXPECT_EQ(combos[6]->itemText(57), QStringLiteral("535 ms"));
        // The delay list has 256 entries, one for each value of a byte.
        EXPECT_EQ(combos[7]->count(), 256);

        // Code 16: A is an output that cannot be turned; B does not exist.
        EXPECT_EQ(combos[0]->currentText(), QStringLiteral("Out"));
        EXPECT_FALSE(combos[0]->isEnabled());
        EXPECT_TRUE(combos[1]->isEnabled());
        EXPECT_EQ(combos[1]->currentIndex(), 0);
        // Index −1 means no direction is selected, which is what a missing port B shows.
        EXPECT_EQ(combos[2]->currentIndex(), -1);
        EXPECT_FALSE(combos[2]->isEnabled());
        EXPECT_FALSE(combos[3]->isEnabled());
        // A USB interface has no network set-up.
        EXPECT_FALSE(Find<QRadioButton>(&page, "AdHoc :")->isEnabled());
        // The last line edit holds an address. For a USB interface it shows all zeros.
        EXPECT_EQ(page.findChildren<QLineEdit*>().last()->text(), QStringLiteral("000.000.000.000"));
    });
}

// Port and timing changes are sent through their Apply buttons. onWait records whether output was
// on at each wait the window makes while it talks to the interface.
TEST_F(OptionsWindowTest, PortsAndTimingsReachTheInterfaceWithTheOutputPausedAndBack)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    Start();
    ASSERT_EQ(m_window->Devices().Devices().size(), 1u);
    ASSERT_TRUE(m_window->IsOutputEnabled());
    CUsbDevice* usb = m_window->Devices().Devices().front();
    // A second port with config code 33 makes port A's direction selectable, unlike code 16 in the
    // first test.
    usb->m_hasSecondPort = true;
    usb->m_configCode = 33;
    std::vector<bool> outputDuringWaits;
    // Called at each wait the window makes during an exchange. It records the output state at that
    // moment for the checks after the dialog closes.
    m_options->onWait = [&] { outputDuringWaits.push_back(m_window->IsOutputEnabled()); };
    OnDevicePage([&](COptionsDlg&, CDevicePage& page) {
        const QList<QComboBox*> combos = Combos(page);
        EXPECT_TRUE(combos[0]->isEnabled());
        combos[0]->setCurrentIndex(0);   // A In
        combos[2]->setCurrentIndex(1);   // B Out
        // Universe index 2 is stored as m_universeB 2 and shown one-based as "DMX Universe 3" in
        // the list entry below.
        combos[3]->setCurrentIndex(2);
        Press(ApplyButtons(page).at(0));
        // The byte the simulator received as its port configuration after the first Apply.
        EXPECT_EQ(m_ftdi.Simulator(0).m_portConfig, 0x42);
        EXPECT_EQ(usb->m_portAMode, kPortInput);
        EXPECT_EQ(usb->m_universeB, 2);
        EXPECT_EQ(page.findChild<QListWidget*>()->item(0)->text(),
                  QStringLiteral("Device #1 : %1 | # DMX Universe 1 | # DMX Universe 3 | A In B Out")
                      .arg(ShownInterfaceName(usb->m_displayText)));

        // Default puts the four timing lists back at index 0. The test then picks the 45 ms period
        // before applying the timings.
        Press(Find<QPushButton>(&page, GetText(57)));   // Default
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ(combos[i]->currentIndex(), 0);
        combos[6]->setCurrentIndex(8);   // 45 ms
        Press(ApplyButtons(page).at(1));
    });
    // After the dialog closes, every pause has ended: output is back on and no exchange is still
    // running.
    EXPECT_TRUE(m_window->IsOutputEnabled()) << "every pause ended";
    EXPECT_FALSE(m_window->IsInterfaceExchangeRunning());
    ASSERT_FALSE(outputDuringWaits.empty());
    for (bool on : outputDuringWaits)
        EXPECT_FALSE(on) << "output off while the interface is talked to";
    // The window keeps the timing codes the interface was sent; the period index chosen above ends
    // up in this array.
    EXPECT_EQ(m_window->Devices().m_dmxTiming, (std::array<quint8, 4>{0, 85, 10, 0}));
    // Applying marks the show modified and copies port A's new mode into the project's DMX
    // configuration.
    EXPECT_TRUE(m_window->IsModified());
    ASSERT_FALSE(m_window->Project().m_dmxConfig.isEmpty());
    EXPECT_EQ(m_window->Project().m_dmxConfig[0].m_portAMode, int(kPortInput));
}

// The page must not enable timing Apply while any timing list has no selection, because there
// would be no code to send for it.
TEST_F(OptionsWindowTest, ATimingWithoutAValueKeepsApplyOffUntilEveryTimingHasOne)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    Start();
    ASSERT_EQ(m_window->Devices().Devices().size(), 1u);
    m_window->Devices().Devices().front()->m_configCode = 16;
    // Break code 1 is 90 us like code 0: the list offers only code 0 for it.
    m_ftdi.Simulator(0).m_memory.m_timing[0] = 1;
    m_ftdi.Simulator(0).m_memory.m_timing[1] = 85;
    OnDevicePage([&](COptionsDlg&, CDevicePage& page) {
        const QList<QComboBox*> combos = Combos(page);
        // The break list shows no selection, while the code stored for MaB selects its first
        // entry.
        EXPECT_EQ(combos[4]->currentIndex(), -1);
        EXPECT_EQ(combos[5]->currentIndex(), 0);
        QPushButton* apply = ApplyButtons(page).at(1);
        EXPECT_FALSE(apply->isEnabled()) << "no code to send for Break";
        // Choosing any break entry gives every timing a value, which enables Apply.
        combos[4]->setCurrentIndex(3);
        EXPECT_TRUE(apply->isEnabled());
        // Clearing the break again and then pressing Default still leaves Apply on, since Default
        // selects an entry in every timing list.
        combos[4]->setCurrentIndex(-1);
        Press(Find<QPushButton>(&page, GetText(57)));
        EXPECT_TRUE(apply->isEnabled());
    });
    // Nothing on this page leaves an exchange with the interface running once the dialog closes.
    EXPECT_FALSE(m_window->IsInterfaceExchangeRunning());
}

TEST_F(OptionsWindowTest, AWifiInterfacesAdHocKeyMustHaveTenCharactersAndABarIsRefused)
{
    CSimulatorUdpPeer peer(&m_clock);
    ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
    m_environment.m_wifiInterfacePort = peer.Port();
    Start();
    ASSERT_EQ(m_window->Devices().Devices().size(), 1u);
    // Ad hoc mode is set before the dialog opens, so the key field is enabled.
    m_window->Settings().m_adHoc = true;
    OnDevicePage([&](COptionsDlg&, CDevicePage& page) {
        EXPECT_TRUE(page.findChild<QListWidget*>()->item(0)->text().startsWith("Device #1 : 127.0.0.3 | "));
        const QList<QLineEdit*> edits = page.findChildren<QLineEdit*>();   // version, name, key, router, pwd, 3 addresses
        QLineEdit* name = edits[1];
        QLineEdit* key = edits[2];
        EXPECT_TRUE(key->isEnabled());
        name->setText(QStringLiteral("stage"));
        // Nine characters, one short of the ten the check requires.
        key->setText(QStringLiteral("123456789"));
        // The datagram count before Apply, to show that a refused set-up sends nothing.
        const int sent = peer.m_datagrams;
        Press(ApplyButtons(page).at(2));
        EXPECT_EQ(peer.m_datagrams, sent) << "nothing sent";
        EXPECT_EQ(m_options->informations.last(),
                  QStringLiteral("AdHoc Config: Password must contain 10 hexadecimal characters"));
        // Even though the interface is not sent anything, the name and key typed are kept in the
        // settings.
        EXPECT_EQ(m_window->Settings().m_adHocName, QStringLiteral("stage"));
        EXPECT_EQ(m_window->Settings().m_adHocKey, QStringLiteral("123456789"));

        // A bar in the name is refused even with a valid ten-character key, and the settings keep
        // the earlier name.
        name->setText(QStringLiteral("a|b"));
        key->setText(QStringLiteral("0123456789"));
        Press(ApplyButtons(page).at(2));
        EXPECT_EQ(peer.m_datagrams, sent);
        EXPECT_EQ(m_window->Settings().m_adHocName, QStringLiteral("stage")) << "the file could not read it back";
    });
}

// Cancel runs first, then OK. Clicking Apply inside the dialog is not enough: both the setting and
// the window's stay-on-top flag change only when the dialog ends Accepted.
TEST_F(OptionsWindowTest, AlwaysOnTopChangesOnlyOnOk)
{
    Start();
    for (int result : {QDialog::Rejected, QDialog::Accepted}) {
        m_options->onOptions = [result](COptionsDlg& dialog) {
            QTest::mouseClick(dialog.GeneralPage()->AlwaysOnTop(), Qt::LeftButton);
            QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
            return result;
        };
        m_window->OnOptions();
        const bool onTop = result == QDialog::Accepted;
        EXPECT_EQ(m_window->Settings().m_stayOnTop, onTop);
        EXPECT_EQ(bool(m_window->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    }
}

// The poll button (text 368) starts a search. The handler waits until the window's Art-Net manager
// counts a node and the "Device + Art-Net" radio is enabled.
TEST_F(OptionsWindowTest, TheArtNetRoutingReachesTheSavedShow)
{
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    Start();
    m_options->onOptions = [&](COptionsDlg& dialog) {
        dialog.PageList()->setCurrentRow(COptionsDlg::kPageArtNet);
        Press(Find<QPushButton>(&dialog, GetText(368)));
        EXPECT_TRUE(WaitFor([&] { return dialog.findChild<QListWidget*>() && m_window->ArtNet()
                                          && m_window->ArtNet()->GetNodeCount() > 0; }));
        QRadioButton* both = Find<QRadioButton>(&dialog, "Device + Art-Net");
        EXPECT_TRUE(WaitFor([&] { return both->isEnabled(); }));
        Press(both);
        // The dialog ends Rejected, yet the routing chosen on this page is kept, unlike the
        // stay-on-top choice above.
        return QDialog::Rejected;
    };
    m_window->OnOptions();
    EXPECT_EQ(m_window->ArtNetRouting(), Orvane::kRoutingBoth);
    // Saving and reopening the file shows the routing is stored in the show itself.
    ASSERT_TRUE(m_window->SaveProject(Path("routed.dv2")));
    CProject reread;
    ASSERT_TRUE(reread.Open(Path("routed.dv2")));
    EXPECT_EQ(reread.m_dmxMode, Orvane::kRoutingBoth);
}

// The interface is marked as not responding and closed. The test checks that the page shows it as
// such and that cancelling the firmware version dialog changes nothing on it.
TEST_F(OptionsWindowTest, AnInterfaceThatDoesNotRespondAsksItsFamilyAndCancelChangesNothing)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    Start();
    ASSERT_EQ(m_window->Devices().Devices().size(), 1u);
    CUsbDevice* usb = m_window->Devices().Devices().front();
    usb->m_notResponding = true;
    usb->m_errorCount = -1;   // closed
    // Kept to show that cancelling does not change the interface's family.
    const quint32 family = usb->m_family;
    int asked = 0;
    // Only the firmware version dialog is expected here. Each time it opens it is counted and
    // cancelled.
    m_options->onOther = [&](QDialog* dialog) {
        EXPECT_NE(qobject_cast<CFirmwareVersionDlg*>(dialog), nullptr);
        ++asked;
        return int(QDialog::Rejected);
    };
    // The write count before the dialog, to show afterwards that nothing was written to the
    // interface.
    const int writes = m_ftdi.Interface(0).writes;
    OnDevicePage([&](COptionsDlg&, CDevicePage& page) {
        EXPECT_EQ(page.findChild<QListWidget*>()->item(0)->text(), "Device #1 : " + GetText(276));
        // The first eight combo boxes are the port and timing lists, and all of them are off for
        // an interface that does not answer.
        for (QComboBox* combo : Combos(page).mid(0, 8))
            EXPECT_FALSE(combo->isEnabled());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(ApplyButtons(page).at(i)->isEnabled()) << i;
        // Button 248 opens the firmware version dialog, which the onOther handler cancels.
        Press(Find<QPushButton>(&page, GetText(248)));
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(usb->m_family, family);
    EXPECT_EQ(m_ftdi.Interface(0).writes, writes) << "nothing written to it";
    EXPECT_TRUE(m_options->informations.isEmpty());
}

// A Wi-Fi interface that falls silent at each step the device page talks to
// it, opened again by the user between the cases: the page goes on, shows it
// gone, and neither the page nor the about box lists it afterwards.
TEST_F(OptionsWindowTest, AWifiInterfaceFallingSilentAtEachStepLeavesTheDevicePageWorking)
{
    CSimulatorUdpPeer peer(&m_clock);
    ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
    m_environment.m_wifiInterfacePort = peer.Port();
    Start();
    m_window->Settings().m_adHoc = true;
    QStringList about;
    m_options->onOther = [&](QDialog* dialog) {
        if (auto* box = qobject_cast<CAboutDlg*>(dialog))
            about << box->InterfaceLabel()->text();
        return int(QDialog::Rejected);
    };

    // Each case names the command that makes the interface fall silent. apply is the Apply button
    // pressed, or −1 when silence comes while the page opens. said is the one message expected, if
    // any.
    struct Case { const char* what; quint8 command; quint8 code; int apply; QString said; };
    const Case cases[] = {
        {"firmware version on opening", kCommandFirmware, kFirmwareReadVersion, -1, {}},
        {"timings on opening", kCommandDevice, kDeviceTimingRead, -1, {}},
        {"ports applied", kCommandDevice, kDevicePortConfig, 0, {}},
        {"timings applied", kCommandDevice, kDeviceTimingWrite, 1, {}},
        {"network applied", kCommandDevice, 0xC0, 2, QStringLiteral("AdHoc Config: Writing AdHoc Config Failed")},
    };
    for (const Case& c : cases) {
        // Faults are reset first, so the silence from the previous case does not stop the
        // interface from being found again.
        peer.m_simulator.m_faults = SimulatorFaults();
        // The previous case left no interface, so it is reopened as a user would reopen it.
        if (m_window->Devices().Devices().empty())
            m_window->OpenInterfaces();
        ASSERT_EQ(m_window->Devices().Devices().size(), 1u) << c.what;
        // The simulator goes silent from the first command that matches. Firmware commands are
        // matched on their firmware code, all others on their device code.
        peer.m_simulator.m_faults.silentFrom = [&c](const SimulatedCommand& m) {
            return m.command == c.command
                   && (c.command == kCommandFirmware ? m.firmwareCode : m.deviceCode) == c.code;
        };
        m_options->informations.clear();
        OnDevicePage([&](COptionsDlg&, CDevicePage& page) {
            auto* list = page.findChild<QListWidget*>();
            // Name and key are filled with valid values, so that pressing network Apply gets past
            // its checks and actually talks to the interface.
            if (c.apply >= 0) {
                const QList<QLineEdit*> edits = page.findChildren<QLineEdit*>();
                edits[1]->setText(QStringLiteral("stage"));
                edits[2]->setText(QStringLiteral("0123456789"));
                if (c.apply == 1)
                    Press(Find<QPushButton>(&page, GetText(57)));   // "Default": every timing has a value
                Press(ApplyButtons(page).at(c.apply));
            }
            // Once the interface falls silent, the page removes it from its list and carries on.
            ASSERT_TRUE(WaitFor([&] { return list->count() == 0; })) << c.what;
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(ApplyButtons(page).at(i)->isEnabled()) << c.what << " " << i;
            for (QComboBox* combo : Combos(page).mid(0, 8))
                EXPECT_FALSE(combo->isEnabled()) << c.what;
        });
        // Only the network case reports a message; every other silence leaves informations empty.
        EXPECT_TRUE(m_window->Devices().Devices().empty()) << c.what;
        EXPECT_EQ(m_options->informations, c.said.isEmpty() ? QStringList() : QStringList{c.said}) << c.what;
        // The about box runs through onOther, which records its interface label; the label must
        // show that no device is connected.
        m_window->About();
        ASSERT_FALSE(about.isEmpty());
        EXPECT_EQ(about.last(), QStringLiteral("\n\nNO CONNECTED DEVICE\n\n")) << c.what;
    }
}

// Both nodes use the same port, and only the truss is polled. The floor is heard through the
// announcements alone.
TEST_F(OptionsWindowTest, AChosenNodeAndPortStayChosenWhileNodesAnnounceThemselves)
{
    ArtNode truss(QStringLiteral("127.0.0.2"), 0, {0, 1});
    ASSERT_TRUE(truss.IsBound());
    ArtNode floor(QStringLiteral("127.0.0.3"), truss.Port(), {0, 2, 3});
    ASSERT_TRUE(floor.IsBound());
    truss.name = "Truss";
    floor.name = "Floor";
    AimArtNetAt(truss);   // the poll reaches the truss; the floor node is heard announcing
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces));
    Start(Path("show.dv2"));
    // Both announce themselves again and again, as nodes on a real network
    // do every few seconds; faster here, so the test need not sit it out.
    int announcements = 0;
    // The timer fires during every WaitFor, because WaitFor processes events while it waits.
    QTimer announce;
    QObject::connect(&announce, &QTimer::timeout, [&] {
        truss.Announce(truss.Port());
        floor.Announce(floor.Port());
        ++announcements;
    });
    announce.start(100);

    OnArtNetPage([&](COptionsDlg& dialog, CArtNetPage& page) {
        Press(Find<QPushButton>(&dialog, GetText(368)));
        auto* nodes = page.findChild<QListWidget*>();
        ASSERT_TRUE(WaitFor([&] { return nodes->count() == 2; }));
        // The user looks at the floor node's third port.
        QTest::mouseClick(nodes->viewport(), Qt::LeftButton, Qt::NoModifier,
                          nodes->visualItemRect(nodes->item(1)).center());
        auto* port = page.findChild<QComboBox*>();
        port->setFocus();
        QTest::keyClick(port, Qt::Key_Down);
        QTest::keyClick(port, Qt::Key_Down);
        Press(Find<QRadioButton>(&dialog, "Device + Art-Net"));

        // Waits for three more rounds of announcements, then handles any pending events, so that
        // list refreshes have had their chance to reset the selection.
        const int seen = announcements;
        ASSERT_TRUE(WaitFor([&] { return announcements >= seen + 3; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(nodes->count(), 2);
        EXPECT_EQ(nodes->currentRow(), 1);
        EXPECT_EQ(page.findChild<QLineEdit*>("nodeIp")->text(), "127.0.0.3");
        EXPECT_EQ(port->currentText(), "#3");
        EXPECT_EQ(page.findChild<QLineEdit*>("portUniverse")->text(), "0x03");
        EXPECT_EQ(page.findChild<QLabel*>("dmxUniverse")->text(), "4");
        EXPECT_EQ(CheckedRouting(page), "Device + Art-Net");
    });
    EXPECT_EQ(m_window->ArtNetRouting(), Orvane::kRoutingBoth);
    // The window is saved and deleted so that the next Start opens the file in a new window.
    ASSERT_TRUE(m_window->Save());
    delete m_window.data();

    // Reopened in a new window, the show plays to both nodes as chosen.
    Start(Path("show.dv2"));
    EXPECT_EQ(m_window->ArtNetRouting(), Orvane::kRoutingBoth);
    // Both nodes carry universe 0, so each receiving it shows the reopened show plays to both.
    EXPECT_TRUE(PlaysTo(truss));
    EXPECT_TRUE(PlaysTo(floor));
    OnArtNetPage([&](COptionsDlg&, CArtNetPage& page) { EXPECT_EQ(CheckedRouting(page), "Device + Art-Net"); });
}

// For example, the case kNever with refresh and node: the refresh alone checks "Art-Net", ArtDmx
// goes out, and the show then stores routing 1.
TEST_F(OptionsWindowTest, TheRoutingShownIsTheOneSavedAndPlayedAfterReopening)
{
    enum Saved { kDevice, kArtNet, kNever };
    // saved: what the user chose before saving; refresh: "Refresh Art-Net
    // Nodes" pressed after reopening; node: a node answers then; shown: the
    // radio checked; offered: "Art-Net" can be chosen; plays: ArtDmx goes
    // out; stored: the routing the show saves then, -1 none chosen.
    struct Case { Saved saved; bool refresh; bool node; const char* shown; bool offered; bool plays; int stored; };
    const Case cases[] = {
        {kDevice, false, true, "Device", false, false, 0},
        {kDevice, false, false, "Device", false, false, 0},
        {kDevice, true, true, "Device", true, false, 0},
        {kDevice, true, false, "Device", false, false, 0},
        {kArtNet, false, true, "Art-Net", true, true, 1},
        {kArtNet, false, false, "Device", false, false, 1},
        {kArtNet, true, true, "Art-Net", true, true, 1},
        {kArtNet, true, false, "Device", false, false, 1},
        {kNever, false, true, "Device", false, false, -1},
        {kNever, false, false, "Device", false, false, -1},
        {kNever, true, true, "Art-Net", true, true, 1},
        {kNever, true, false, "Device", false, false, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << " refresh " << c.refresh << " node " << c.node);
        // A new node and a new file for each case, so cases share no state. n numbers the files
        // show0.dv2, show1.dv2 and so on.
        auto node = std::make_unique<ArtNode>(QStringLiteral("127.0.0.2"), 0, std::vector<quint8>{0});
        ASSERT_TRUE(node->IsBound());
        AimArtNetAt(*node);
        const QString path = Path(QStringLiteral("show%1.dv2").arg(n++));
        ASSERT_TRUE(WriteDimmerShow(path, Orvane::kRoutingInterfaces));   // no choice stored

        Start(path);
        if (c.saved != kNever) {
            OnArtNetPage([&](COptionsDlg& dialog, CArtNetPage& page) {
                Press(Find<QPushButton>(&dialog, GetText(368)));
                ASSERT_TRUE(WaitFor([&] { return page.findChild<QListWidget*>()->count() == 1; }));
                Press(Find<QRadioButton>(&dialog, c.saved == kDevice ? "Device" : "Art-Net"));
            });
        }
        ASSERT_TRUE(m_window->Save());
        delete m_window.data();

        // Destroying the node before reopening means nothing answers a poll in the cases without a
        // node.
        if (!c.node)
            node.reset();
        Start(path);
        // When Art-Net should play without a refresh, waits first until the window has Art-Net
        // enabled.
        if (c.plays) {
            ASSERT_TRUE(WaitFor([&] { return c.refresh || m_window->IsArtNetEnabled(); }));
        }
        OnArtNetPage([&](COptionsDlg& dialog, CArtNetPage& page) {
            if (c.refresh) {
                Press(Find<QPushButton>(&dialog, GetText(368)));
                if (c.node) {
                    ASSERT_TRUE(WaitFor([&] { return page.findChild<QListWidget*>()->count() == 1; }));
                }
            }
            EXPECT_EQ(CheckedRouting(page), c.shown);
            EXPECT_EQ(Find<QRadioButton>(&dialog, "Art-Net")->isEnabled(), c.offered);
        });
        if (c.plays) {
            EXPECT_TRUE(PlaysTo(*node));
        } else {
            // When nothing should play, runs eight ticks and checks that no ArtDmx was sent. A
            // missing Art-Net manager counts as zero sends.
            Ticks(8, 25);
            EXPECT_EQ(m_window->ArtNet() ? m_window->ArtNet()->DmxSendCalls() : 0, 0) << "no ArtDmx";
        }
        ASSERT_TRUE(m_window->Save());
        delete m_window.data();
        CProject reread;
        ASSERT_TRUE(reread.Open(path));
        // A stored value of −1 means no choice was saved; the mode then reads back as 0.
        EXPECT_EQ(reread.m_dmxModeChosen, c.stored >= 0);
        EXPECT_EQ(reread.m_dmxMode, qMax(c.stored, 0));
    }
}

// Skipped when the machine has private addresses, because the automatic choice would then poll a
// real network.
TEST_F(OptionsWindowTest, NetworkInterfaceShowsTheAddressArtNetUsesOnTheAutomaticChoice)
{
    if (!GetLocalPrivateAddresses(false).isEmpty())
        GTEST_SKIP() << "the automatic choice would poll a real network: runs in the tests' own namespace";
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0}, true);   // open to a program bound on every address
    ASSERT_TRUE(node.IsBound());
    // Art-Net picks its own interface, and no local address is given, as on a user's computer.
    AimArtNetAt(node, [](AppSettings& settings) { settings.m_ownArtNetInterface = false; });
    m_environment.m_localAddress.clear();   // as on a user's computer
    Start();
    OnArtNetPage([&](COptionsDlg& dialog, CArtNetPage& page) {
        auto* shown = page.findChild<QLineEdit*>("networkInterface");
        // The field is empty before a poll, and afterwards shows the address the poll left from.
        EXPECT_EQ(shown->text(), "");
        Press(Find<QPushButton>(&dialog, GetText(368)));
        ASSERT_TRUE(WaitFor([&] { return page.findChild<QListWidget*>()->count() == 1; }));
        EXPECT_EQ(shown->text(), "127.0.0.1") << "the address the poll left from";
    });
}

// Every page in each language: every text whole, and every control within
// the page's width, which never scrolls sideways.
TEST_F(OptionsWindowTest, EveryTextOfEveryPageIsWholeInEachLanguage)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0, 1, 2, 3});
    ASSERT_TRUE(node.IsBound());
    node.name = "Art-Net node of the truss";
    AimArtNetAt(node, [](AppSettings& settings) {
        settings.m_liveBoardLocked = true;
        settings.m_address = QStringLiteral("192.168.100.200");
        settings.m_mask = QStringLiteral("255.255.255.0");
        settings.m_gateway = QStringLiteral("192.168.100.254");
    });
    Start();
    // Sizes the window to the desktop the dialog opens on.
    m_window->resize(1600, 1000);   // the desktop the dialog opens on
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        m_options->onOptions = [&](COptionsDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // Whether the dialog keeps its fixed size or grows for the pages in this language, it
            // is never smaller than 650 by 600.
            EXPECT_GE(dialog.width(), 650) << "the fixed size, or what the pages need in this language";
            EXPECT_GE(dialog.height(), 600);
            for (int index = 0; index < dialog.PageList()->count(); ++index) {
                dialog.PageList()->setCurrentRow(index);
                if (index == COptionsDlg::kPageArtNet) {
                    // The Art-Net page is checked with one node listed after a poll.
                    Press(Find<QPushButton>(&dialog, GetText(368)));
                    EXPECT_TRUE(WaitFor([&] { return dialog.findChild<CArtNetPage*>()->findChild<QListWidget*>()->count() == 1; }));
                }
                QCoreApplication::processEvents();
                // Each page in the stack is a scroll area; the cast below relies on this.
                QWidget* page = dialog.findChild<QStackedWidget*>()->currentWidget();   // the page's scroll area
                if (index == COptionsDlg::kPageDevice) {
                    // The router's addresses as well as the ones a USB interface shows.
                    auto* dhcp = Find<QCheckBox>(page, QStringLiteral("DHCP"));
                    EXPECT_NE(dhcp, nullptr);
                    if (!dhcp)
                        continue;
                    dhcp->setEnabled(true);
                    dhcp->setChecked(false);
                    QCoreApplication::processEvents();
                }
                const std::string what = std::string(language.name) + ", page " + std::to_string(index);
                // An empty joined result means no text on the dialog is cut off.
                EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&dialog)), "") << what;
                // The nodes' own names, as long as a node makes them, may scroll sideways in their list.
                QSet<QString> bars = wholetexts::ShownScrollBars(&dialog, Qt::Horizontal);
                // The horizontal scroll bar of the node list is the one scroll bar allowed, since
                // node names can be as long as a node makes them.
                if (index == COptionsDlg::kPageArtNet)
                    bars.remove(wholetexts::PathOf(dialog.findChild<CArtNetPage*>()->findChild<QListWidget*>(), &dialog)
                                + QStringLiteral(" horizontal"));
                EXPECT_EQ(wholetexts::Joined(bars), "") << what;
                // Pages may scroll down, never sideways: every control lies within the width.
                const QWidget* view = static_cast<QScrollArea*>(page)->viewport();
                for (QWidget* widget : page->findChildren<QWidget*>()) {
                    // Hidden widgets, the scroll area's own direct children and anything outside
                    // the viewport are skipped.
                    if (!widget->isVisibleTo(page) || widget->parentWidget() == page || !view->isAncestorOf(widget))
                        continue;
                    // Each widget's rectangle is mapped into viewport coordinates; its right edge
                    // may reach the viewport's last pixel column at most.
                    const QRect inView(widget->mapTo(view, QPoint(0, 0)), widget->size());
                    EXPECT_LE(inView.right(), view->width() - 1)
                        << what << ": " << widget->metaObject()->className() << " " << widget->objectName().toStdString();
                }
                if (!shots.isEmpty())
                    dialog.grab().save(QStringLiteral("%1/options-%2-%3.png").arg(shots, language.name).arg(index));
            }
            return QDialog::Rejected;
        };
        m_window->OnOptions();
    }
    // Restores language 0 so later tests start in the default language.
    SetLanguage(0);
}

// The page names wrap only between their words: each word on a line of its
// own at most, a Japanese or Chinese name (which has no space) on one line,
// and each name within the column.
TEST_F(OptionsWindowTest, PageNamesBreakOnlyBetweenWordsInEachLanguage)
{
    Start();
    const QString shots = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        m_options->onOptions = [&](COptionsDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QListWidget* list = dialog.PageList();
            // The cell must hold the word plus a margin on each side, with 1.0 px of slack for
            // fractional advances. If the margin came to 3, a word 90 px wide would need a cell at
            // least 95 px wide, since 90 + 6 ≤ 95 + 1.
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const QFontMetricsF metrics(list->font());
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const QRect cell = list->visualItemRect(item);
                const std::string what = std::string(language.name) + ", " + item->text().toStdString();
                // Names are split on spaces only, so a name without spaces is measured whole and
                // must fit on one line.
                for (const QString& word : item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_LE(metrics.horizontalAdvance(word) + 2 * margin, cell.width() + 1.0) << what;
                // Each cell must also lie within the list's viewport.
                EXPECT_LE(cell.right(), list->viewport()->width() - 1) << what;
            }
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(list)), "") << language.name;
            if (!shots.isEmpty())
                dialog.grab().save(QStringLiteral("%1/%2-options.png").arg(shots, language.name));
            return QDialog::Rejected;
        };
        m_window->OnOptions();
    }
    // Restores language 0 for the tests that follow.
    SetLanguage(0);
}
