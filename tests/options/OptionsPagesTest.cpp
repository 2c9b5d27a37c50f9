// The options pages driven as a user would, on a host double: what each
// page shows from the settings and what it writes back, when.
#include "ArtNetPage.h"
#include "FirmwareVersionDlg.h"
#include "GeneralPage.h"
#include "LivePage.h"
#include "MidiPage.h"
#include "NetworkPage.h"
#include "OptionsDlg.h"
#include "OptionsTestSupport.h"
#include "WholeTexts.h"
#include "TextList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using options_test::CFakeOptionsHost;
using options_test::Find;

namespace {

// Collects the labels of every checkable button that is currently checked under root, in the
// recursive order findChildren returns them. The expected lists below therefore follow the page's
// widget order. Unchecked and non-checkable buttons are skipped, so an empty list means nothing is
// checked.
QStringList Checked(QWidget* root)
{
    QStringList texts;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isCheckable() && button->isChecked())
            texts << button->text();
    }
    return texts;
}

// A null button fails the test and returns from this helper without clicking, because an ASSERT
// inside a void helper only leaves the helper. The calling test itself keeps running.
void Click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    // A real press and release at the widget's centre fires clicked and toggled as a user's click
    // would, unlike setChecked, which never emits clicked.
    QTest::mouseClick(button, Qt::LeftButton);
}

// The universe combo is taken as the first combo box inside the page's third group box in
// findChildren order. Any page that has fewer group boxes, or puts them in another order, breaks
// every test that uses this helper.
QComboBox* UniverseCombo(QWidget* page)
{
    return page->findChildren<QGroupBox*>().at(2)->findChild<QComboBox*>();
}

} // namespace

// The host starts with a four-universe project and default settings, so the combo shows four
// universes and only the default theme, start-with-last-project and 80 ms choices are checked.
TEST(GeneralPageTest, DefaultsShowFourUniversesDefaultThemeAndEightyMs)
{
    CFakeOptionsHost host;
    CGeneralPage page(host);
    EXPECT_EQ(UniverseCombo(&page)->currentText(), QStringLiteral("4 DMX Universe"));
    EXPECT_EQ(Checked(&page), (QStringList{"Default", "Start with last project", "80 ms"}));
    EXPECT_EQ(page.findChildren<QGroupBox*>().at(0)->height(), 140);
}

TEST(GeneralPageTest, UniverseCountsStartAtTheHighestActiveUniverse)
{
    struct Case
    {
        // Index into m_activeUniverses of the one universe marked active, or -1 to mark none.
        int highestActive;   // -1: none
        QString first;
    };
    // With no active universe the offer starts at 4. With index 9 active, the tenth universe is in
    // use, so the smallest count offered is 10. Both offers end at 32 and show the stored 16.
    for (const Case& c : {Case{-1, "4 DMX Universe"}, Case{9, "10 DMX Universe"}}) {
        CFakeOptionsHost host;
        // Sixteen universes are created so that index 9 lies inside m_activeUniverses.
        host.Project().InitUniverses(16);
        if (c.highestActive >= 0)
            host.Project().m_activeUniverses[std::size_t(c.highestActive)] = 1;
        host.Settings().m_universeCount = 16;
        CGeneralPage page(host);
        QComboBox* combo = UniverseCombo(&page);
        EXPECT_EQ(combo->itemText(0), c.first);
        EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("32 DMX Universe"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("16 DMX Universe"));
    }
}

