// What both programs that measure a run short of memory share, the main
// window's (orvane_memlimit) and Nimbra Remote's (nimbra_memlimit): the line
// each stage prints, the wait for what a stage left to the event loop, the
// address space read without the heap, the soft limit a run sets on itself,
// the watchdog for a command that never returns, and the person who answers
// the boxes and dialogs that show meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QWidget;

constexpr long long kMb = 1024 * 1024;
constexpr int kFroze = 4;     // exit status: a command never returned
constexpr int kFreezeS = 30;  // far beyond what any command takes with memory

// What the stage left for the event loop (the splash, deferred boxes and
// deletions) runs. The toolkit's own event loop, which the programs use,
// announces no idle moment to wait for.
void Settle();
// One line of the run's report, "stage: what".
void Say(const char* stage, const QString& what);

// VmSize from /proc/self/status, read without the heap, which may have no
// room left; -1 when unreadable.
long long VmSizeBytes();
// The soft address-space limit at bytes (none when negative); the hard one
// stays, so the run can lift it again.
bool SetSoftLimit(long long bytes);

// The heap's free chunks taken, so that a limit at what the process holds
// leaves no room at all, not even what the heap kept: taken from the
// system's allocator itself, past the program's, which, finding none, would
// give its reserve back for the ballast to take as well.
class CHeapBallast
{
public:
    // Its own list, made before any limit so that the limit leaves it out.
    void Prepare();
    // What the heap has free now, taken; under the limit.
    void Fill();
    void Release();

private:
    static constexpr size_t kBlocks = size_t(4) << 20;
    std::vector<void*> m_blocks;
};

// Ends a run whose command never returns: the event loop that would notice
// is the one that is stuck. Started before the limit, it needs no memory
// afterwards beyond its own stack. Meanwhile it samples the address space a
// command takes, which the limit caps and a run without one shows whole.
class CWatchdog
{
public:
    explicit CWatchdog(int limitS);
    ~CWatchdog();
    void Begin(const char* command);
    // The most address space the process held while the command ran.
    long long End();
    // A class name, which lives as long as the program.
    void OnScreen(const char* what) { m_onScreen = what; }

private:
    void Watch();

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
// answered once it has shown, as that person would answer it. A box's text is
// what the user was told; a dialog the command opens on purpose (expected,
// by class name) is noted as shown and closed with its Cancel, or Escape; any
// other is told as "a dialog" and closed. Escape that the program did not
// take is pressed again, once a second.
class CResponder : public QObject
{
public:
    explicit CResponder(CWatchdog& watchdog);
    // A new command: nothing told or shown yet, and its clock starts.
    void Clear();
    void Expect(const QStringList& classNames) { m_expected = classNames; }
    // The first box or expected dialog of the command, ms after Clear; -1: none.
    qint64 FirstAnswerMs() const;

    QStringList m_told;
    int m_unread = 0;        // boxes shown whose text the run had no memory to read
    QStringList m_shown;     // expected dialogs that showed, by class name
    qint64 m_toldMs = -1;    // the first box, ms after Clear
    qint64 m_shownMs = -1;   // the first expected dialog, ms after Clear

protected:
    // A dialog only this run knows how to answer (the print dialog, say):
    // true when answered.
    virtual bool AnswerOwn(QWidget*) { return false; }

private:
    static constexpr int kPollMs = 50;
    static constexpr int kEscapeAgainPolls = 20;

    void Poll();
    static QAbstractButton* Answer(QMessageBox* box);
    static void Close(QWidget* dialog);

    CWatchdog& m_watchdog;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QStringList m_expected;
    QPointer<QWidget> m_seen;       // shown at the last poll: answered at this one
    QPointer<QWidget> m_answered;
    int m_waited = 0;               // polls since m_answered was answered
};

// One step of a scenario as the user meets it: its input, then up to
// kAnswerS for what it is for to happen or a box to say why not. The line
// says "done", "box: <title: text>" (or both), or "SILENT" with "NO ANSWER
// IN 10 s" and whether the input reached its widget at all (the program may
// have taken it on the way), and the time until the answer.
constexpr int kAnswerS = 10;
struct StepPlan
{
    // Where the input is aimed, watched for whether it got there; null: not watched.
    QObject* target = nullptr;
    // The user's input (a click, keys, a menu and its entry): empty, or why
    // it could not be given (what it needs is not there), which ends the step.
    std::function<QString()> input;
    // Polled until true or the time is out.
    std::function<bool()> done;
    // What the user does once it is answered (Escape on a menu that opened).
    std::function<void()> after;
};
struct StepAnswer
{
    bool done = false;
    bool answered = false;
    QString text;
    qint64 ms = 0;
};
// Gives the step under a shortage: begin sets it once the run's own
// preparations are made, right before the input; lift ends it as soon as the
// step is over, before the answer's text is written. Inputs and done checks
// allocate nothing of their own: what they click is looked up before.
StepAnswer AnswerStep(CResponder& responder, const StepPlan& plan, const std::function<void()>& begin,
                      const std::function<void()>& lift);
