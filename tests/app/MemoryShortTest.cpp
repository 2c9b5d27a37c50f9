// Memory running out under the user, met in the real main window with the
// show in German: a save, a paste or a remote's request that finds no memory
// is refused with a box in the user's language; the show, its windows, what
// it sends out and the file on disk stay as they were, and a later save
// keeps every change. The shortage is one allocation made to fail.
#include "OutputTestSupport.h"

#include "AddFixturesDlg.h"
#include "FailingAllocations.h"
#include "FileBytes.h"
#include "FixturesWnd.h"
#include "InputRoom.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "LiveWnd.h"
#include "ProgramStart.h"
#include "QtTexts.h"
#include "RemotePieces.h"
#include "ScenesTableWnd.h"
#include "ScenesWnd.h"
#include "ServerEcho.h"
#include "SpServer.h"
#include "Step.h"
#include "StepsTableWnd.h"
#include "StepsWnd.h"
#include "TableTexts.h"
#include "TextList.h"
#include "RoomBudget.h"
#include "StartRoom.h"
#include "Universe.h"
#include "UserGestures.h"
#include "WindowRoom.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <new>

using namespace output_test;

namespace {

constexpr int kGerman = 2;
constexpr int kTextSave = 7;
constexpr int kTextAdd = 38;
constexpr int kTextPaste = 54;
constexpr int kTextPrintPreview = 267;
constexpr int kTextFile = 19;
constexpr int kTextOpen = 6;
constexpr int kTextSaveAs = 8;
constexpr int kTextLive = 138;
constexpr int kTextOptions = 145;
constexpr int kTextTools = 157;
constexpr int kTextStandAlone = 189;

// The box that names a refused action, in German, and the word that memory
// is low, which the first refusal of a shortage carries.
const QString kRefusedPrefix = QStringLiteral("Nicht genügend Speicher für „");
const QString kLow = QStringLiteral("Der Speicher wird knapp: Speichern Sie das Projekt jetzt.");
QString Refused(const QString& action, bool low)
{
    return action + QStringLiteral(" | ") + kRefusedPrefix + action
           + QStringLiteral("“. Das Projekt ist unverändert: Geben Sie Speicher frei und versuchen Sie es erneut.")
           + (low ? QStringLiteral("\n\n") + kLow : QString());
}

// Notes every box as "title | text" and the class of every dialog run, the
// file dialogs among them.
class BoxDialogs : public WithRealFileDialogs<QuietDialogs>
{
public:
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        boxes << title + QStringLiteral(" | ") + text;
        QuietDialogs::Warning(parent, title, text);
    }
    int Exec(QDialog* dialog) override
    {
        dialogs << dialog->metaObject()->className();
        return QDialog::Rejected;
    }
    SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) override
    {
        boxes << QStringLiteral("(asked to save)");
        return QuietDialogs::AskSave(parent, title, text);
    }
    QStringList boxes;
    QStringList dialogs;
};

// A network remote on loopback.
class Remote
{
public:
    Remote() { m_bound = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    bool IsBound() const { return m_bound; }
    quint16 Port() const { return m_socket.localPort(); }

    // Registers: what the server sent for it.
    QList<QByteArray> Register(quint16 serverPort)
    {
        const QHostAddress server(QStringLiteral("127.0.0.1"));
        m_socket.writeDatagram(R"({"typ":6})", server, serverPort);
        const serverecho::Heard heard = serverecho::UntilEcho(m_socket, server, serverPort);
        EXPECT_TRUE(heard.echoed) << "the server no longer answers";
        return heard.datagrams;
    }

private:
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
        // TakeReserve's retry, for the test's budget only.
        std::set_new_handler(nullptr);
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
    QByteArray m_before;   // the show's file before a save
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
    ASSERT_EQ(GetText(kTextPaste), QStringLiteral("Einfügen"));
    EXPECT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Einfügen | Nicht genügend Speicher für „Einfügen“. Das "
                                                         "Projekt ist unverändert: Geben Sie Speicher frei und "
                                                         "versuchen Sie es erneut.")});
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
    EXPECT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Fernbedienung | Nicht genügend Speicher, um der "
                                                         "Fernbedienung unter 127.0.0.1 zu antworten: Sie wurde "
                                                         "abgewiesen. Das Projekt ist unverändert: Geben Sie Speicher "
                                                         "frei; die Fernbedienung erhält eine Antwort, wenn sie "
                                                         "erneut anfragt.")});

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