// The default host has no active universe, so the offer starts at 4 and index 4 is a count of 4 +
// 4 = 8. Applying without a change must show no notice; applying a change shows exactly one
// message, formed as "title: text" by the host.
TEST(GeneralPageTest, AChangedCountIsStoredWithOneRestartNoticeAndNoneShownKeepsTheStoredOne)
{
    CFakeOptionsHost host;
    CGeneralPage page(host);
    page.ApplySettings();
    EXPECT_TRUE(host.messages.isEmpty()) << "unchanged: no notice";
    UniverseCombo(&page)->setCurrentIndex(4);
    page.ApplySettings();
    EXPECT_EQ(host.Settings().m_universeCount, 8);
    EXPECT_EQ(host.messages, QStringList{GetText(70) + ": " + GetText(337)});

    // A stored count beyond the offer shows none, and stays.
    host.Settings().m_universeCount = 40;
    CGeneralPage beyond(host);
    EXPECT_EQ(UniverseCombo(&beyond)->currentIndex(), -1);
    beyond.ApplySettings();
    EXPECT_EQ(host.Settings().m_universeCount, 40);
}

// Neither the colour (10, 20, 30) nor the period 5 matches any radio, so neither group has a
// checked button, and Apply keeps both values and does not call ApplyTheme.
TEST(GeneralPageTest, ACustomThemeAndAnUnknownPeriodStayUntilTheUserChooses)
{
    CFakeOptionsHost host;
    host.Settings().m_themeColor = QColor(10, 20, 30);
    host.Settings().m_view2DRefresh = 5;
    CGeneralPage page(host);
    EXPECT_EQ(Checked(&page), QStringList{"Start with last project"});
    page.ApplySettings();
    EXPECT_EQ(host.Settings().m_themeColor, QColor(10, 20, 30));
    EXPECT_EQ(host.Settings().m_view2DRefresh, 5);
    EXPECT_FALSE(host.calls.contains("theme"));

    // Choosing Dark and 160 ms writes the colour (160, 160, 175) and the stored period value 4,
    // not 160. It also calls ApplyTheme once Apply runs.
    Click(Find<QRadioButton>(&page, "Dark"));
    Click(Find<QRadioButton>(&page, "160 ms"));
    page.ApplySettings();
    EXPECT_EQ(host.Settings().m_themeColor, QColor(160, 160, 175));
    EXPECT_EQ(host.Settings().m_view2DRefresh, 4);
    EXPECT_TRUE(host.calls.contains("theme"));
}

TEST(LivePageTest, DefaultsAndWhatApplyWrites)
{
    CFakeOptionsHost host;
    CLivePage page(host);
    // The order follows the Live page's widgets; it includes the default start mode and the
    // default button size.
    EXPECT_EQ(Checked(&page), (QStringList{"Always on top", "Default", "Live color", "Live bar", "Live dimmer",
                                           "Live speed", "Display infos on buttons", "Default size (160 x 80)"}));
    // The first line edit on the page is the password field; it stays disabled until the lock
    // check box is ticked.
    QLineEdit* password = page.findChildren<QLineEdit*>().at(0);
    EXPECT_FALSE(password->isEnabled());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password) << "the live password is never shown";
    EXPECT_EQ(page.findChildren<QComboBox*>().at(0)->currentText(), GetText(326));

    // The lock check box's label is built from two texts joined with " (" and ")". Find needs that
    // exact string.
    Click(Find<QCheckBox>(&page, GetText(164) + " (" + GetText(187) + ")"));
    EXPECT_TRUE(password->isEnabled());
    // Typing only works because the click above enabled the field; a disabled line edit ignores
    // these keys.
    QTest::keyClicks(password, "s3cret");
    Click(Find<QRadioButton>(&page, GetText(171)));
    Click(Find<QRadioButton>(&page, "Small size (160 x 40)"));
    // Apply writes the lock, the typed password, start mode 2 for the GetText(171) radio and
    // button size 1 for the small size.
    page.ApplySettings();
    const AppSettings& settings = host.Settings();
    EXPECT_TRUE(settings.m_liveBoardLocked);
    EXPECT_EQ(settings.m_liveBoardPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(settings.m_liveStartMode, 2);
    EXPECT_EQ(settings.m_liveButtonSize, 1);
}

