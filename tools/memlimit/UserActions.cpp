// A user's commands on a large show with no memory to spare: the main window
// on 2.8 million step records at the size of the display, its address-space
// limit lowered to what it uses once the show is open and a scene chosen,
// plus a room the run may give (with the heap filled first, each command
// has the room alone), then File > Print... with the print dialog answered,
// File > Print Preview twice, the plan's Add fixtures, the File menu opened
// and closed, and a Generate in the effects window, each through the mouse
// and the keys on the real widgets. Dialogs and boxes are the real ones,
// answered as a person would once they show; only the file dialogs answer
// from the run. Each command is done, refused with a box, or does nothing,
// and says how long it took and how much address space it took on top; a
// command that never returns is reported by a watchdog, which ends the run.
// Then the limit goes and Ctrl+S must write the show whole.
#include "MemLimit.h"

#include "AddFixturesDlg.h"
#include "AppSettings.h"
#include "EffectsWnd.h"
#include "FixturesWnd.h"
#include "Orvane.h"
#include "ProgramStart.h"
#include "Project.h"
#include "Scene.h"
#include "TextList.h"
#include "WindowRuns.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr int kPars = 1000;
constexpr int kScenes = 28;
constexpr int kStepsPerScene = 100;
constexpr int kUniverses = 6;   // 170 RGB pars to a universe
const char* const kShow = "Projects/Large show.dv2";
const char* const kPrinted = "print.pdf";   // the print dialog's file, in the home folder

constexpr int kFroze = 4;       // exit status: a command never returned
constexpr int kNotWhole = 5;    // exit status: Ctrl+S did not write the show whole
constexpr int kNotOpened = 6;   // exit status: the large show did not open
constexpr int kPollMs = 50;
constexpr int kFreezeS = 30;    // far beyond what any command takes with memory
constexpr long long kMb = 1024 * 1024;

constexpr int kTextPrint = 265;          // "Print..."
constexpr int kTextPrintPreview = 267;   // "Print Preview"

// VmSize from /proc/self/status, read without the heap, which may have no
// room left; -1 when unreadable.
long long VmSizeBytes()
{
    const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[4096];
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    const char* at = std::strstr(text, "VmSize:");
    return at ? std::strtoll(at + 7, nullptr, 10) * 1024 : -1;
}

// Ends a run whose command never returns: the event loop that would notice
// is the one that is stuck. Started before the limit, it needs no memory
// afterwards beyond its own stack. Meanwhile it samples the address space a
// command takes, which the limit caps and a run without one shows whole.
class CWatchdog
{
public:
    explicit CWatchdog(int limitS) : m_limitMs(limitS * 1000LL), m_thread([this] { Watch(); }) {}
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void Begin(const char* command)
    {
        m_onScreen = nullptr;
        m_peak = VmSizeBytes();
        m_startMs = NowMs();
        m_command = command;
    }
    // The most address space the process held while the command ran.
    long long End()
    {
        m_command = nullptr;
        return std::max(m_peak.load(), VmSizeBytes());
    }
    // A class name, which lives as long as the program.
    void OnScreen(const char* what) { m_onScreen = what; }

private:
    static constexpr std::chrono::milliseconds kSample{2};
    static constexpr std::chrono::milliseconds kIdle{100};

    static long long NowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, m_command ? kSample : kIdle, [this] { return m_stop; })) {
            const char* command = m_command;
            if (!command)
                continue;
            const long long size = VmSizeBytes();
            if (size > m_peak)
                m_peak = size;
            if (NowMs() - m_startMs < m_limitMs)
                continue;
            const char* screen = m_onScreen;
            char line[256];
            const int length = std::snprintf(line, sizeof line, "froze: %s (no return after %lld s%s%s)\n", command,
                                             m_limitMs / 1000, screen ? ", last dialog seen: " : "",
                                             screen ? screen : "");
            const ssize_t written = write(STDOUT_FILENO, line, size_t(qBound(0, length, int(sizeof line) - 1)));
            static_cast<void>(written);
            std::_Exit(kFroze);
        }
    }

    const long long m_limitMs;
    std::atomic<const char*> m_command{nullptr};
    std::atomic<long long> m_startMs{0};
    std::atomic<long long> m_peak{0};
    std::atomic<const char*> m_onScreen{nullptr};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;   // last: it starts on the members above
};