// The windows larger than what a click may open, with room for the click
// but not for the window: each is refused before anything of it is made, the
// box naming it in German and saying, as the first refusal of the shortage,
// that memory is low; with room back each opens its window, the reserve held
// again.
TEST_F(MemoryShortTest, LargeWindowsShortOfRoomAreRefusedBeforeTheirWindowsThenWork)
{
    StartShow([](AppSettings& settings) { settings.m_universeCount = kMaxUniverses; });
    auto* plan = m_window->findChild<CFixturesWnd*>();
    ASSERT_NE(plan, nullptr);
    const auto ran = [this](const QString& dialog) {
        return [this, dialog] { return m_boxes->dialogs == QStringList{dialog}; };
    };
    const auto tool = [this](int menu, int entry) {
        return [this, menu, entry] { Choose(GetText(menu), GetText(entry)); };
    };
    struct Case
    {
        const char* what;
        QString named;
        size_t room;   // what the window asks
        std::function<void()> act;
        std::function<bool()> opened;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Ctrl+P", QStringLiteral("Drucken"), WindowRoom::Print(0),
         [this] { QTest::keyClick(m_window.data(), Qt::Key_P, Qt::ControlModifier); }, ran(QStringLiteral("QPrintDialog")),
         nullptr},
        {"File > Print Preview", QStringLiteral("Druckvorschau"), WindowRoom::Preview(0),
         tool(kTextFile, kTextPrintPreview), ran(QStringLiteral("QPrintPreviewDialog")), nullptr},
        {"Tools > Live Board", GetText(kTextLive), WindowRoom::LiveBoard(), tool(kTextTools, kTextLive),
         [this] { return m_window->IsLiveOpen() && m_window->LiveBoard()->isVisible(); },
         [this] { QTest::mouseClick(m_window->LiveBoard()->ExitButton(), Qt::LeftButton); }},
        {"Tools > Options", GetText(kTextOptions), WindowRoom::Options(), tool(kTextTools, kTextOptions),
         ran(QStringLiteral("COptionsDlg")), nullptr},
        {"Tools > the stand-alone page", GetText(kTextStandAlone), WindowRoom::StandAlone(),
         tool(kTextTools, kTextStandAlone), [this] { return m_window->IsStandAloneOpen(); },
         tool(kTextTools, kTextStandAlone)},
        {"File > Open", GetText(kTextOpen), WindowRoom::FileDialog(), tool(kTextFile, kTextOpen),
         ran(QStringLiteral("QFileDialog")), nullptr},
        {"File > Save As", GetText(kTextSaveAs), WindowRoom::FileDialog(), tool(kTextFile, kTextSaveAs),
         ran(QStringLiteral("QFileDialog")), nullptr},
        {"the plan's Add", QStringLiteral("Profil(e) hinzufügen"), WindowRoom::AddFixtures(kMaxUniverses),
         [plan] { PressTool(plan->GetToolBar(), GetText(kTextAdd)); },
         [this] { return m_window->findChild<CAddFixturesDlg*>() != nullptr; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.room, InputRoom::Room()) << "a click would be refused before the window is asked";
        CRoomBudget budget(ReserveBytes() + MemoryRoom::kBoxRoom + InputRoom::Room());
        ASSERT_TRUE(TakeReserve());
        m_boxes->boxes.clear();
        m_boxes->dialogs.clear();
        c.act();
        EXPECT_EQ(m_boxes->boxes, QStringList{Refused(c.named, true)});
        EXPECT_FALSE(c.opened());
        EXPECT_FALSE(MemoryRoom::IsReserveHeld());

        budget.SetRoom(budget.Room() + 200 * MemoryRoom::kMB);
        c.act();
        EXPECT_EQ(m_boxes->boxes.size(), 1);
        EXPECT_TRUE(c.opened());
        EXPECT_TRUE(MemoryRoom::IsReserveHeld());
        if (c.close) {
            c.close();
            EXPECT_FALSE(c.opened());
        }
    }
}