// A stored lock forces m_liveBoardOnTop on while the page is being built, before any Apply. The
// on-top box is shown checked and disabled. Unlocking enables it again but does not clear the
// check.
TEST(LivePageTest, ALockedBoardIsForcedOnTopAtOnceAndUnlockingLeavesTheCheck)
{
    CFakeOptionsHost host;
    host.Settings().m_liveBoardLocked = true;
    host.Settings().m_liveBoardOnTop = false;
    CLivePage page(host);
    EXPECT_TRUE(host.Settings().m_liveBoardOnTop) << "written before any OK";
    QCheckBox* onTop = Find<QCheckBox>(&page, "Always on top");
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_FALSE(onTop->isEnabled());
    Click(Find<QCheckBox>(&page, GetText(164) + " (" + GetText(187) + ")"));
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_TRUE(onTop->isChecked());
}

// The third push button in findChildren order edits the "next" trigger. When the host's editor
// accepts, the trigger is written to the settings at once and the button shows the trigger's own
// text. When it refuses, the label stays as it was.
TEST(LivePageTest, AnAcceptedTriggerEditLandsInTheSettingsAtOnceAndARefusedOneChangesNothing)
{
    CFakeOptionsHost host;
    CLivePage page(host);
    QPushButton* next = page.findChildren<QPushButton*>().at(2);
    // The double's editor sets the key code and text and reports acceptance; the host's
    // EditTrigger returns false whenever no editor is set.
    host.editTrigger = [](CTrigger& trigger) {
        trigger.m_keyCode = Qt::Key_N;
        trigger.m_keyText = QStringLiteral("N");
        return true;
    };
    Click(next);
    EXPECT_EQ(host.Settings().LiveTrigger[kLiveTriggerNext].m_keyCode, int(Qt::Key_N));
    EXPECT_EQ(next->text(), host.Settings().LiveTrigger[kLiveTriggerNext].GetText());

    host.editTrigger = [](CTrigger&) { return false; };
    const QString before = next->text();
    Click(next);
    EXPECT_EQ(next->text(), before);
}

// The first "..." button belongs to the scenes' image row and is disabled until that row's check
// box is ticked.
TEST(LivePageTest, ImageRowsFollowTheirCheckBoxAndACancelledBrowseKeepsThePath)
{
    CFakeOptionsHost host;
    host.Settings().m_sceneImagePath = QStringLiteral("old.png");
    CLivePage page(host);
    QPushButton* browse = Find<QPushButton>(&page, "...");
    EXPECT_FALSE(browse->isEnabled());
    Click(Find<QCheckBox>(&page, GetText(150)));   // the scenes' "Image", the first of two
    EXPECT_TRUE(browse->isEnabled());
    // openFile is still empty here, standing for a cancelled dialog, so the stored path must stay
    // "old.png" even before Apply.
    Click(browse);
    EXPECT_EQ(host.Settings().m_sceneImagePath, QStringLiteral("old.png"));
    host.openFile = QStringLiteral("new.png");
    Click(browse);
    page.ApplySettings();
    EXPECT_TRUE(host.Settings().m_sceneImage);
    EXPECT_EQ(host.Settings().m_sceneImagePath, QStringLiteral("new.png"));
}

TEST(LivePageTest, AnImageModeOutsideTheListIsShownAndStoredAsTheFirst)
{
    struct Case { int stored; int kept; };
    // 7, -1 and 3 are all outside the mode list and come back as 0; 2 is inside and is kept. So 3
    // is already out of range while 2 is not.
    for (const Case& c : {Case{7, 0}, {-1, 0}, {3, 0}, {2, 2}}) {
        // Tags any failure with the stored value of the case that produced it.
        SCOPED_TRACE(c.stored);
        CFakeOptionsHost host;
        host.Settings().m_sceneImageMode = c.stored;
        host.Settings().m_programImageMode = c.stored;
        CLivePage page(host);
        // Every combo box on the Live page is checked here, so each one must show index c.kept.
        for (QComboBox* mode : page.findChildren<QComboBox*>())
            EXPECT_EQ(mode->currentIndex(), c.kept);
        page.ApplySettings();
        EXPECT_EQ(host.Settings().m_sceneImageMode, c.kept);
        EXPECT_EQ(host.Settings().m_programImageMode, c.kept);
    }
}