// The person at the keyboard while a command runs: each modal dialog is
// answered once it has shown, as that person would answer it, and what a box
// said is what the user was told.
class CResponder : public QObject
{
public:
    explicit CResponder(CWatchdog& watchdog) : m_watchdog(watchdog)
    {
        m_timer.setInterval(kPollMs);
        connect(&m_timer, &QTimer::timeout, this, &CResponder::Poll);
        m_timer.start();
    }
    void Clear()
    {
        m_told.clear();
        m_unread = 0;
        m_printDialogs = 0;
        m_previews = 0;
    }

    QStringList m_told;
    int m_unread = 0;   // boxes shown whose text the run had no memory to read
    int m_printDialogs = 0;
    int m_previews = 0;

private:
    void Poll();
    static QAbstractButton* Answer(QMessageBox* box);

    CWatchdog& m_watchdog;
    QTimer m_timer;
    QPointer<QWidget> m_seen;       // shown at the last poll: answered at this one
    QPointer<QWidget> m_answered;
};

QAbstractButton* CResponder::Answer(QMessageBox* box)
{
    // The print dialog's question over an existing file is answered yes.
    for (QMessageBox::StandardButton which : {QMessageBox::Ok, QMessageBox::Yes})
        if (QAbstractButton* button = box->button(which))
            return button;
    return box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
}

void CResponder::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_answered)
        return;
    m_watchdog.OnScreen(modal->metaObject()->className());
    // Answered at once, the dialog would never have been drawn.
    if (modal != m_seen) {
        m_seen = modal;
        return;
    }
    m_answered = modal;
    try {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            try {
                m_told << box->windowTitle() + QStringLiteral(": ") + box->text();
            } catch (const std::bad_alloc&) {
                ++m_unread;
            }
            if (QAbstractButton* button = Answer(box))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->reject();
        } else if (qobject_cast<QPrintDialog*>(modal)) {
            ++m_printDialogs;
            QPushButton* print = nullptr;
            for (auto* buttons : modal->findChildren<QDialogButtonBox*>())
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok); ok && ok->isVisible())
                    print = ok;
            if (print)
                QTest::mouseClick(print, Qt::LeftButton);
            else
                QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            // The preview, or a dialog no command here should bring up: closed.
            if (qobject_cast<QPrintPreviewDialog*>(modal))
                ++m_previews;
            else
                m_told << QStringLiteral("a dialog \"%1\" (%2)")
                              .arg(modal->windowTitle(), QLatin1String(modal->metaObject()->className()));
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    } catch (const std::bad_alloc&) {
        // Tried again at the next poll.
        m_answered = nullptr;
    }
}

// The real dialogs and boxes, but the file dialogs answer the run's show;
// a box that could not even be made is noted, as the user saw none.
class CActionDialogs : public CShellDialogs
{
public:
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_show; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_show; }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        try {
            CShellDialogs::Warning(parent, title, text);
        } catch (const std::bad_alloc&) {
            m_unshown << title;
            throw;
        }
    }

    QString m_show;
    QStringList m_unshown;
};

// What the user saw of a command besides the boxes: whether it did what it
// is for, or what did not come.
struct Seen
{
    bool done = false;
    QString missing;
};

// Soft limit only: the hard one stays, so the run can lift it again.
bool SetSoftLimit(long long bytes)
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : qMin(rlim_t(bytes), limit.rlim_max);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The run's shortage: the address-space limit at what the process holds when
// it begins, plus the room given. With the heap filled, not even the free
// chunks the heap kept are left: each command starts from what the process
// holds then, with the room and nothing else, wherever the heap's free chunks
// happened to lie. The run's own report is written with the limit lifted,
// and takes nothing from a command.
extern "C" void* __libc_malloc(size_t size);

