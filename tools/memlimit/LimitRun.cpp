/*
 * Runs program commands under a lowered address-space limit and judges how each answered. A
 * watchdog thread samples the process's virtual size while a command runs, between Begin and End,
 * keeps the peak, and exits the process with kFroze once a command outlives its limit. A responder
 * polls on a timer for modal dialogs, notes message boxes and expected dialogs, and answers or
 * closes them. AnswerStep joins the two: it gives a step's input, waits until the plan is done or
 * the responder has seen a box, and turns the outcome into text. A heap ballast takes up heap
 * blocks so allocations fail sooner.
 */
#include "LimitRun.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Three rounds of up to 50 ms of events, each followed by the deferred deletes, so widgets given
// to deleteLater are gone and what their deletion posts has run.
void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// simplified() folds line breaks into spaces, so each message stays one line; the flush keeps it
// when the process later leaves by _Exit.
void Say(const char* stage, const QString& what)
{
    std::printf("%s: %s\n", stage, qPrintable(what.simplified()));
    std::fflush(stdout);
}

// Uses open/read and a stack buffer rather than the heap, so it still works when memory is
// exhausted and from the watchdog thread. VmSize is given in kB, hence the factor 1024; -1 when
// the file cannot be read or VmSize is not within the first 4095 bytes.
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

// A negative bytes restores the soft limit to the hard one; otherwise the value is clamped to the
// hard limit, since the soft limit may not exceed it. For example 2 GiB under an unlimited hard
// limit sets the soft limit to 2 GiB.
bool SetSoftLimit(long long bytes)
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : qMin(rlim_t(bytes), limit.rlim_max);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// ------------------------------------------------------------ ballast

extern "C" void* __libc_malloc(size_t size);

void CHeapBallast::Prepare()
{
    // Reserving up front means push_back in Fill never reallocates, so Fill allocates nothing
    // beyond the blocks themselves.
    m_blocks.reserve(kBlocks);
}

void CHeapBallast::Fill()
{
    // Takes 1 MiB blocks until one fails, then halves the size down to 16 bytes, stopping when
    // kBlocks blocks are held. If the 40th 1 MiB block fails, the fill goes on with 512 KiB
    // blocks, and so on.
    for (size_t size = size_t(1) << 20; size >= 16; size /= 2)
        while (m_blocks.size() < m_blocks.capacity())
            if (void* block = __libc_malloc(size))
                m_blocks.push_back(block);
            else
                break;
}

void CHeapBallast::Release()
{
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
}

// ------------------------------------------------------------ watchdog

namespace {

// The sampling period while a command runs; kIdle is the period with none.
constexpr std::chrono::milliseconds kSample{2};
constexpr std::chrono::milliseconds kIdle{100};

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CWatchdog::CWatchdog(int limitS) : m_limitMs(limitS * 1000LL), m_thread([this] { Watch(); }) {}

// m_stop is set under the mutex so the wait's predicate sees it; the thread is then woken and
// joined.
CWatchdog::~CWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

// The command is set last: the watchdog thread samples only once it sees a command, and by then
// the start time and the first peak are in place.
void CWatchdog::Begin(const char* command)
{
    m_onScreen = nullptr;
    m_peak = VmSizeBytes();
    m_startMs = NowMs();
    m_command = command;
}

long long CWatchdog::End()
{
    m_command = nullptr;
    // The last sample may be up to kSample old, so the current size is taken too.
    return std::max(m_peak.load(), VmSizeBytes());
}

void CWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for returns true only when m_stop is set, which ends the loop; each timeout is one
    // sample.
    while (!m_wake.wait_for(lock, m_command ? kSample : kIdle, [this] { return m_stop; })) {
        const char* command = m_command;
        if (!command)
            continue;
        const long long size = VmSizeBytes();
        if (size > m_peak)
            m_peak = size;
        // A command that returns before the limit is never reported; past it the process ends from
        // this thread, as the main thread has not come back.
        if (NowMs() - m_startMs < m_limitMs)
            continue;
        const char* screen = m_onScreen;
        char line[256];
        // The line is built in a stack buffer and written with write(2), then _Exit skips
        // destructors, so reporting needs no heap. snprintf returns the untruncated length, hence
        // the clamp below.
        const int length = std::snprintf(line, sizeof line, "froze: %s (no return after %lld s%s%s)\n", command,
                                         m_limitMs / 1000, screen ? ", last dialog seen: " : "",
                                         screen ? screen : "");
        const ssize_t written = write(STDOUT_FILENO, line, size_t(qBound(0, length, int(sizeof line) - 1)));
        static_cast<void>(written);
        std::_Exit(kFroze);
    }
}

// ------------------------------------------------------------ responder

CResponder::CResponder(CWatchdog& watchdog) : m_watchdog(watchdog)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CResponder::Poll);
    m_timer.start();
    m_clock.start();
}

