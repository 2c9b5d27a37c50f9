// The remote's window as a user meets it: the side menu and its tab, the
// pages behind it, the password step of the settings page, the channel grid
// and dragging the tablet by its frame.
#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorPicker.h"
#include "LinkTestUtil.h"
#include "ParamsCtrl.h"
#include "PopupMenu.h"
#include "PopupTab.h"
#include "RemoteProtocol.h"
#include "RemoteTestUtil.h"
#include "SliderCtrl.h"
#include "SwitchCtrl.h"
#include "SwitchIconCtrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace nimbra;
using namespace remotetest;

namespace {

// Every test gets its own loopback peer, and SetUp points the remote's ports at it, so each
// Start() in the tests below talks to m_peer.
class NimbraWindow : public LinkFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; the ports are chosen only after it.
        LinkFixture::SetUp();
        UseOwnPorts(m_peer.Port());
    }
    QByteArray ReadSettingsFile()
    {
        QFile file(m_folder.filePath(QStringLiteral("Nimbra.ini")));
        // A file that cannot be opened reads as empty bytes, so the startsWith and contains checks
        // fail rather than the test stopping here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The ASSERTs here return only from this helper, so a failed open is reported but the calling
    // test goes on.
    void OpenMenu(Nimbra& remote)
    {
        Click(remote.Tab(), QPoint(5, 20));
        ASSERT_TRUE(remote.Menu()->isVisible());
        ASSERT_FALSE(remote.Tab()->isVisible());
    }

    LoopbackPeer m_peer;
};

TEST_F(NimbraWindow, HiddenMenuButtonsLeaveNoGap)
{
    // Buttons 1 and 3 are hidden. The buttons past the four named here keep showing.
    WriteSettings("MenuVisible=1|0|1|0\n");
    Nimbra& remote = Start();
    CPopupMenu* menu = remote.Menu();
    QList<int> tops;
    for (int i = 0; i < CPopupMenu::kButtons; ++i)
        tops << (menu->ButtonVisible(i) ? menu->ButtonRect(i).top() : -1);
    // A hidden button is entered as -1. The visible ones are packed 52 pixels apart: 10, 62, 114,
    // 166.
    EXPECT_EQ(tops, QList<int>({10, -1, 62, -1, 114, 166}));
    // The rect's corners are inclusive, so the first button covers rows 10 to 48, and rows 49 to
    // 61 are the gap before the next one.
    EXPECT_EQ(menu->ButtonRect(0), QRect(QPoint(6, 10), QPoint(55, 48)));

    // A press where the programs button used to be picks the colour page now there.
    OpenMenu(remote);
    // The test moves to the settings page first, so picking colour later is a real change of page
    // that the page check can show.
    Click(menu, menu->ButtonRect(CPopupMenu::kSettings).center());
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.SettingsPage()));
    OpenMenu(remote);
    QSignalSpy changed(menu, &CPopupMenu::menuChanged);
    // y = 70 lies in rows 62 to 100, the second visible button, which is now button 2.
    Click(menu, QPoint(30, 70));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), int(CPopupMenu::kColor));
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ColorPage()));
    EXPECT_TRUE(remote.Tab()->isVisible());   // the menu folds away after a choice
    EXPECT_FALSE(menu->isVisible());
    // A press in the gap between two buttons does nothing.
    OpenMenu(remote);
    // y = 55 falls between the first button's bottom at 48 and the next top at 62.
    Click(menu, QPoint(30, 55));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(NimbraWindow, StartsOnTheFirstOfferedPageWhenColourIsHidden)
{
    auto channels = [](const Nimbra& r) -> QWidget* { return r.ChannelsPage(); };
    auto settings = [](const Nimbra& r) -> QWidget* { return r.SettingsPage(); };
    struct Row { const char* visible; std::function<QWidget*(const Nimbra&)> page; int selected; };
    // In the first row only channels (index 3) is offered, and the remote starts there. In the
    // second row all four are hidden, and it falls back to settings at index 4. std::function lets
    // both lambdas share one field type.
    for (const Row& row : {Row{"MenuVisible=0|0|0|1\n", channels, 3}, Row{"MenuVisible=0|0|0|0\n", settings, 4}}) {
        WriteSettings(row.visible);
        Nimbra& remote = Start();
        EXPECT_EQ(remote.CurrentPage(), row.page(remote)) << row.visible;
        EXPECT_EQ(remote.Menu()->selected, row.selected) << row.visible;
        EXPECT_TRUE(row.page(remote)->isVisible());
        // Ending this window lets the next row's Start build a new one from the settings just
        // written.
        m_remote.reset();
    }
}