class CShortage
{
public:
    CShortage(int roomMb, bool fillHeap) : m_roomMb(roomMb), m_fill(fillHeap) {}
    ~CShortage() { End(); }

    bool Begin()
    {
        // Its own list first, so that the limit leaves it out.
        if (m_fill)
            m_ballast.reserve(kBallastBlocks);
        m_base = VmSizeBytes();
        if (m_base <= 0)
            return false;
        m_freeAtBase = qulonglong(mallinfo2().fordblks);
        Resume();
        return m_roomMb < 0 || m_held;
    }
    void Pause() { SetSoftLimit(-1); }
    void Resume()
    {
        if (m_roomMb < 0)
            return;
        if (!m_fill) {
            m_held = SetSoftLimit(m_base + m_roomMb * kMb);
            return;
        }
        // With no room, only the heap's own free chunks can still be had.
        // Taken from the system's allocator itself: the program's, finding
        // none, would give its reserve back, and the ballast would take
        // that as well.
        // The limit itself stays where the first command found it: what the
        // program gives back meanwhile (its reserve) is room again, as under
        // a limit that does not move.
        const long long now = VmSizeBytes();
        m_held = SetSoftLimit(now);
        for (size_t size = size_t(1) << 20; size >= 16; size /= 2)
            while (m_ballast.size() < m_ballast.capacity())
                if (void* block = __libc_malloc(size))
                    m_ballast.push_back(block);
                else
                    break;
        if (m_limit < 0)
            m_limit = now + m_roomMb * kMb;
        m_held = m_held && SetSoftLimit(m_limit);
    }
    void End()
    {
        SetSoftLimit(-1);
        for (void* block : m_ballast)
            std::free(block);
        m_ballast.clear();
    }
    QString Text() const
    {
        const QString held = QStringLiteral("VmSize %1 MB, free in the heap %2 MB%3")
                                 .arg(m_base / kMb)
                                 .arg(m_freeAtBase / kMb)
                                 .arg(m_fill ? QStringLiteral(", filled before each command") : QString());
        if (m_roomMb < 0)
            return QStringLiteral("none (%1)").arg(held);
        if (m_fill)
            return QStringLiteral("what each command starts with + %1 MB (%2)").arg(m_roomMb).arg(held);
        return QStringLiteral("%1 MB (%2; room %3 MB)").arg((m_base + m_roomMb * kMb) / kMb).arg(held).arg(m_roomMb);
    }

private:
    static constexpr size_t kBallastBlocks = size_t(4) << 20;

    const int m_roomMb;
    const bool m_fill;
    long long m_base = 0;
    qulonglong m_freeAtBase = 0;
    bool m_held = false;
    long long m_limit = -1;   // with the heap filled: the limit of every command
    std::vector<void*> m_ballast;
};

// The commands. Their own look-ups (texts, widgets, tool buttons) are made
// before the limit, so that what runs short under it is the program's.
class CActionRun
{
public:
    CActionRun(Orvane& window, CResponder& responder, const QString& folder);
    Seen Do(const QString& command);
    // What a refused click left open (an editor's Close, a dialog's Cancel
    // that found no room), closed again as the user does once memory is back.
    void CloseWhatStayedOpen();

private:
    Seen Print();
    Seen Preview();
    Seen AddFixtures();
    Seen FileMenu();
    Seen Generate();
    QMenu* OpenFileMenu();
    bool Choose(QMenu* menu, QAction* entry);
    static bool Press(QAction* tool, QWidget* button);

    Orvane& m_window;
    CResponder& m_responder;
    const QString m_printed;   // the file the print dialog proposes
    QMenuBar* m_menuBar = nullptr;
    QAction* m_file = nullptr;
    QAction* m_print = nullptr;
    QAction* m_preview = nullptr;
    QAction* m_add = nullptr;
    QWidget* m_addButton = nullptr;
    QAction* m_selectAll = nullptr;
    QWidget* m_selectAllButton = nullptr;
    CEffectsWnd* m_effects = nullptr;
};