// By default the network rows are all unchecked and their three "..." choosers disabled, and only
// the GetText(373) start mode is checked. A different start mode is written only by ApplySettings,
// not by the click.
TEST(NetworkPageTest, DefaultsShowThreeUncheckedRowsAndTheStartModeWaitsForApply)
{
    CFakeOptionsHost host;
    CNetworkPage page(host);
    const QList<QCheckBox*> checks = page.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 3);
    for (QCheckBox* check : checks)
        EXPECT_FALSE(check->isChecked());
    int dots = 0;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == "...") {
            ++dots;
            EXPECT_FALSE(button->isEnabled());
        }
    }
    EXPECT_EQ(dots, 3);
    EXPECT_EQ(Checked(&page), QStringList{GetText(373)});

    Click(Find<QRadioButton>(&page, GetText(374)));
    EXPECT_EQ(host.Settings().m_remoteStartMode, 0);
    page.ApplySettings();
    EXPECT_EQ(host.Settings().m_remoteStartMode, 1);
}

// The Art-Net check box is the second check box on the page. Ticking it stores the flag at once
// but neither asks for an interface nor rebinds, because none is chosen yet. Unticking rebinds
// exactly once.
TEST(NetworkPageTest, ArtNetIsReboundOnlyOnAnInterfaceInForce)
{
    CFakeOptionsHost host;
    host.CreateArtNet();
    CNetworkPage page(host);
    QCheckBox* artNet = page.findChildren<QCheckBox*>().at(1);
    Click(artNet);
    EXPECT_TRUE(host.Settings().m_ownArtNetInterface);
    EXPECT_TRUE(host.calls.isEmpty()) << "no interface chosen yet: nothing to bind to";
    Click(artNet);
    EXPECT_EQ(host.calls, QStringList{"rebind Art-Net"}) << "back to the automatic choice";
}