TEST_F(NimbraWindow, RefreshKeepsThePageAndRegistersAgain)
{
    Nimbra& remote = Start();
    // The first timer tick sends the register message. The second is awaited after the refresh.
    remote.OnTimer();
    ASSERT_TRUE(m_peer.WaitFor(RemoteMsgRegister));
    OpenMenu(remote);
    Press(remote.Menu(), remote.Menu()->ButtonRect(CPopupMenu::kRefresh).center());
    // The refresh button is marked only while pressed. On release the selection goes back to the
    // page that was shown.
    EXPECT_EQ(remote.Menu()->selected, int(CPopupMenu::kRefresh));
    Release(remote.Menu(), remote.Menu()->ButtonRect(CPopupMenu::kRefresh).center());
    EXPECT_EQ(remote.Menu()->selected, int(CPopupMenu::kColor));
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ColorPage()));
    remote.OnTimer();
    // The peer is drained each poll until a second register has arrived or kEventWaitMs runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { m_peer.Drain(); return m_peer.Count(RemoteMsgRegister) == 2; }, kEventWaitMs));
}

TEST_F(NimbraWindow, ChannelPagesAndUniversesWrapAround)
{
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kChannels);
    ChannelsGrid* grid = remote.ChannelsPage();
    QApplication::processEvents();
    // A page is 32 cells, so channels 1 to 512 make 16 pages. Going back from page 1 wraps to the
    // last page, 481 to 512.
    Click(grid, grid->ButtonRect(ChannelsGrid::kPageBack).center());
    EXPECT_EQ(grid->FirstChannel(), 481);
    Click(grid, grid->ButtonRect(ChannelsGrid::kPageForward).center());
    EXPECT_EQ(grid->FirstChannel(), 1);
    Click(grid, grid->ButtonRect(ChannelsGrid::kPageBack).center());
    Click(grid, grid->ButtonRect(ChannelsGrid::kUniverseDown).center());
    // Universes run from 0 to 31. Going down from 0 wraps to 31, and going up from 31 wraps back
    // to 0.
    EXPECT_EQ(grid->Universe(), 31);
    Click(grid, grid->ButtonRect(ChannelsGrid::kUniverseUp).center());
    EXPECT_EQ(grid->Universe(), 0);

    // The last cell of the last page is channel 512.
    Click(grid, grid->Cell(31).center());
    ASSERT_TRUE(grid->Popup()->isVisible());
    EXPECT_EQ(grid->Popup()->channel, 512);
    // The 100 by 400 pop-up is centred on the grid: x = width/2 - 50, y = height/2 - 200.
    EXPECT_EQ(grid->Popup()->geometry(), QRect(grid->width() / 2 - 50, grid->height() / 2 - 200, 100, 400));
    // While the pop-up is open the grid ignores presses.
    Click(grid, grid->ButtonRect(ChannelsGrid::kPageForward).center());
    // The page is unchanged because the open pop-up took the press.
    EXPECT_EQ(grid->FirstChannel(), 481);
}