CActionRun::CActionRun(Orvane& window, CResponder& responder, const QString& folder)
    : m_window(window), m_responder(responder), m_printed(QDir(folder).filePath(QLatin1String(kPrinted)))
{
    m_menuBar = window.menuBar();
    m_file = m_menuBar->actions().value(0);
    if (QMenu* menu = m_file ? m_file->menu() : nullptr)
        for (QAction* action : menu->actions()) {
            if (action->text() == GetText(kTextPrint))
                m_print = action;
            if (action->text() == GetText(kTextPrintPreview))
                m_preview = action;
        }
    if (auto* plan = window.findChild<CFixturesWnd*>()) {
        m_add = plan->findChild<QAction*>(QStringLiteral("addAction"));
        m_addButton = m_add ? plan->GetToolBar()->widgetForAction(m_add) : nullptr;
        m_selectAll = plan->findChild<QAction*>(QStringLiteral("selectAllAction"));
        m_selectAllButton = m_selectAll ? plan->GetToolBar()->widgetForAction(m_selectAll) : nullptr;
    }
    m_effects = window.findChild<CEffectsWnd*>(QStringLiteral("effectsWnd"));
}

Seen CActionRun::Do(const QString& command)
{
    if (command == QLatin1String("print"))
        return Print();
    if (command.startsWith(QLatin1String("preview")))
        return Preview();
    if (command == QLatin1String("add-fixtures"))
        return AddFixtures();
    if (command == QLatin1String("file-menu"))
        return FileMenu();
    return Generate();
}

QMenu* CActionRun::OpenFileMenu()
{
    if (!m_file || !m_file->menu())
        return nullptr;
    QTest::mouseClick(m_menuBar, Qt::LeftButton, {}, m_menuBar->actionGeometry(m_file).center());
    return m_file->menu()->isVisible() ? m_file->menu() : nullptr;
}

bool CActionRun::Choose(QMenu* menu, QAction* entry)
{
    if (!entry)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    return true;
}