// The server is running and already has its own interface, so its chooser (the third push button)
// is enabled. Choosing records "choose" (not the Art-Net variant), stores the address and shows it
// on the button. Both the choice and unticking the third check box each restart the server once,
// and Art-Net is never rebound.
TEST(NetworkPageTest, TheServersInterfaceRestartsTheServerNotArtNet)
{
    CFakeOptionsHost host;
    host.CreateArtNet();
    host.serverRunning = true;
    host.Settings().m_ownRemoteInterface = true;
    CNetworkPage page(host);
    host.chosenInterface = QStringLiteral("127.0.0.1");
    QPushButton* choose = page.findChildren<QPushButton*>().at(2);
    Click(choose);
    EXPECT_EQ(host.Settings().m_remoteInterface, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(choose->text(), QStringLiteral("127.0.0.1"));
    Click(page.findChildren<QCheckBox*>().at(2));
    EXPECT_EQ(host.calls, (QStringList{"choose", "restart server", "restart server"}));
    EXPECT_EQ(choose->text(), QStringLiteral("...")) << "unchecked shows no interface";

    // The start/stop button twice: back to the first state and text.
    QPushButton* server = Find<QPushButton>(&page, GetText(334));
    Click(server);
    EXPECT_FALSE(host.serverRunning);
    EXPECT_EQ(server->text(), GetText(333));
    Click(server);
    EXPECT_EQ(server->text(), GetText(334));
}

// Ports 0 and 2 refuse to open while port 1 starts checked. Ticking the two refusing ports and
// applying gives a single warning that names both on separate lines. Port 1 stays open.
TEST(MidiPageTest, TwoPortsThatFailGiveOneWarningWithTwoLines)
{
    CFakeOptionsHost host;
    host.m_ports->names = QStringList{"Keys", "Pads", "Faders"};
    host.m_ports->refusing = {0, 2};
    CMidiPage page(host);
    const QList<QCheckBox*> ports = page.findChildren<QCheckBox*>();
    ASSERT_EQ(ports.size(), 3);
    EXPECT_FALSE(ports[0]->isChecked());
    EXPECT_TRUE(ports[1]->isChecked());
    Click(ports[0]);
    Click(ports[2]);
    page.ApplySettings();
    EXPECT_EQ(host.messages, QStringList{GetText(69) + ": Cannot open midi device(s) :\n- Keys\n- Faders"});
    EXPECT_TRUE(host.Midi().IsPortOpen(1));

    // The second round unticks port 1, which closes it, and unticks 0 and 2, so nothing is left to
    // open and no warning appears.
    host.messages.clear();
    Click(ports[1]);
    Click(ports[0]);
    Click(ports[2]);
    page.ApplySettings();
    EXPECT_FALSE(host.Midi().IsPortOpen(1)) << "unchecked closes";
    EXPECT_TRUE(host.messages.isEmpty());
}

// With an empty name list the page shows the no-input label, and applying it opens nothing and
// reports nothing.
TEST(MidiPageTest, NoPortShowsTheNotice)
{
    CFakeOptionsHost host;
    CMidiPage page(host);
    EXPECT_NE(Find<QLabel>(&page, "!! NO MIDI INPUT !!"), nullptr);
    page.ApplySettings();
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(ArtNetPageTest, WithoutANodeOnlyDeviceCanBeChosenAndTheStoredRoutingStays)
{
    // No Art-Net manager exists here, so only Device can be chosen, yet the stored routing of 1 or
    // 2 must not be rewritten just by showing the page.
    for (int routing : {1, 2}) {
        CFakeOptionsHost host;
        host.routing = routing;
        CArtNetPage page(host);
        EXPECT_TRUE(Find<QRadioButton>(&page, "Device")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(&page, "Art-Net")->isEnabled());
        EXPECT_FALSE(Find<QRadioButton>(&page, "Device + Art-Net")->isEnabled());
        EXPECT_EQ(host.routing, routing);
        EXPECT_NE(Find<QLabel>(&page, GetText(370) + " : 0"), nullptr);

        // This button starts Art-Net through the host, which creates the manager once and records
        // the call.
        Click(Find<QPushButton>(&page, GetText(368)));
        EXPECT_EQ(host.calls, QStringList{"start Art-Net"});
        // Device is already checked, so the click changes no check state. The routing still
        // becomes 0 and the show is marked modified.
        Click(Find<QRadioButton>(&page, "Device"));
        EXPECT_EQ(host.routing, 0);
        EXPECT_TRUE(host.modified);
    }
}

TEST(ArtNetPageTest, ARefreshThatFindsNoNodeLeavesNothingOfTheOneShownBefore)
{
    CFakeOptionsHost host;
    host.CreateArtNet();
    // A zeroed buffer of this size with only the fields below set, handed to analysePacket as if
    // it had come from 127.0.0.2.
    QByteArray reply(239, '\0');
    reply.replace(0, 8, QByteArray("Art-Net\0", 8));
    reply[9] = 0x21;   // OpPollReply
    reply[19] = 2;     // Sub-Net
    reply[173] = 2;    // two ports
    reply[190] = 5;
    reply[191] = 6;
    host.ArtNet()->analysePacket(reply, QStringLiteral("127.0.0.2"));
    CArtNetPage page(host);
    // The node fields are looked up by object name, so renaming them on the page breaks this test.
    auto* ip = page.findChild<QLineEdit*>(QStringLiteral("nodeIp"));
    auto* subNet = page.findChild<QLineEdit*>(QStringLiteral("nodeSubNet"));
    auto* portUniverse = page.findChild<QLineEdit*>(QStringLiteral("portUniverse"));
    auto* dmxUniverse = page.findChild<QLabel*>(QStringLiteral("dmxUniverse"));
    auto* port = page.findChild<QComboBox*>();
    ASSERT_TRUE(ip && subNet && portUniverse && dmxUniverse && port);
    EXPECT_EQ(ip->text(), "127.0.0.2");
    EXPECT_EQ(subNet->text(), "0x02");
    EXPECT_EQ(port->count(), 2);
    EXPECT_EQ(portUniverse->text(), "0x05");
    EXPECT_EQ(dmxUniverse->text(), "38");

    // The fake network never answers, so after the refresh every node field is cleared and the
    // port combo is emptied and disabled.
    Click(Find<QPushButton>(&page, GetText(368)));   // the node does not answer
    EXPECT_EQ(ip->text(), "");
    EXPECT_EQ(subNet->text(), "");
    EXPECT_EQ(port->count(), 0);
    EXPECT_FALSE(port->isEnabled());
    EXPECT_EQ(portUniverse->text(), "");
    EXPECT_EQ(dmxUniverse->text(), "");
}

// Of the three radios the second starts checked. Choices map radio 0 to 2, radio 1 to 3 and radio
// 2 to 4.
TEST(FirmwareVersionDlgTest, TheFamilyShownCheckedIsTheOneHandedOn)
{
    CFirmwareVersionDlg dialog(QPalette{});
    const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(dialog.GetChoice(), 3);
    Click(radios[2]);
    EXPECT_EQ(dialog.GetChoice(), 4);
    Click(radios[0]);
    EXPECT_EQ(dialog.GetChoice(), 2);
}

// The notice, the three families and the buttons read whole in each
// language: the fixed size grows where they need more.
TEST(FirmwareVersionDlgTest, EveryTextIsWholeInEachLanguage)
{
    // Each judged language is set before the dialog is built, then shown and processed so that
    // layout runs. It must keep at least 450 by 200 and leave no cut text. Language 0 is restored
    // afterwards for the tests that follow.
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        CFirmwareVersionDlg dialog(QPalette{});
        dialog.show();
        QApplication::processEvents();
        EXPECT_GE(dialog.width(), 450) << language.name;
        EXPECT_GE(dialog.height(), 200) << language.name;
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&dialog)), "") << language.name;
        // When this variable names a directory, a picture of the dialog is saved there for each
        // language.
        const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
        if (!shots.isEmpty())
            dialog.grab().save(QStringLiteral("%1/firmware-%2.png").arg(shots, language.name));
    }
    SetLanguage(0);
}