TEST_F(NimbraWindow, TheChannelGridShowsLevelsAndIgnoresChannelsOutOfRange)
{
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kChannels);
    ChannelsGrid* grid = remote.ChannelsPage();
    QApplication::processEvents();
    const QImage empty = Shot(grid);
    // Packets number channels from 0, so valid values are chan 0 to 511 and univ 0 to 31. Each of
    // these three is just outside that range and must leave the picture unchanged.
    for (const QByteArray& odd : {QByteArray("{\"typ\":12,\"content\":{\"chan\":0,\"univ\":32,\"level\":9,\"s\":true}}"),
                                  QByteArray("{\"typ\":12,\"content\":{\"chan\":512,\"univ\":0,\"level\":9,\"s\":true}}"),
                                  QByteArray("{\"typ\":12,\"content\":{\"chan\":-1,\"univ\":0,\"level\":9,\"s\":true}}")})
        remote.HandlePacket(odd, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Shot(grid), empty);
    remote.HandlePacket("{\"typ\":12,\"content\":{\"chan\":0,\"univ\":0,\"level\":0,\"s\":true}}",
                        QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(grid->IsOn(0, 0));
    EXPECT_NE(Shot(grid), empty);   // "0" in place of "Off"

    // "Off" keeps the level; a later "OK" starts from it.
    Click(grid, grid->Cell(1).center());
    grid->Popup()->Slider()->SetValue(77);
    grid->Popup()->OnSliderOff();
    EXPECT_FALSE(grid->Popup()->isVisible());
    EXPECT_FALSE(grid->IsOn(0, 1));
    EXPECT_EQ(grid->Level(0, 1), 77);
    // The slider is reset to 0 so that reopening can only show 77 if the level comes from the
    // stored channel.
    grid->Popup()->Slider()->SetValue(0);
    Click(grid, grid->Cell(1).center());
    EXPECT_EQ(grid->Popup()->Slider()->Value(), 77);
}

TEST_F(NimbraWindow, AWrongPasswordLeavesTheSettingsPageLocked)
{
    WriteSettings("PwdState=1\nPwdValue=secret\n");
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kSettings);
    CParamsCtrl* page = remote.SettingsPage();
    QApplication::processEvents();
    ASSERT_TRUE(page->Locked());
    EXPECT_FALSE(page->AddressEdit(0)->isVisible());
    EXPECT_FALSE(page->MenuSwitch(0)->isVisible());
    EXPECT_TRUE(page->PasswordEdit()->isVisible());
    EXPECT_EQ(page->PasswordEdit()->echoMode(), QLineEdit::Password);

    // The password check is case-sensitive: "Secret" does not open a page locked with "secret".
    QTest::keyClicks(page->PasswordEdit(), QStringLiteral("Secret"));
    Click(page->LockSwitch(), QPoint(10, 10));
    EXPECT_TRUE(page->Locked());
    EXPECT_FALSE(page->LockSwitch()->on);
    EXPECT_FALSE(page->AddressEdit(0)->isVisible());

    // keyClicks appends to the text, so the wrong password must be cleared before typing the right
    // one.
    page->PasswordEdit()->clear();
    QTest::keyClicks(page->PasswordEdit(), QStringLiteral("secret"));
    Click(page->LockSwitch(), QPoint(10, 10));
    EXPECT_FALSE(page->Locked());
    EXPECT_TRUE(page->LockSwitch()->on);
    EXPECT_TRUE(page->AddressEdit(0)->isVisible());
    EXPECT_TRUE(remote.Settings().PwdState);
}

TEST_F(NimbraWindow, LeavingTheSettingsPageLocksItWithTheTypedPassword)
{
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kSettings);
    CParamsCtrl* page = remote.SettingsPage();
    // Turning the lock on only sets PwdState; the page locks when it is left, using what was typed
    // by then.
    Click(page->LockSwitch(), QPoint(10, 10));
    EXPECT_TRUE(remote.Settings().PwdState);
    QTest::keyClicks(page->PasswordEdit(), QStringLiteral("gig"));
    remote.OnMenuChanged(CPopupMenu::kScenes);
    EXPECT_TRUE(page->Locked());
    EXPECT_EQ(remote.Settings().PwdValue, QStringLiteral("gig"));
    // Ending the window writes the settings file, which is then read back.
    m_remote.reset();
    EXPECT_TRUE(ReadSettingsFile().startsWith("PwdState=1\nPwdValue=gig\n")) << ReadSettingsFile().constData();
}