// With the reserve given back and room for a box only, what saves and what
// leaves is never asked for room: Ctrl+S and the tool bar's Save write the
// show, the live board's Exit leaves it, Escape and Cancel close a dialog,
// and Exit asks the save question and closes the window; nothing is refused.
TEST_F(MemoryShortTest, SavingAndLeavingGetThroughWithRoomForABoxOnly)
{
    StartShow();
    auto* plan = m_window->findChild<CFixturesWnd*>();
    auto* tools = m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(tools, nullptr);
    const auto addDialog = [this] { return m_window->findChild<CAddFixturesDlg*>(); };
    const auto addDialogGone = [addDialog] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !addDialog();
    };
    const auto saved = [this] { return !m_window->IsModified() && FileBytes(Path("show.dv2")) != m_before; };
    const auto cancelAddDialog = [addDialog] {
        for (QAbstractButton* button : addDialog()->GetButtons()->buttons())
            if (addDialog()->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
                QTest::mouseClick(button, Qt::LeftButton);
    };
    struct Case
    {
        const char* what;
        std::function<void()> prepare;   // with room
        std::function<void()> act;       // with room for a box only
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Ctrl+S", nullptr, [this] { QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier); }, saved},
        {"the tool bar's Save", nullptr, [tools] { PressTool(tools, GetText(kTextSave)); }, saved},
        {"the live board's Exit", [this] { Choose(GetText(kTextTools), GetText(kTextLive)); },
         [this] { QTest::mouseClick(m_window->LiveBoard()->ExitButton(), Qt::LeftButton); },
         [this] { return !m_window->IsLiveOpen() && m_window->isVisible(); }},
        {"Escape on a dialog", [plan] { PressTool(plan->GetToolBar(), GetText(kTextAdd)); },
         [addDialog] { QTest::keyClick(addDialog(), Qt::Key_Escape); }, addDialogGone},
        {"a dialog's Cancel", [plan] { PressTool(plan->GetToolBar(), GetText(kTextAdd)); }, cancelAddDialog,
         addDialogGone},
        {"Exit (Ctrl+W)", nullptr, [this] { QTest::keyClick(m_window.data(), Qt::Key_W, Qt::ControlModifier); },
         [this] {
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             return m_window.isNull() && m_boxes->boxes.contains(QStringLiteral("(asked to save)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(m_window.isNull());
        PressTool(Scenes()->ToolBar(), GetText(kTextAdd));   // an unsaved change
        ASSERT_TRUE(m_window->IsModified());
        m_before = FileBytes(Path("show.dv2"));
        if (c.prepare) {
            c.prepare();
            QCoreApplication::processEvents();
        }
        // A click finds no room: the reserve goes back, the user hears that
        // memory is low; then the rest of the system takes the reserve's room.
        CRoomBudget budget(ReserveBytes() + MemoryRoom::kBoxRoom);
        ASSERT_TRUE(TakeReserve());
        m_boxes->boxes.clear();
        QTest::mouseClick(m_window->menuBar(), Qt::LeftButton, {}, QPoint(1, 1));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_boxes->boxes.isEmpty(); }, kEventWaitMs));
        ASSERT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Quillon 512 | ") + kLow});
        budget.SetRoom(0);
        m_boxes->boxes.clear();
        // Shortcuts reach the active window.
        QApplication::setActiveWindow(m_window->isVisible() ? static_cast<QWidget*>(m_window.data())
                                                            : static_cast<QWidget*>(m_window->LiveBoard()));

        c.act();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.done());
        m_boxes->boxes.removeAll(QStringLiteral("(asked to save)"));
        EXPECT_EQ(m_boxes->boxes, QStringList()) << "nothing refused: " << m_boxes->boxes.join('\n').toStdString();
    }
}