TEST(OptionsDlgTest, ApplyIsOffOnTheDeviceAndArtNetPagesAndWritesOnlyTheCurrentPage)
{
    CFakeOptionsHost host;
    COptionsDlg dialog(host);
    // The dialog opens at 650 by 600 with six named pages, and each page has an icon.
    EXPECT_EQ(dialog.size(), QSize(650, 600));
    QListWidget* list = dialog.PageList();
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    EXPECT_EQ(items, (QStringList{GetText(253), GetText(392), GetText(254), GetText(192), GetText(314), "Art-Net"}));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->icon().isNull()) << i;

    // Apply is disabled only on the fourth and sixth pages. Rows are visited out of order so that
    // no result depends on the row shown before, and the loop leaves row 1, the network page,
    // current.
    const bool enabled[6] = {true, true, true, false, true, false};
    for (int i : {3, 4, 5, 0, 2, 1}) {
        list->setCurrentRow(i);
        EXPECT_EQ(dialog.ApplyButton()->isEnabled(), enabled[i]) << i;
    }

    // Apply on the network page writes its start mode, not the General page.
    Click(Find<QRadioButton>(&dialog, GetText(375)));
    // Play steps is unchecked by default, so this click checks it. Applying from the network page
    // must still leave it false in the settings.
    Click(Find<QCheckBox>(&dialog, "Display Steps while playing"));
    Click(dialog.ApplyButton());
    EXPECT_EQ(host.Settings().m_remoteStartMode, 2);
    EXPECT_FALSE(host.Settings().m_playSteps);
}