TEST_F(NimbraWindow, ALockWithoutAPasswordIsRefused)
{
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kSettings);
    CParamsCtrl* page = remote.SettingsPage();
    // The lock is turned on with no password typed.
    Click(page->LockSwitch(), QPoint(10, 10));
    remote.OnMenuChanged(CPopupMenu::kColor);
    EXPECT_FALSE(page->Locked());
    EXPECT_FALSE(remote.Settings().PwdState);
    EXPECT_FALSE(page->LockSwitch()->on);
}

TEST_F(NimbraWindow, SettingsSwitchesReachTheMenuAndTheStore)
{
    Nimbra& remote = Start();
    remote.OnMenuChanged(CPopupMenu::kSettings);
    CParamsCtrl* page = remote.SettingsPage();
    CSwitchIconCtrl* programs = page->MenuSwitch(1);
    // Only SwitchRect toggles the switch; a press on the icon beside it does nothing.
    Click(programs, QPoint(10, 10));   // on the picture: nothing
    EXPECT_TRUE(remote.Menu()->ButtonVisible(1));
    Click(programs, programs->SwitchRect().center());
    EXPECT_FALSE(remote.Menu()->ButtonVisible(1));
    EXPECT_FALSE(remote.Settings().MenuVisible[1]);
    Click(page->ParamSwitch(2), page->ParamSwitch(2)->SwitchRect().center());
    EXPECT_FALSE(remote.Settings().SceneParams[2]);
    page->AndroidButton()->click();
    page->IosButton()->click();
    // Each store button opens one link, and the fixture records them in m_urls.
    EXPECT_EQ(m_urls.size(), 2);
    m_remote.reset();
    // Programs (index 1) is now hidden and scene parameter 2 is off; the rest keep their default
    // of on.
    EXPECT_TRUE(ReadSettingsFile().contains("MenuVisible=1|0|1|1\nSceneParams=1|1|0\n"));
}

TEST_F(NimbraWindow, TheFrameDragsTheWindowAndTheScreenDoesNot)
{
    Nimbra& remote = Start();
    const QPoint start = remote.pos();
    // x = 20 is on the tablet's frame, outside ScreenArea.
    const QPoint frame(20, remote.height() / 2);
    Press(&remote, frame);
    Drag(&remote, frame + QPoint(30, 0));
    Release(&remote, frame + QPoint(30, 0));
    EXPECT_EQ(remote.pos(), start + QPoint(30, 0));

    const QPoint screen = remote.ScreenArea().center();
    Press(&remote, screen);
    Drag(&remote, screen + QPoint(30, 0));
    Release(&remote, screen + QPoint(30, 0));
    // A drag that starts inside ScreenArea leaves the window where the frame drag put it.
    EXPECT_EQ(remote.pos(), start + QPoint(30, 0));
}

TEST_F(NimbraWindow, ABindThatFailsWarnsOnceOutsideTheCall)
{
    // holder binds the port on every interface without address sharing, so the remote's own bind
    // should fail.
    LoopbackPeer holder(0, "0.0.0.0");
    Seams().serverLocalPort = holder.Port();   // taken, without address sharing
    Nimbra& remote = Start();
    if (remote.IsBound())
        GTEST_SKIP() << "the system let the port be shared";
    EXPECT_TRUE(m_warnings.isEmpty());
    // The failure is shown once on screen and never reaches m_warnings.
    EXPECT_EQ(ShownWarnings(), QStringList({"Error: Cannot connect to the Network Interface"}));
    remote.OnSceneStateChanged(1, true);   // unbound: dropped
    remote.OnTimer();
    // AllSentArrived waits for any datagram still in flight, so an empty Received() means nothing
    // was sent.
    ASSERT_TRUE(AllSentArrived({&m_peer}));
    EXPECT_TRUE(m_peer.Received().empty());
}

} // namespace
