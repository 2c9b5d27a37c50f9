// Memory running out under the user, met in the real main window with the
// show in German: a save, a paste or a remote's request that finds no memory
// is refused with a box in the user's language; the show, its windows, what
// it sends out and the file on disk stay as they were, and a later save
// keeps every change. The shortage is one allocation made to fail.
#include "OutputTestSupport.h"

#include "FailingAllocations.h"
#include "FileBytes.h"
#include "MemoryGrowth.h"
#include "RemotePieces.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "SpServer.h"
#include "Step.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TableTexts.h"
#include "TextList.h"
#include "UserGestures.h"

#include <QTest>
#include <QToolBar>

using namespace output_test;

namespace {

constexpr int kGerman = 2;
constexpr int kTextSave = 7;
constexpr int kTextAdd = 38;
constexpr int kTextPaste = 54;

// Notes every box as "title | text".
class BoxDialogs : public QuietDialogs
{
public:
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        boxes << title + QStringLiteral(" | ") + text;
        QuietDialogs::Warning(parent, title, text);
    }
    QStringList boxes;
};

// A network remote on loopback.
class Remote
{
public:
    Remote() { m_bound = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    bool IsBound() const { return m_bound; }
    quint16 Port() const { return m_socket.localPort(); }

    // Registers, then sends a keep-alive, whose echo comes after whatever
    // the server sent for the registration: the datagrams until the echo.
    QList<QByteArray> Register(quint16 serverPort)
    {
        const QHostAddress server(QStringLiteral("127.0.0.1"));
        m_socket.writeDatagram(R"({"typ":6})", server, serverPort);
        m_socket.writeDatagram(kKeepAlive, server, serverPort);
        QList<QByteArray> received;
        const bool echoed = QTest::qWaitFor(
            [&] {
                while (m_socket.hasPendingDatagrams()) {
                    QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
                    m_socket.readDatagram(datagram.data(), datagram.size());
                    if (datagram == kKeepAlive)
                        return true;
                    received << datagram;
                }
                return false;
            },
            kEventWaitMs);
        EXPECT_TRUE(echoed) << "the server no longer answers";
        return received;
    }

private:
    static constexpr char kKeepAlive[] = R"({"typ":1})";
    QUdpSocket m_socket;
    bool m_bound = false;
};

class MemoryShortTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_boxes = std::make_shared<BoxDialogs>();
        m_dialogs = m_boxes;
        m_environment.m_dialogs = m_boxes;
        SetLanguage(kGerman);
        ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces));
    }
    void TearDown() override
    {
        FailingAllocations::Stop();
        WindowTest::TearDown();
        SetLanguage(0);
    }

    // The show started as the program starts it, its settings in German.
    void StartShow(const std::function<void(AppSettings&)>& edit = nullptr)
    {
        AppSettings settings(m_dir.path());
        if (edit)
            edit(settings);
        ASSERT_TRUE(settings.Write());
        Start(Path("show.dv2"));
        ASSERT_EQ(m_window->Project().m_scenes.size(), 1);
        // Shown and active, so its keys reach the menus.
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }

    CScenesWnd* Scenes() const { return m_window->findChild<CScenesWnd*>(); }
    CStepsWnd* SceneSteps() const
    {
        for (CStepsWnd* steps : m_window->findChildren<CStepsWnd*>())
            if (!steps->IsProgram())
                return steps;
        return nullptr;
    }
    static void ClickRow(QTableWidget* table, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                          table->visualRect(table->model()->index(row, 0)).center());
    }
    // The first universe as the outputs send it after a tick.
    UniverseBuffer Output()
    {
        m_window->RunTick(Orvane::kTickMs);
        return m_window->Project().m_outputLevels[0];
    }
    QStringList Temporaries() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    }
    // The scenes and their step times of the show a new window opens.
    QStringList Reopened()
    {
        delete m_window.data();
        Start(Path("show.dv2"));
        QStringList shown;
        for (const CScene* scene : m_window->Project().m_scenes) {
            QString text = scene->m_name + QLatin1Char(':');
            for (const CStep* step : scene->m_steps)
                text += QStringLiteral(" %1/%2").arg(step->m_fade).arg(step->m_hold);
            shown << text;
        }
        return shown;
    }

    std::shared_ptr<BoxDialogs> m_boxes;
};

} // namespace

