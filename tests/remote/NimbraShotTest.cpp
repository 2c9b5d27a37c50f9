// Pictures of the remote's window with each page, the side menu open and the
// link lost, for a person to look at. Runs only when NIMBRA_SHOTS names a
// folder to write into (run it on a virtual display); otherwise skipped.
#include "ChannelsGrid.h"
#include "ParamsCtrl.h"

#include <QLineEdit>
#include "LinkTestUtil.h"
#include "PopupMenu.h"
#include "RemoteProtocol.h"
#include "RemoteTestUtil.h"

#include <QDir>

using namespace nimbra;

namespace {

class NimbraShot : public remotetest::LinkFixture
{
};

TEST_F(NimbraShot, WritesThePictures)
{
    if (qEnvironmentVariableIsEmpty("NIMBRA_SHOTS"))
        GTEST_SKIP() << "NIMBRA_SHOTS names no folder";
    const QDir shots(qEnvironmentVariable("NIMBRA_SHOTS"));
    remotetest::LoopbackPeer peer;
    UseOwnPorts(peer.Port());
    Nimbra& remote = Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&remote));
    auto save = [&](const char* name) {
        QApplication::processEvents();
        QTest::qWait(50);
        EXPECT_TRUE(remote.grab().save(shots.filePath(QLatin1String(name))));
    };
    save("window-start.png");

    QByteArray state("{\"typ\":7,\"content\":{\"scn\":{\"content\":[");
    // Numbers of three digits fit their box as well as one.
    const char* const scenes[] = {"Opening", "Verse", "Chorus", "Bridge", "Lumi\xc3\xa8re", "Finale"};
    const int ids[] = {1, 2, 99, 100, 137, 255};
    for (int i = 0; i < 6; ++i)
        state += QByteArray(i ? "," : "") + "{\"n\":\"" + scenes[i] + "\",\"id\":" + QByteArray::number(ids[i]) +
                 ",\"l\":0,\"s\":" + (i == 2 ? "true" : "false") + "}";
    state += "]},\"prg\":{\"content\":[{\"n\":\"Chase\",\"id\":1,\"l\":0,\"s\":true},"
             "{\"n\":\"Rainbow\",\"id\":2,\"l\":0,\"s\":false}]},"
             // The main program's colour when none was ever set: off, levels 0.
             "\"clr\":{\"content\":{\"rgbw\":false,\"s\":false,\"color\":{\"r\":0,\"g\":0,\"b\":0,\"w\":0}}},"
             "\"cmd\":{\"content\":{\"dim\":80,\"speed\":40}}}}";
    remote.HandlePacket(state, QStringLiteral("127.0.0.1"));
    save("window-scenes.png");
    remote.OnMenuChanged(CPopupMenu::kPrograms);
    save("window-programs.png");
    remote.OnMenuChanged(CPopupMenu::kColor);
    save("window-colour-never-set.png");
    remote.HandlePacket("{\"typ\":10,\"content\":{\"rgbw\":false,\"s\":true,"
                        "\"color\":{\"r\":255,\"g\":120,\"b\":20,\"w\":0}}}",
                        QStringLiteral("127.0.0.1"));
    save("window-colour.png");
    remote.OnMenuChanged(CPopupMenu::kChannels);
    for (int c = 0; c < 12; ++c)
        remote.ChannelsPage()->SetChannel(c, 0, c * 23, c % 3 != 2);
    save("window-channels.png");
    remotetest::Click(remote.ChannelsPage(), remote.ChannelsPage()->Cell(4).center());
    save("window-channel-popup.png");
    remote.OnMenuChanged(CPopupMenu::kSettings);
    remote.Menu()->selected = CPopupMenu::kSettings;
    remote.ShowPopupMenu();
    save("window-settings-menu.png");
    remote.ShowPopupTab();
    remote.Settings().PwdState = true;
    QTest::keyClicks(remote.SettingsPage()->PasswordEdit(), QStringLiteral("gig"));
    remote.OnMenuChanged(CPopupMenu::kScenes);
    remote.OnMenuChanged(CPopupMenu::kSettings);
    save("window-settings-locked.png");
    m_now += 5100;
    for (int tick = 0; tick < 3; ++tick)   // keep-alive, the waiting register, then the loss
        remote.OnTimer();
    ASSERT_TRUE(remote.IsLinkLost());
    save("window-link-lost.png");
}

} // namespace