void CResponder::Clear()
{
    m_told.clear();
    m_unread = 0;
    m_shown.clear();
    m_toldMs = -1;
    m_shownMs = -1;
    m_expected.clear();
    m_clock.restart();
}

// The earlier of the times the first message box and the first expected dialog were seen since
// Clear; -1 when neither was. Told at 300 ms and nothing shown gives 300.
qint64 CResponder::FirstAnswerMs() const
{
    if (m_toldMs < 0)
        return m_shownMs;
    return m_shownMs < 0 ? m_toldMs : std::min(m_toldMs, m_shownMs);
}

// Prefers Ok, then Yes; otherwise the escape button, else the first button; null when the box has
// none.
QAbstractButton* CResponder::Answer(QMessageBox* box)
{
    // The print dialog's question over an existing file is answered yes.
    for (QMessageBox::StandardButton which : {QMessageBox::Ok, QMessageBox::Yes})
        if (QAbstractButton* button = box->button(which))
            return button;
    return box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
}

void CResponder::Close(QWidget* dialog)
{
    // Clicks the first visible reject-role button of any button box in the dialog; with none,
    // Escape is sent to the dialog.
    for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    QTest::keyClick(dialog, Qt::Key_Escape);
}

void CResponder::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A dialog takes three polls: first seen and only noted, answered on a later poll, and
    // answered again without being noted anew if it is still up after kEscapeAgainPolls polls.
    bool again = false;
    if (modal == m_answered) {
        // Still up: the program did not take the answer. Given again a
        // moment later, as the user would.
        if (++m_waited < kEscapeAgainPolls)
            return;
        again = true;
    } else if (modal != m_seen) {
        // Answered at once, the dialog would never have been drawn.
        m_watchdog.OnScreen(modal->metaObject()->className());
        m_seen = modal;
        const bool box = qobject_cast<QMessageBox*>(modal);
        const bool expected = m_expected.contains(QLatin1String(modal->metaObject()->className()));
        if (box && m_toldMs < 0)
            m_toldMs = m_clock.elapsed();
        if (expected && !box && m_shownMs < 0)
            m_shownMs = m_clock.elapsed();
        return;
    }
    m_answered = modal;
    m_waited = 0;
    try {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!again) {
                try {
                    // When building this text runs out of memory the box is counted as unread, and
                    // it is still answered below.
                    m_told << box->windowTitle() + QStringLiteral(": ") + box->text();
                } catch (const std::bad_alloc&) {
                    ++m_unread;
                }
            }
            if (QAbstractButton* button = Answer(box))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->reject();
            return;
        }
        // A dialog AnswerOwn takes is not closed here.
        if (!again && AnswerOwn(modal))
            return;
        const QString className = QLatin1String(modal->metaObject()->className());
        if (!again) {
            if (m_expected.contains(className))
                m_shown << className;
            else
                m_told << QStringLiteral("a dialog \"%1\" (%2)").arg(modal->windowTitle(), className);
        }
        Close(modal);
    } catch (const std::bad_alloc&) {
        // Tried again at the next poll.
        m_answered = nullptr;
    }
}

// ------------------------------------------------------------ a scenario's step

namespace {

// Whether the user's input got to the widget it was aimed at: an
// application's event filter may take it on the way.
class CReachSpy : public QObject
{
public:
    // A QPointer target becomes null if the widget is deleted during the step, so the destructor
    // and Name do not touch it.
    explicit CReachSpy(QObject* target) : m_target(target)
    {
        if (m_target)
            m_target->installEventFilter(this);
    }
    ~CReachSpy() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    bool Watched() const { return m_target; }
    bool Reached() const { return m_reached; }
    // The widget as a reader finds it: its class, and its text where it
    // shows one; a scroll area's viewport by its area.
    QString Name() const
    {
        if (!m_target)
            return QString();
        QObject* named = m_target;
        QString suffix;
        if (m_target->objectName() == QLatin1String("qt_scrollarea_viewport") && m_target->parent()) {
            named = m_target->parent();
            suffix = QStringLiteral(" (its viewport)");
        }
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(named))
            text = button->text();
        else if (auto* action = qobject_cast<QAction*>(named))
            text = action->text();
        const QString quoted = text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text.remove(QLatin1Char('&')));
        return QLatin1String(named->metaObject()->className()) + quoted + suffix;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            m_reached = true;
            break;
        default:
            break;
        }
        // Returning false passes every event on; the spy only notes that user input arrived.
        return false;
    }

private:
    QPointer<QObject> m_target;
    bool m_reached = false;
};