bool CActionRun::Press(QAction* tool, QWidget* button)
{
    if (!button || !tool->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

Seen CActionRun::Print()
{
    QFile::remove(m_printed);
    QMenu* menu = OpenFileMenu();
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    if (!Choose(menu, m_print))
        return {false, QStringLiteral("no Print entry")};
    Settle();
    if (m_responder.m_printDialogs == 0)
        return {false, QStringLiteral("no print dialog")};
    if (QFileInfo(m_printed).size() <= 0)
        return {false, QStringLiteral("nothing printed")};
    return {true, QString()};
}

Seen CActionRun::Preview()
{
    QMenu* menu = OpenFileMenu();
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    if (!Choose(menu, m_preview))
        return {false, QStringLiteral("no Print Preview entry")};
    Settle();
    if (m_responder.m_previews == 0)
        return {false, QStringLiteral("no preview")};
    return {true, QString()};
}

Seen CActionRun::AddFixtures()
{
    if (!Press(m_add, m_addButton))
        return {false, QStringLiteral("no Add fixtures button")};
    Settle();
    auto* dialog = m_window.findChild<CAddFixturesDlg*>();
    if (!dialog || !dialog->isVisible())
        return {false, QStringLiteral("no add-fixtures dialog")};
    // Its Cancel, which rejects it.
    for (QAbstractButton* button : dialog->GetButtons()->buttons())
        if (dialog->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
            QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    if (m_window.findChild<CAddFixturesDlg*>())
        return {true, QStringLiteral("the dialog stayed after Cancel")};
    return {true, QString()};
}

void CActionRun::CloseWhatStayedOpen()
{
    if (auto* dialog = m_window.findChild<CAddFixturesDlg*>())
        for (QAbstractButton* button : dialog->GetButtons()->buttons())
            if (dialog->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
                QTest::mouseClick(button, Qt::LeftButton);
    if (m_effects && m_effects->Editor())
        QTest::mouseClick(m_effects->CloseButton(), Qt::LeftButton);
    Settle();
}

Seen CActionRun::FileMenu()
{
    QMenu* menu = OpenFileMenu();
    if (!menu)
        return {false, QStringLiteral("the File menu did not open")};
    QTest::keyClick(menu, Qt::Key_Escape);
    Settle();
    if (menu->isVisible())
        return {true, QStringLiteral("the menu stayed after Escape")};
    return {true, QString()};
}

Seen CActionRun::Generate()
{
    CScene* scene = m_window.Project().m_currentItem;
    if (!scene || !m_effects)
        return {false, QStringLiteral("no scene chosen")};
    if (!Press(m_selectAll, m_selectAllButton))
        return {false, QStringLiteral("no Select all button")};
    Settle();
    // The first kind, the gradient, which RGB pars always offer.
    QListWidgetItem* kind = m_effects->Item(0);
    if (kind->isHidden())
        return {false, QStringLiteral("no effect offered")};
    QTest::mouseClick(m_effects->List()->viewport(), Qt::LeftButton, {},
                      m_effects->List()->visualItemRect(kind).center());
    Settle();
    if (!m_effects->Editor())
        return {false, QStringLiteral("no effect editor")};
    const int before = scene->m_steps.size();
    QTest::mouseClick(m_effects->GenerateButton(), Qt::LeftButton);
    Settle();
    const int written = scene->m_steps.size() - before;
    if (m_effects->Editor())
        QTest::mouseClick(m_effects->CloseButton(), Qt::LeftButton);
    Settle();
    if (written <= 0)
        return {false, QStringLiteral("no step written")};
    return {true, QString()};
}

// "done", "refused: <what the user was told>" or "nothing happened", the
// time, and the address space the command took on top of what the process held.
QString Outcome(const Seen& seen, const QStringList& told, qint64 ms, long long grownBytes)
{
    QString text;
    if (!told.isEmpty())
        text = (seen.done ? QStringLiteral("done, yet told: ") : QStringLiteral("refused: ")) + told.join(QStringLiteral(" / "));
    else if (seen.done)
        text = seen.missing.isEmpty() ? QStringLiteral("done") : QStringLiteral("done, but %1").arg(seen.missing);
    else
        text = QStringLiteral("nothing happened (%1)").arg(seen.missing);
    return text + QStringLiteral(" (%1 ms, +%2 MB)").arg(ms).arg(double(grownBytes) / kMb, 0, 'f', 1);
}

QStringList Told(const CResponder& responder, const CActionDialogs& dialogs)
{
    QStringList told = responder.m_told;
    for (int box = 0; box < responder.m_unread; ++box)
        told << QStringLiteral("a box the run could not read");
    for (const QString& title : dialogs.m_unshown)
        told << QStringLiteral("a box \"%1\" that could not be shown").arg(title);
    return told;
}

} // namespace

QStringList ActionNames()
{
    return {QStringLiteral("print"),        QStringLiteral("preview"),   QStringLiteral("preview-again"),
            QStringLiteral("add-fixtures"), QStringLiteral("file-menu"), QStringLiteral("generate")};
}

bool WriteActionsShow(const QString& folder)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("Projects"));
    if (!WriteShow(dir.filePath(QLatin1String(kShow)), kScenes, kStepsPerScene, kPars))
        return false;
    AppSettings settings(folder);
    settings.m_reopenLastShow = false;
    settings.m_universeCount = kUniverses;
    return settings.Write();
}

int Actions(const QString& folder, int roomMb, const QStringList& actions)
{
    const QDir dir(folder);
    // The print dialog proposes its file in the home folder.
    qputenv("HOME", QFile::encodeName(dir.absolutePath()));
    const int freezeS = qEnvironmentVariableIsSet("ORVANE_MEMLIMIT_FREEZE_S")
                            ? qEnvironmentVariableIntValue("ORVANE_MEMLIMIT_FREEZE_S")
                            : kFreezeS;
    CWatchdog watchdog(freezeS > 0 ? freezeS : kFreezeS);
    CResponder responder(watchdog);
    auto dialogs = std::make_shared<CActionDialogs>();
    dialogs->m_show = dir.absoluteFilePath(QLatin1String(kShow));

    // As main does.
    QElapsedTimer clock;
    clock.start();
    if (!StartRoom::PrepareThreadPool() || !RoomToStart() || !TakeReserve()) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        return kNoStart;
    }
    std::unique_ptr<Orvane> window;
    try {
        window = std::make_unique<Orvane>(dialogs->m_show, UnattendedEnvironment(dir.absolutePath(), dialogs));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        PrepareToolkit(window.get());
    } catch (const std::bad_alloc&) {
        Say("started", QStringLiteral("refused: not enough memory to start"));
        return kNoStart;
    }
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowExposed(window.get())) {
        Say("opened", QStringLiteral("nothing: the window never showed"));
        return kNotOpened;
    }
    Settle();
    const int records = Records(window->Project());
    if (records == 0 || !ChooseFirstScene(*window)) {
        Say("opened", QStringLiteral("nothing: ") + responder.m_told.join(QStringLiteral(" / ")));
        return kNotOpened;
    }
    Settle();
    Say("opened", QStringLiteral("%1 records, a scene chosen (%2 ms)").arg(records).arg(clock.elapsed()));

    CShortage shortage(roomMb, qEnvironmentVariableIsSet("ORVANE_MEMLIMIT_FILL"));
    if (!shortage.Begin()) {
        Say("limit", QStringLiteral("could not be set"));
        return 1;
    }
    shortage.Pause();
    Say("limit", shortage.Text());

    CActionRun run(*window, responder, folder);
    for (const QString& action : actions) {
        const QByteArray name = action.toUtf8();
        Say("start", action);
        responder.Clear();
        dialogs->m_unshown.clear();
        QApplication::setActiveWindow(window.get());
        shortage.Resume();
        const long long before = VmSizeBytes();
        watchdog.Begin(name.constData());
        clock.restart();
        Seen seen;
        try {
            seen = run.Do(action);
            Settle();
        } catch (const std::bad_alloc&) {
            seen = {false, QStringLiteral("the click itself found no memory")};
        }
        const long long peak = watchdog.End();
        const qint64 ms = clock.elapsed();
        shortage.Pause();
        Say(name.constData(), Outcome(seen, Told(responder, *dialogs), ms, peak - before));
    }

    // With memory again, the user closes what a refused click left open and
    // saves: whole, or refused with a box.
    shortage.End();
    run.CloseWhatStayedOpen();
    Say("start", QStringLiteral("ctrl+s"));
    responder.Clear();
    dialogs->m_unshown.clear();
    if (!window->IsModified())
        window->SetModified(true);
    const int inMemory = Records(window->Project());
    QApplication::setActiveWindow(window.get());
    watchdog.Begin("ctrl+s");
    clock.restart();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    watchdog.End();
    const qint64 saveMs = clock.elapsed();
    const bool saved = !window->IsModified();
    const QStringList told = Told(responder, *dialogs);
    window.reset();
    const int onDisk = RecordsInFile(dialogs->m_show);
    const bool whole = saved && onDisk == inMemory;
    QString said = whole ? QStringLiteral("written whole, %1 records").arg(onDisk)
                   : saved ? QStringLiteral("NOT WHOLE: %1 records in the file, %2 in the show").arg(onDisk).arg(inMemory)
                           : QStringLiteral("NOT WRITTEN");
    if (!told.isEmpty())
        said += QStringLiteral(", told: ") + told.join(QStringLiteral(" / "));
    Say("ctrl+s", said + QStringLiteral(" (%1 ms)").arg(saveMs));
    return whole ? 0 : kNotWhole;
}
