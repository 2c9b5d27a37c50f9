// Nimbra Remote with memory running out under it, connected to a peer on
// loopback that lists a show: the scene list still scrolls, every refused
// press or key is told in the user's language, leaving always gets through,
// and a full state that finds no memory leaves the lists as they were while
// the link goes on answering. The room is the test's budget, the reserve
// taken as main takes it.
#include "FailingAllocations.h"
#include "LinkTestUtil.h"
#include "MemoryRoom.h"
#include "Nimbra.h"
#include "PopupMenu.h"
#include "PopupTab.h"
#include "RemoteContent.h"
#include "RemoteProtocol.h"
#include "RemoteRoom.h"
#include "RemoteTestUtil.h"
#include "RoomBudget.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "TestWaits.h"
#include "TextList.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <new>

using namespace nimbra;
using namespace remotetest;

namespace {

constexpr int kEnglish = 0;
constexpr int kGerman = 2;

// What the boxes say, as the user reads them.
struct BoxWords
{
    int language;
    QString low;
    QString click;
    QString key;
};
const BoxWords kEnglishWords{kEnglish, QStringLiteral("Nimbra Remote: Memory is running low: close the programs you do not need."),
                          QStringLiteral("Nimbra Remote: Not enough memory to answer this click: nothing was done. "
                                         "Close the programs you do not need."),
                          QStringLiteral("Nimbra Remote: Not enough memory to answer this key: nothing was done. "
                                         "Close the programs you do not need.")};
const BoxWords kGermanWords{kGerman,
                         QStringLiteral("Nimbra Remote: Der Speicher wird knapp: Schließen Sie Programme, die Sie "
                                        "nicht benötigen."),
                         QStringLiteral("Nimbra Remote: Nicht genügend Speicher, um auf diesen Klick zu reagieren: Es "
                                        "wurde nichts ausgeführt. Schließen Sie Programme, die Sie nicht benötigen."),
                         QStringLiteral("Nimbra Remote: Nicht genügend Speicher, um auf diese Taste zu reagieren: Es "
                                        "wurde nichts ausgeführt. Schließen Sie Programme, die Sie nicht benötigen.")};
const QString kGermanStateRefused = QStringLiteral(
    "Nimbra Remote: Nicht genügend Speicher, um die Szenen und Programme von 127.0.0.1 zu lesen: Die Listen sind "
    "unverändert. Schließen Sie Programme, die Sie nicht benötigen, und aktualisieren Sie dann.");
const QString kGermanLow = QStringLiteral("Der Speicher wird knapp: Schließen Sie Programme, die Sie nicht benötigen.");

QStringList Numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The datagrams of a full state listing these scenes and programs, as the
// server cuts them.
QList<QByteArray> FullState(const QStringList& scenes, const QStringList& programs = {})
{
    RemoteFullState state;
    for (int i = 0; i < scenes.size(); ++i)
        state.scenes.push_back(RemoteItemState{scenes[i], i + 1, 0, false});
    for (int i = 0; i < programs.size(); ++i)
        state.programs.push_back(RemoteItemState{programs[i], i + 1, 0, false});
    return WriteFullState(state);
}

QStringList Names(const CSceneList& list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Entry(i).name;
    return names;
}

QByteArray SceneReport(int id, bool on)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("id", id));
    content.append(JSONNode("s", on));
    return WriteRemoteMessage(RemoteMsgScene, content);
}

class NimbraMemoryShort : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        ASSERT_TRUE(m_peer.Bound());
        UseOwnPorts(m_peer.Port());
    }
    void TearDown() override
    {
        FailingAllocations::Stop();
        LinkFixture::TearDown();
        // TakeReserve's retry, for the test's budget only.
        std::set_new_handler(nullptr);
        SetLanguage(kEnglish);
    }

    // A remote registered with the peer, showing its scenes page.
    Nimbra& Connected(const QStringList& scenes, const QStringList& programs = {})
    {
        Nimbra& remote = Start();
        remote.OnTimer();
        EXPECT_TRUE(m_peer.WaitFor(RemoteMsgRegister));
        Send(FullState(scenes, programs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
        Click(remote.Tab(), QPoint(5, 20));
        Click(remote.Menu(), remote.Menu()->ButtonRect(CPopupMenu::kScenes).center());
        EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ScenesPage()));
        QApplication::processEvents();
        m_peer.Received().clear();
        return remote;
    }
    void Send(const QList<QByteArray>& datagrams)
    {
        for (const QByteArray& datagram : datagrams)
            m_peer.Send(datagram, ClientPort());
    }
    // Room for the reserve and the word's room, and none beside them.
    static std::unique_ptr<CRoomBudget> NoRoomLeft()
    {
        auto budget = std::make_unique<CRoomBudget>(ReserveBytes() + MemoryRoom::kBoxRoom);
        EXPECT_TRUE(TakeReserve());
        EXPECT_EQ(budget->Room(), 0u);
        return budget;
    }
    bool WaitForWarnings(int count)
    {
        return QTest::qWaitFor([&] { return m_warnings.size() >= count; }, kEventWaitMs);
    }

    LoopbackPeer m_peer;
};

} // namespace

