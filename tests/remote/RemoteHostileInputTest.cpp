// The remote against what a hostile peer or a damaged file may bring: a full
// state of more entries than a list can show, and a settings file it cannot
// read whole.
#include "LinkTestUtil.h"
#include "Nimbra.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SettingsFile.h"
#include "UdpFlood.h"

#include <QFile>
#include <QFileInfo>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace remotetest;
using nimbra::CSceneList;
using nimbra::Nimbra;

namespace {

// A full state of count scenes named "S<n>", as the server writes it.
QByteArray ManyScenes(int count)
{
    QByteArray list;
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + QByteArray("{\"n\":\"S") + QByteArray::number(i) + "\",\"id\":"
                + QByteArray::number(i) + ",\"l\":0,\"s\":false}";
    return "{\"typ\":7,\"content\":{\"scn\":{\"typ\":8,\"content\":[" + list
           + "]},\"prg\":{\"typ\":9,\"content\":[]}}}";
}

class RemoteHostileInput : public LinkFixture
{
};

// A list holds what a touch screen can scroll through; the rest is cut and
// the list says so below its last cell. Every entry shares one icon.
TEST_F(RemoteHostileInput, AFullStateOfMoreEntriesThanAListHoldsIsCutAndSaysSo)
{
    UseOwnPorts(FreeLoopbackPort());
    Nimbra& remote = Start();
    const QByteArray text = ManyScenes(3 * CSceneList::kMaxEntries);
    for (int at = 0; at < text.size(); at += 1000)
        remote.HandlePacket(text.mid(at, 1000) + RemoteChunkMarker, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(remote.FullStateReceived());
    const CSceneList& scenes = *remote.ScenesPage()->List();
    ASSERT_EQ(scenes.Count(), CSceneList::kMaxEntries);
    EXPECT_EQ(scenes.Entry(CSceneList::kMaxEntries - 1).name, QStringLiteral("S%1").arg(CSceneList::kMaxEntries));
    EXPECT_EQ(scenes.CutText(), QStringLiteral("Only the first %1 scenes are listed").arg(CSceneList::kMaxEntries));
    EXPECT_EQ(scenes.minimumHeight(), (CSceneList::kMaxEntries / 2) * 53 - 1 + 53) << "a row for the note";
    EXPECT_EQ(scenes.Entry(0).icon.constBits(), scenes.Entry(CSceneList::kMaxEntries - 1).icon.constBits())
        << "one decoded icon for every entry";

    remote.HandlePacket(ManyScenes(3), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(scenes.Count(), 3);
    EXPECT_TRUE(scenes.CutText().isEmpty());
}

// A settings file over the size bound is kept beside before the window may
// replace it at its end, and the window says so once.
TEST_F(RemoteHostileInput, ASettingsFileTooLargeIsKeptAndTheUserToldOnce)
{
    QByteArray big = "PwdValue=p\nScenes=1;Mine;;-1\n";
    big.append(QByteArray(int(kMaxSettingsFileBytes), '#'));
    WriteSettings(big);
    UseOwnPorts(FreeLoopbackPort());
    Start();
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings[0].startsWith("Nimbra.ini: The settings file could not be read whole; it is kept as "));
    const QString backup = m_folder.filePath(QStringLiteral("Nimbra.ini.bak"));
    m_remote.reset();   // the window ends and saves
    QFile kept(backup);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), big);
    EXPECT_LT(QFileInfo(m_folder.filePath(QStringLiteral("Nimbra.ini"))).size(), 1000);

    m_warnings.clear();
    Start();
    EXPECT_TRUE(m_warnings.isEmpty()) << "the saved file reads whole: nothing more to tell";
    EXPECT_EQ(m_remote->Settings().Scenes().size(), 1);
}

} // namespace

// A sender that never pauses cannot freeze the window: the remote reads a
// batch a turn and gives the event loop back in between.
TEST_F(RemoteHostileInput, AFloodIsReadABatchATurn)
{
    UseOwnPorts(FreeLoopbackPort());
    Nimbra& remote = Start();
    QUdpSocket* socket = LinkSocket();
    ASSERT_NE(socket, nullptr);
    const int queued = 3 * 64 + 1;
    flood::QueueNumbered(remote.LocalPort(), queued, ' ');
    EXPECT_TRUE(flood::TickRanBetweenBatches(*socket, queued));
}