// What the toolkit warned of while a step ran (a picture it could not
// paint, say), which the user may see as a window left undrawn: the first
// warning and their number, noted without the heap; each is passed on.
class CWarnings
{
public:
    // The state is static because the message handler is a plain function; construction resets it
    // and installs Note, chaining to the previous handler.
    CWarnings()
    {
        s_count = 0;
        s_first[0] = '\0';
        s_previous = qInstallMessageHandler(&CWarnings::Note);
    }
    ~CWarnings()
    {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    int Count() const { return s_count; }
    QString First() const { return QString::fromLatin1(s_first); }

private:
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only warnings and criticals are counted, because the short-circuit skips the increment
        // for other types. Only the first is copied, truncated to 239 characters, with characters
        // outside Latin-1 as '?', so the heap is not used.
        if ((type == QtWarningMsg || type == QtCriticalMsg) && s_count++ == 0) {
            size_t at = 0;
            for (const QChar c : text) {
                if (at + 1 >= sizeof s_first)
                    break;
                s_first[at++] = c.toLatin1() ? c.toLatin1() : '?';
            }
            s_first[at] = '\0';
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_count = 0;
    static inline char s_first[240] = {};
};

} // namespace

// begin runs before the input and lift after it in every case, even after a std::bad_alloc.
// plan.input returns what was missing for the step; non-empty means the step was not run and
// nothing is waited for.
StepAnswer AnswerStep(CResponder& responder, const StepPlan& plan, const std::function<void()>& begin,
                      const std::function<void()>& lift)
{
    constexpr int kWaitMs = kAnswerS * 1000;
    constexpr int kPollMs = 20;
    QElapsedTimer clock;
    QString missing;
    qint64 doneMs = -1;
    qint64 waitedMs = 0;
    bool watched = false;
    bool reached = false;
    QString targetName;
    // Where a std::bad_alloc came out, if one did: the input, or the event
    // loop run meanwhile (which in the program would end its event loop).
    const char* stage = "the input";
    bool noMemory = false;
    CWarnings warnings;
    try {
        CReachSpy spy(plan.target);
        watched = spy.Watched();
        if (watched)
            targetName = spy.Name();
        begin();
        clock.start();
        missing = plan.input();
        stage = "the event loop";
        if (missing.isEmpty()) {
            // Polls every 20 ms for up to kAnswerS seconds; it stops at the plan's done or at the
            // first box or expected dialog the responder saw.
            while (clock.elapsed() < kWaitMs) {
                if (plan.done()) {
                    doneMs = clock.elapsed();
                    break;
                }
                if (responder.FirstAnswerMs() >= 0)
                    break;
                QTest::qWait(kPollMs);
            }
            waitedMs = clock.elapsed();
            // A box may follow what was done (memory is low): a moment for it.
            Settle();
            // A step that finishes only while settling still counts as done, timed at that point.
            if (doneMs < 0 && plan.done())
                doneMs = clock.elapsed();
            stage = "what followed the answer";
            if (plan.after)
                plan.after();
        }
        reached = spy.Reached();
    } catch (const std::bad_alloc&) {
        noMemory = true;
        waitedMs = clock.isValid() ? clock.elapsed() : 0;
    }
    lift();

    StepAnswer answer;
    QStringList told = responder.m_told;
    for (int box = 0; box < responder.m_unread; ++box)
        told << QStringLiteral("a box the run could not read");
    const qint64 boxMs = responder.FirstAnswerMs();
    answer.done = doneMs >= 0;
    answer.answered = answer.done || !told.isEmpty() || !missing.isEmpty();
    if (!missing.isEmpty()) {
        answer.text = QStringLiteral("not run: ") + missing;
    } else if (answer.answered) {
        QStringList parts;
        if (answer.done)
            parts << QStringLiteral("done");
        if (!told.isEmpty())
            parts << QStringLiteral("box: ") + told.join(QStringLiteral(" / "));
        answer.text = parts.join(QStringLiteral(", "));
        // The earlier of done and box: done at 120 ms and a box at 80 ms give 80.
        answer.ms = doneMs < 0 ? boxMs : boxMs < 0 ? doneMs : std::min(doneMs, boxMs);
    } else if (noMemory) {
        answer.text = QStringLiteral("SILENT, NO ANSWER: std::bad_alloc out of %1").arg(QLatin1String(stage));
        answer.ms = waitedMs;
    } else {
        answer.text = QStringLiteral("SILENT, NO ANSWER IN %1 s").arg(kAnswerS);
        if (watched)
            answer.text += reached ? QStringLiteral(" (the input reached %1)").arg(targetName)
                                   : QStringLiteral(" (the input never reached %1)").arg(targetName);
        answer.ms = waitedMs;
    }
    // Warnings are added to any answer, including a step that was not run.
    if (warnings.Count() > 0)
        answer.text += QStringLiteral("; %1 warning(s) of the toolkit, the first: %2").arg(warnings.Count()).arg(warnings.First());
    return answer;
}