// With no room left, a turn of the wheel over the scene list still scrolls
// it and says nothing; the first press is refused with the word that memory
// is low, and the next one lights its scene on the reserve's room. Once that
// room is gone too, each press and each key is refused and told, in the
// user's language, and nothing of it reaches the cell or the peer; the window
// stays. With memory back a press works again and the reserve is held.
TEST_F(NimbraMemoryShort, WithNoRoomTheListScrollsAndEachRefusedInputIsToldThenAPressWorksWithRoomBack)
{
    for (const BoxWords& words : {kEnglishWords, kGermanWords}) {
        SCOPED_TRACE(words.language);
        SetLanguage(words.language);
        m_warnings.clear();
        Nimbra& remote = Connected(Numbered(QStringLiteral("Scene "), 120));
        CSceneList* list = remote.ScenesPage()->List();
        QScrollBar* bar = remote.ScenesPage()->findChild<QScrollArea*>()->verticalScrollBar();
        ASSERT_EQ(bar->value(), 0);
        const std::unique_ptr<CRoomBudget> budget = NoRoomLeft();

        // Where the list leaves a wheel it does not take: a sent wheel event
        // goes to no other widget.
        QWidget* viewport = list->parentWidget();
        const QPoint over(viewport->width() / 2, 100);
        QWheelEvent wheel(over, viewport->mapToGlobal(over), QPoint(), QPoint(0, -3 * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();

        // The first cell shown after the turn.
        int shown = 0;
        while (list->Entry(shown).cell.top() < bar->value())
            ++shown;
        const QPoint cell = list->Entry(shown).cell.center();
        // The tick's scene command, the only one since the last: a refused
        // press that went out at a tick before it would have come first.
        const auto sentOnce = [&](bool on) {
            remote.OnTimer();
            ASSERT_TRUE(m_peer.WaitFor(RemoteMsgScene, kEventWaitMs));
            EXPECT_EQ(m_peer.Count(RemoteMsgScene), 1);
            EXPECT_EQ(m_peer.Last(RemoteMsgScene)->content.find("id")->toInt(), shown + 1);
            EXPECT_EQ(m_peer.Last(RemoteMsgScene)->content.find("s")->toBool(), on);
            m_peer.Received().clear();
        };

        Click(list, cell);
        ASSERT_TRUE(WaitForWarnings(1));
        EXPECT_EQ(m_warnings, QStringList{words.low});
        EXPECT_FALSE(list->Entry(shown).on);
        remote.OnTimer();
        Click(list, cell);
        EXPECT_TRUE(list->Entry(shown).on) << "the reserve's room holds a press";
        sentOnce(true);

        budget->SetRoom(0);   // what the reserve gave back, other programs took
        Click(list, cell);
        ASSERT_TRUE(WaitForWarnings(2));
        QTest::keyClick(list, Qt::Key_Space);
        ASSERT_TRUE(WaitForWarnings(3));
        Click(list, cell);
        ASSERT_TRUE(WaitForWarnings(4));
        EXPECT_EQ(m_warnings, (QStringList{words.low, words.click, words.key, words.click}));
        EXPECT_TRUE(list->Entry(shown).on);
        EXPECT_TRUE(remote.isVisible());
        remote.OnTimer();

        budget->SetRoom(200 * MemoryRoom::kMB);
        Click(list, cell);
        EXPECT_FALSE(list->Entry(shown).on);
        sentOnce(false);
        EXPECT_TRUE(MemoryRoom::IsReserveHeld());
        QApplication::processEvents();
        EXPECT_EQ(m_warnings.size(), 4) << m_warnings.join('\n').toStdString();
        m_remote.reset();
    }
}

// Escape and a press on the close mark leave with no room at all: the
// goodbye goes out, the window closes, and nothing is refused or said.
TEST_F(NimbraMemoryShort, LeavingGetsThroughWithNoRoom)
{
    struct Case
    {
        const char* what;
        std::function<void(Nimbra&)> leave;
    };
    const Case cases[] = {
        {"Escape", [](Nimbra& remote) { QTest::keyClick(&remote, Qt::Key_Escape); }},
        {"the close mark", [](Nimbra& remote) { Click(&remote, remote.CloseArea().center()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nimbra& remote = Connected({QStringLiteral("Intro")});
        const std::unique_ptr<CRoomBudget> budget = NoRoomLeft();
        c.leave(remote);
        EXPECT_FALSE(remote.isVisible());
        EXPECT_TRUE(m_peer.WaitFor(RemoteMsgBye));
        QApplication::processEvents();
        EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
        EXPECT_TRUE(MemoryRoom::IsReserveHeld());
        m_remote.reset();
        m_peer.Received().clear();
    }
}

// A full state that finds no memory, refused before anything of it is read
// or at any entry of its lists, leaves both lists as they were; the user
// hears of it once, in German, however often the peer sends it, while
// reports and keep-alives go on, and again each time the user refreshes;
// once memory allows, the next one is shown.
TEST_F(NimbraMemoryShort, AFullStateShortOfMemoryLeavesTheListsAndIsToldOnceThenTheNextIsShown)
{
    SetLanguage(kGerman);
    const QStringList scenes{QStringLiteral("Intro"), QStringLiteral("Finale")};
    const QStringList programs{QStringLiteral("Loop")};
    const QStringList newScenes = Numbered(QStringLiteral("Neu "), 3);
    const QStringList newPrograms = Numbered(QStringLiteral("Lauf "), 2);
    struct Case
    {
        const char* what;
        long growthPoint;   // -1: the room is short, not one entry
        QString told;
    };
    const Case cases[] = {
        {"no room", -1, kGermanStateRefused + QStringLiteral("\n\n") + kGermanLow},
        {"the second scene", 1, kGermanStateRefused},
        {"the last program", newScenes.size() + newPrograms.size() - 1, kGermanStateRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_warnings.clear();
        Nimbra& remote = Connected(scenes, programs);
        const CSceneList& sceneList = *remote.ScenesPage()->List();
        const CSceneList& programList = *remote.ProgramsPage()->List();
        std::unique_ptr<CRoomBudget> budget;
        const auto shortOfMemory = [&] {
            if (c.growthPoint < 0)
                budget = NoRoomLeft();
            else
                FailingAllocations::FailAtGrowthPoint(c.growthPoint);
        };
        // A scene report sent after a state is read after it, in order.
        const auto sendRefused = [&](int reportedScene) {
            Send(FullState(newScenes, newPrograms));
            m_peer.Send(SceneReport(reportedScene, true), ClientPort());
            EXPECT_TRUE(QTest::qWaitFor([&] { return sceneList.Entry(reportedScene - 1).on; }, kEventWaitMs));
            QApplication::processEvents();
            EXPECT_TRUE(c.growthPoint < 0 || FailingAllocations::Happened());
        };

        shortOfMemory();
        sendRefused(2);
        EXPECT_EQ(Names(sceneList), scenes);
        EXPECT_EQ(Names(programList), programs);
        EXPECT_EQ(m_warnings, QStringList{c.told});

        // The link answers: the keep-alive goes out, and a state sent again
        // while memory is short is refused untold.
        m_now += Nimbra::kKeepAliveMs + 1;
        remote.OnTimer();
        EXPECT_TRUE(m_peer.WaitFor(RemoteMsgKeepAlive, kEventWaitMs));
        if (c.growthPoint >= 0)
            shortOfMemory();   // a failing growth point fails once
        sendRefused(1);
        EXPECT_EQ(Names(sceneList), scenes);
        EXPECT_EQ(m_warnings.size(), 1) << m_warnings.join('\n').toStdString();

        // The user asks again with the side menu's Refresh: the state that
        // answers is refused again, and told again.
        Click(remote.Tab(), QPoint(5, 20));
        Click(remote.Menu(), remote.Menu()->ButtonRect(CPopupMenu::kRefresh).center());
        remote.OnTimer();
        EXPECT_TRUE(m_peer.WaitFor(RemoteMsgRegister));
        if (c.growthPoint >= 0)
            shortOfMemory();
        Send(FullState(newScenes, newPrograms));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_warnings.size() == 2; }, kEventWaitMs));
        EXPECT_EQ(m_warnings.value(1), kGermanStateRefused);
        EXPECT_EQ(Names(sceneList), scenes);

        if (budget)
            budget->SetRoom(200 * MemoryRoom::kMB);
        FailingAllocations::Stop();
        Send(FullState(newScenes, newPrograms));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Names(sceneList) == newScenes; }, kEventWaitMs));
        EXPECT_EQ(Names(programList), newPrograms);
        EXPECT_EQ(m_warnings.size(), 2);
        m_remote.reset();
    }
}