// After the word that memory is low, every input that finds no room is
// refused and told, each time, naming the click or the key; nothing of what
// it would have done happens.
TEST_F(MemoryShortTest, EveryInputRefusedAfterTheWarningIsTold)
{
    StartShow();
    CStepsWnd* steps = SceneSteps();
    ClickRow(Scenes()->Table(), 0);
    ClickRow(steps->Table(), 0);
    QTableWidget* table = steps->Table();
    const QPoint row1 = table->visualRect(table->model()->index(1, 0)).center();
    CRoomBudget budget(ReserveBytes() + MemoryRoom::kBoxRoom);
    ASSERT_TRUE(TakeReserve());
    QTest::keyClick(m_window.data(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_boxes->boxes.isEmpty(); }, kEventWaitMs));
    ASSERT_EQ(m_boxes->boxes, QStringList{QStringLiteral("Quillon 512 | ") + kLow}) << m_boxes->boxes.join('\n').toStdString();
    EXPECT_TRUE(m_window->Project().m_stepClipboard.isEmpty()) << "the refused Ctrl+C copied nothing";
    budget.SetRoom(0);

    const QString click = QStringLiteral("Quillon 512 | Nicht genügend Speicher, um auf diesen Klick zu reagieren: Es "
                                         "wurde nichts ausgeführt. Speichern Sie das Projekt oder schließen Sie ein "
                                         "Fenster.");
    const QString key = QStringLiteral("Quillon 512 | Nicht genügend Speicher, um auf diese Taste zu reagieren: Es "
                                       "wurde nichts ausgeführt. Speichern Sie das Projekt oder schließen Sie ein "
                                       "Fenster.");
    struct Case
    {
        const char* what;
        std::function<void()> act;
        QString told;
    };
    const Case cases[] = {
        {"a click on a step", [table, row1] { QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row1); }, click},
        {"a double click on a step", [table, row1] { QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row1); },
         click},
        {"the File menu", [this] { QTest::mouseClick(m_window->menuBar(), Qt::LeftButton, {}, QPoint(1, 1)); }, click},
        {"a context menu", [table, row1] {
             QContextMenuEvent menu(QContextMenuEvent::Mouse, row1, table->viewport()->mapToGlobal(row1));
             QApplication::sendEvent(table->viewport(), &menu);
         }, click},
        {"a key", [table] { QTest::keyClick(table, Qt::Key_Down); }, key},
        {"Ctrl+N", [this] { QTest::keyClick(m_window.data(), Qt::Key_N, Qt::ControlModifier); }, key},
        {"Ctrl+C again", [this] { QTest::keyClick(m_window.data(), Qt::Key_C, Qt::ControlModifier); }, key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes->boxes.clear();
        c.act();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_boxes->boxes.isEmpty(); }, kEventWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_boxes->boxes, QStringList{c.told}) << m_boxes->boxes.join('\n').toStdString();
        EXPECT_EQ(table->currentRow(), 0);
        EXPECT_TRUE(m_window->Project().m_stepClipboard.isEmpty());
        EXPECT_FALSE(m_window->menuBar()->activeAction());
        EXPECT_EQ(m_window->Project().m_scenes.size(), 1);
    }
}