// Ctrl+S short of memory in the middle of the file's tree: the box in German,
// the file and the show untouched, no temporary; the next Ctrl+S saves the
// unsaved scene too.
TEST_F(MemoryShortTest, ASaveShortOfMemoryKeepsShowAndFileAndTheNextSaveKeepsEveryChange)
{
    StartShow();
    PressTool(Scenes()->ToolBar(), GetText(kTextAdd));   // an unsaved change
    ClickRow(Scenes()->Table(), 0);
    ClickRow(SceneSteps()->Table(), 1);   // the dimmer at full
    const QByteArray old = FileBytes(Path("show.dv2"));
    const QStringList scenes = TableRows(Scenes()->Table());
    const QStringList steps = TableRows(SceneSteps()->Table());
    const QString title = m_window->windowTitle();
    const UniverseBuffer output = Output();
    ASSERT_EQ(output[0], 255);
    ASSERT_TRUE(m_window->IsModified());

    FailingAllocations::FailAtGrowthPoint(12);
    QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(FailingAllocations::Happened());
    FailingAllocations::Stop();
    ASSERT_TRUE(GetText(kTextNoMemoryToSave).startsWith(QStringLiteral("Nicht genügend Speicher")));
    EXPECT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Quillon 512 | ") + GetText(kTextNoMemoryToSave)});
    EXPECT_EQ(FileBytes(Path("show.dv2")), old);
    EXPECT_EQ(Temporaries(), QStringList());
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_EQ(m_window->windowTitle(), title);
    EXPECT_EQ(TableRows(Scenes()->Table()), scenes);
    EXPECT_EQ(TableRows(SceneSteps()->Table()), steps);
    EXPECT_EQ(Output(), output);

    QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_boxes->boxes.size(), 1) << m_boxes->boxes.join('\n').toStdString();
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(Reopened(), (QStringList{QStringLiteral("Fade: 0/40 1000/1000"), GetText(27) + QStringLiteral(" 2:")}));
}

// Ctrl+V of two copied steps short of memory for the second copy: no step,
// no row, no level on the outputs changes, the show is not modified, and
// the box says so under "Paste" in German; with memory the paste goes in and
// a save keeps it, without any half-made step.
TEST_F(MemoryShortTest, APasteShortOfMemoryAddsNothingAndALaterPasteIsSaved)
{
    StartShow();
    CStepsWnd* steps = SceneSteps();
    ClickRow(Scenes()->Table(), 0);
    ClickRow(steps->Table(), 0);
    ClickRow(steps->Table(), 1, Qt::ControlModifier);
    QTest::keyClick(m_window.data(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_window->Project().m_stepClipboard.size(), 2);
    ClickRow(steps->Table(), 1);
    const QStringList rows = TableRows(steps->Table());
    const UniverseBuffer output = Output();
    ASSERT_EQ(output[0], 255);

    FailingAllocations::FailAtGrowthPoint(1);
    QTest::keyClick(m_window.data(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(FailingAllocations::Happened());
    FailingAllocations::Stop();
    EXPECT_EQ(m_boxes->boxes, QStringList{GetText(kTextPaste) + QStringLiteral(" | ") + GetText(kTextNoMemory)});
    EXPECT_EQ(m_window->Project().m_scenes[0]->m_steps.size(), 2);
    EXPECT_EQ(TableRows(steps->Table()), rows);
    EXPECT_EQ(steps->Table()->currentRow(), 1);
    EXPECT_EQ(Output(), output);
    EXPECT_FALSE(m_window->IsModified());

    QTest::keyClick(m_window.data(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_window->Project().m_scenes[0]->m_steps.size(), 4);
    EXPECT_TRUE(m_window->IsModified());
    QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_boxes->boxes.size(), 1);
    EXPECT_EQ(Reopened(), QStringList{QStringLiteral("Fade: 0/40 1000/1000 0/40 1000/1000")});
}

// A remote that registers while memory is short gets nothing, not half a
// state, and the server goes on answering; the user hears of it once however
// often the remote asks, and once memory is back the remote gets the state.
TEST_F(MemoryShortTest, ARemoteAskingShortOfMemoryGetsNothingAndTheUserIsToldOnce)
{
    Remote remote;
    ASSERT_TRUE(remote.IsBound());
    m_environment.m_remoteServerPort = 0;
    m_environment.m_remoteClientPort = remote.Port();
    StartShow([](AppSettings& settings) { settings.m_remoteStartMode = 1; });
    ASSERT_TRUE(m_window->IsRemoteServerRunning());
    const quint16 port = m_window->RemoteServer()->BoundPort();

    for (int ask = 0; ask < 2; ++ask) {
        FailingAllocations::FailAtGrowthPoint(0);
        EXPECT_EQ(remote.Register(port), QList<QByteArray>()) << ask;
        EXPECT_TRUE(FailingAllocations::Happened());
        FailingAllocations::Stop();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Quillon 512 | ") + GetText(kTextNoMemory)});

    const QList<QByteArray> state = remote.Register(port);
    ASSERT_FALSE(state.isEmpty());
    QByteArray text;
    for (const QByteArray& piece : state) {
        EXPECT_TRUE(piece.endsWith(RemoteChunkMarker));
        text += piece.chopped(kRemoteChunkMarkerSize);
    }
    EXPECT_TRUE(text.contains("\"Fade\"")) << text.toStdString();
    EXPECT_EQ(m_boxes->boxes.size(), 1);
}