// With the General page current, Apply stores play steps, and reject afterwards does not undo it.
// The always-on-top setting stays false after Apply and reject alike.
TEST(OptionsDlgTest, ApplyOnGeneralThenCancelKeepsTheChangeButNotAlwaysOnTop)
{
    CFakeOptionsHost host;
    COptionsDlg dialog(host);
    Click(Find<QCheckBox>(&dialog, "Display Steps while playing"));
    Click(Find<QCheckBox>(&dialog, "Always on top"));
    Click(dialog.ApplyButton());
    dialog.reject();
    EXPECT_TRUE(host.Settings().m_playSteps);
    EXPECT_FALSE(host.Settings().m_stayOnTop) << "left for the window after OK";
}

TEST(OptionsDlgTest, OkAppliesGeneralNetworkLiveDeviceMidiArtNetInThatOrder)
{
    // One refusing port makes the Midi page warn, and index 1 in the universe combo (4 + 1 = 5)
    // makes the General page show its notice. That gives two messages at which to look.
    CFakeOptionsHost host;
    host.m_ports->names = QStringList{"Keys"};
    host.m_ports->refusing = {0};
    COptionsDlg dialog(host);
    // Each page leaves a mark: the universe count (General, with its notice),
    // the start mode (Network), the start radio (Live), a port (Midi, with its warning).
    UniverseCombo(dialog.GeneralPage())->setCurrentIndex(1);
    Click(Find<QRadioButton>(&dialog, GetText(374)));
    Click(Find<QRadioButton>(&dialog, GetText(170)));
    Click(Find<QCheckBox>(&dialog, "Keys"));
    QStringList seen;
    // The snapshot is taken just before each message is recorded. "5 0 0" at the General notice
    // shows that Network and Live have not yet applied, and "5 1 1" at the Midi warning shows that
    // both have.
    host.onMessage = [&] {
        const AppSettings& s = host.Settings();
        seen << QStringLiteral("%1 %2 %3").arg(s.m_universeCount).arg(s.m_remoteStartMode).arg(s.m_liveStartMode);
    };
    dialog.ApplyAll();
    EXPECT_EQ(seen, (QStringList{"5 0 0", "5 1 1"})) << "General first, Midi after Network and Live";
}

TEST(OptionsDlgTest, ApplyingAnotherLanguageRetranslatesTheWindowAndEveryPageAtOnce)
{
    CFakeOptionsHost host;
    COptionsDlg dialog(host);
    const QString english = dialog.PageList()->item(0)->text();
    QComboBox* language = dialog.GeneralPage()->findChildren<QComboBox*>().at(0);
    // The other language is 2 when 0 is in use and 0 otherwise, so the test works whatever
    // language it starts in.
    const int other = GetLanguage() == 0 ? 2 : 0;
    language->setCurrentIndex(GetLanguage());
    Click(dialog.ApplyButton());
    EXPECT_FALSE(host.calls.contains("retranslate")) << "the language in use changes nothing";

    // Switching language retranslates at once: the first page name changes, the Art-Net entry
    // keeps its fixed name, and the Live page's check box shows its new text.
    language->setCurrentIndex(other);
    Click(dialog.ApplyButton());
    EXPECT_EQ(GetLanguage(), other);
    EXPECT_TRUE(host.calls.contains("retranslate"));
    EXPECT_EQ(dialog.PageList()->item(0)->text(), GetText(253));
    EXPECT_NE(dialog.PageList()->item(0)->text(), english);
    EXPECT_EQ(dialog.PageList()->item(5)->text(), QStringLiteral("Art-Net"));
    EXPECT_NE(Find<QCheckBox>(&dialog, GetText(172)), nullptr);
    // The page names and the pages fit the new language's texts at once.
    dialog.show();
    // Each page is made current and laid out before looking for cut texts, because pages that are
    // hidden are not laid out.
    for (int page = 0; page < dialog.PageList()->count(); ++page) {
        dialog.PageList()->setCurrentRow(page);
        QApplication::processEvents();
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&dialog)), "") << "page " << page;
    }
    SetLanguage(0);
}