// The first click of a shortage finds no room: refused, the reserve given
// back, and the user told that memory is low, once. On the reserve's room the
// user goes on, but the show does not grow; with memory back the reserve is
// taken again at the next click, and the paste goes in and is saved.
TEST_F(MemoryShortTest, AClickShortOfRoomIsRefusedAndTheUserIsToldOnceThatMemoryIsLow)
{
    StartShow();
    CStepsWnd* steps = SceneSteps();
    ClickRow(Scenes()->Table(), 0);
    ClickRow(steps->Table(), 0);
    QTest::keyClick(m_window.data(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_window->Project().m_stepClipboard.size(), 1);
    CRoomBudget budget(ReserveBytes() + MemoryRoom::kBoxRoom);
    ASSERT_TRUE(TakeReserve());

    ClickRow(steps->Table(), 1);
    EXPECT_EQ(steps->Table()->currentRow(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_boxes->boxes.isEmpty(); }, kEventWaitMs));
    const QString low = QStringLiteral("Quillon 512 | ") + kLow;
    EXPECT_EQ(m_boxes->boxes, QStringList{low});

    ClickRow(steps->Table(), 1);
    EXPECT_EQ(steps->Table()->currentRow(), 1);
    QTest::keyClick(m_window.data(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->Project().m_scenes[0]->m_steps.size(), 2);
    EXPECT_EQ(m_boxes->boxes, (QStringList{low, Refused(QStringLiteral("Einfügen"), false)}));
    EXPECT_FALSE(m_window->IsModified());

    budget.SetRoom(budget.Room() + 200 * MemoryRoom::kMB);
    ClickRow(steps->Table(), 1);
    EXPECT_TRUE(MemoryRoom::IsReserveHeld());
    QTest::keyClick(m_window.data(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_window->Project().m_scenes[0]->m_steps.size(), 3);
    QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_boxes->boxes.size(), 2) << m_boxes->boxes.join('\n').toStdString();
    EXPECT_EQ(Reopened(), QStringList{QStringLiteral("Fade: 0/40 1000/1000 0/40")});
}

// A start short of memory says so on the error output in the language of the
// settings beside the program, and in a box only once the toolkit is up and
// a box has room, its button in that language too.
TEST_F(MemoryShortTest, AStartShortOfMemorySaysSoInTheUsersLanguageAndBoxesOnlyWithRoom)
{
    // Notes Qt's own button text as the box would read it.
    class StartBox : public BoxDialogs
    {
    public:
        void Warning(QWidget* parent, const QString& title, const QString& text) override
        {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Cancel);
            buttons << box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
            BoxDialogs::Warning(parent, title, text);
        }
        QStringList buttons;
    };
    ASSERT_TRUE(AppSettings(m_dir.path()).Write());
    const QString said = QStringLiteral("Nicht genügend Speicher, um Orvane zu starten.");
    struct Case
    {
        const char* what;
        bool toolkitUp;
        size_t room;
        bool box;
    };
    for (const Case& c : {Case{"before the toolkit", false, StartRoom::kBox, false},
                          Case{"no room for a box", true, StartRoom::kBox - 1, false},
                          Case{"room for a box", true, StartRoom::kBox, true}}) {
        SCOPED_TRACE(c.what);
        SetLanguage(0);
        LoadQtTexts(0);
        CRoomBudget budget(c.room);
        StartBox boxes;
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(RefuseStart(c.toolkitUp, m_dir.path(), boxes, err), 1);
        std::rewind(err);
        char line[256] = {};
        EXPECT_NE(std::fgets(line, sizeof line, err), nullptr);
        std::fclose(err);
        EXPECT_EQ(QString::fromUtf8(line), said + QLatin1Char('\n'));
        EXPECT_EQ(boxes.boxes, c.box ? QStringList{QStringLiteral("Quillon 512 | ") + said} : QStringList());
        EXPECT_EQ(boxes.buttons, c.box ? QStringList{QStringLiteral("Abbrechen")} : QStringList());
    }
    LoadQtTexts(0);
}

