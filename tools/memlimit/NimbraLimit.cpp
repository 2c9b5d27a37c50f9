// Nimbra Remote short of memory, as its user meets it. The remote starts as
// its main starts it, the user types the main program's address (loopback:
// Orvane runs beside it, its remote-control server started with it) on the
// settings page and presses Refresh, and once the full state is in, opens
// the scenes page. Then the process lowers its own address-space limit to
// what it uses (no room; "filled": not even the heap's free chunks, taken
// before each step; "none" keeps it off, to see the steps answer with
// memory) and the user turns the wheel over the scene list ten times,
// presses a scene, has the window resized by the window system and
// refreshes the full state from the side menu; each step is answered within
// 10 s or is not, and a box is answered as the user would. Prints one line
// per step and "end: alive" when the window lived through them all; a
// process that ends by a signal says nothing more (measure.sh names the
// signal and the step under way), and one frozen in a step is ended by the
// watchdog.
// Usage: nimbra_memlimit <peer address> [vmsize|filled|none] [seconds to wait for the full state]
#include "LimitRun.h"

#include "Nimbra.h"
#include "ParamsCtrl.h"
#include "PopupMenu.h"
#include "PopupTab.h"
#include "RemoteRoom.h"
#include "RemoteSeams.h"
#include "RoomApplication.h"
#include "SceneList.h"
#include "SceneListWnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWindow>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kNoFullState = 8;     // exit status: the main program's full state never came
constexpr int kConnectS = 300;      // the main program opens its large show meanwhile
constexpr int kWheelTurns = 10;
constexpr int kWheelNotch = 120;    // one notch of a mouse wheel, in eighths of a degree
constexpr int kResizeBy = 120;      // pixels the window system adds each way

using nimbra::CPopupMenu;
using nimbra::Nimbra;

// A left click from the display, through the application. Not QTest's:
// when the application's guard has refused the event, QTest words a warning
// on the heap, which under the limit would be the run's own shortage.
void Click(QWidget* widget, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(widget, &event);
    }
}

// A page from the side menu, as the user reaches it: the tab, then the
// menu's button.
bool PressMenu(Nimbra& window, int button)
{
    if (window.Tab()->isVisible())
        Click(window.Tab(), window.Tab()->rect().center());
    Settle();
    if (!window.Menu()->isVisible())
        return false;
    Click(window.Menu(), window.Menu()->ButtonRect(button).center());
    Settle();
    return true;
}

bool WaitFor(const std::function<bool()>& condition, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > seconds * 1000LL)
            return false;
        QTest::qWait(50);
    }
    return true;
}

class CNimbraRun
{
public:
    // How short: the limit at what the process holds, with the heap filled
    // before each step, or no limit.
    enum Shortage
    {
        kVmSize,
        kFilled,
        kNone,
    };

    CNimbraRun(Nimbra& window, Shortage shortage)
        : m_window(window), m_shortage(shortage), m_watchdog(kFreezeS), m_responder(m_watchdog)
    {
    }

    // The address typed, Refresh pressed, the full state awaited, the
    // scenes page opened.
    bool Connect(const QString& address, int waitS);
    void Limit();
    bool Run(const char* name, const StepPlan& plan);
    StepPlan Wheel(int turn);
    StepPlan PressScene();
    StepPlan Resize();
    StepPlan Refresh();
    void End();

private:
    QScrollBar* ScrollBar() const;

    Nimbra& m_window;
    const Shortage m_shortage;
    CHeapBallast m_ballast;
    CWatchdog m_watchdog;
    CResponder m_responder;
    long long m_limit = -1;
    int m_scrolledFrom = 0;
    bool m_wasOn = false;
    QSize m_sizeBefore;
    bool m_refreshGone = false;   // the full state was let go by the refresh
};

QScrollBar* CNimbraRun::ScrollBar() const
{
    auto* area = m_window.ScenesPage()->findChild<QScrollArea*>();
    return area ? area->verticalScrollBar() : nullptr;
}

bool CNimbraRun::Connect(const QString& address, int waitS)
{
    QElapsedTimer clock;
    clock.start();
    if (!PressMenu(m_window, CPopupMenu::kSettings) || m_window.CurrentPage() != m_window.SettingsPage()) {
        Say("connected", QStringLiteral("NOT: the settings page did not open"));
        return false;
    }
    const QStringList parts = address.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = m_window.SettingsPage()->AddressEdit(i);
        edit->clear();
        QTest::keyClicks(edit, parts.value(i));
    }
    Click(m_window.SettingsPage()->RefreshButton(), m_window.SettingsPage()->RefreshButton()->rect().center());
    if (!WaitFor([this] { return m_window.FullStateReceived(); }, waitS)) {
        Say("connected", QStringLiteral("NOT: no full state from %1 after %2 s").arg(m_window.Destination()).arg(waitS));
        return false;
    }
    const qint64 stateMs = clock.elapsed();
    if (!PressMenu(m_window, CPopupMenu::kScenes) || m_window.CurrentPage() != m_window.ScenesPage()) {
        Say("connected", QStringLiteral("NOT: the scenes page did not open"));
        return false;
    }
    Settle();
    const QScrollBar* bar = ScrollBar();
    Say("connected", QStringLiteral("full state from %1 after %2 ms: %3 scenes listed, the list scrolls %4 px")
                         .arg(m_window.Destination())
                         .arg(stateMs)
                         .arg(m_window.ScenesPage()->List()->Count())
                         .arg(bar ? bar->maximum() : 0));
    return true;
}

void CNimbraRun::Limit()
{
    if (m_shortage == kFilled)
        m_ballast.Prepare();
    const long long held = VmSizeBytes();
    m_limit = m_shortage == kNone ? -1 : held;
    const QString heap = QStringLiteral("VmSize %1 MB, free in the heap %2 MB")
                             .arg(held / kMb)
                             .arg(qulonglong(mallinfo2().fordblks) / kMb);
    Say("limit", m_shortage == kNone     ? QStringLiteral("none (%1)").arg(heap)
                 : m_shortage == kFilled ? QStringLiteral("room 0 (%1, filled before each step)").arg(heap)
                                         : QStringLiteral("room 0 (%1)").arg(heap));
}

bool CNimbraRun::Run(const char* name, const StepPlan& plan)
{
    Say("start", QLatin1String(name));
    m_responder.Clear();
    const StepAnswer answer = AnswerStep(
        m_responder, plan,
        [this, name] {
            // The heap's free chunks are taken under what the process holds
            // now, so what the program gave back since (its reserve) stays
            // room under the limit that does not move, as in "actions".
            if (m_shortage == kFilled) {
                SetSoftLimit(VmSizeBytes());
                m_ballast.Fill();
            }
            SetSoftLimit(m_limit);
            m_watchdog.Begin(name);
        },
        [this] {
            m_watchdog.End();
            SetSoftLimit(-1);
        });
    Say(name, answer.text + QStringLiteral(" (%1 ms)").arg(answer.ms));
    return answer.answered;
}

StepPlan CNimbraRun::Wheel(int turn)
{
    // Down half the turns, then up again.
    const bool down = turn <= kWheelTurns / 2;
    StepPlan plan;
    auto* area = m_window.ScenesPage()->findChild<QScrollArea*>();
    if (!area) {
        plan.input = [] { return QStringLiteral("no scroll area"); };
        return plan;
    }
    // Over the middle of the page, to the scroll area's viewport, which
    // takes the wheel for the list it holds (the list itself ignores it).
    QWidget* viewport = area->viewport();
    QScrollBar* bar = area->verticalScrollBar();
    plan.target = viewport;
    plan.input = [this, viewport, bar, down] {
        m_scrolledFrom = bar->value();
        const QPoint at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, down ? -kWheelNotch : kWheelNotch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        return QString();
    };
    // Moved, or at the end it was turned towards.
    plan.done = [this, bar, down] {
        return bar->value() != m_scrolledFrom || bar->value() == (down ? bar->maximum() : bar->minimum());
    };
    return plan;
}

StepPlan CNimbraRun::PressScene()
{
    StepPlan plan;
    nimbra::CSceneList* list = m_window.ScenesPage()->List();
    plan.target = list;
    plan.input = [this, list] {
        if (list->Count() == 0)
            return QStringLiteral("no scene listed");
        m_wasOn = list->Entry(0).on;
        Click(list, list->Entry(0).cell.center());
        return QString();
    };
    plan.done = [this, list] { return list->Count() > 0 && list->Entry(0).on != m_wasOn; };
    return plan;
}

StepPlan CNimbraRun::Resize()
{
    // A window manager's resize, through the window system: the window's own
    // size is fixed, so nothing of the toolkit's asks first.
    StepPlan plan;
    plan.input = [this] {
        QWindow* handle = m_window.windowHandle();
        if (!handle)
            return QStringLiteral("no window");
        m_sizeBefore = handle->size();
        handle->resize(m_sizeBefore + QSize(kResizeBy, kResizeBy));
        return QString();
    };
    plan.done = [this] {
        const QWindow* handle = m_window.windowHandle();
        return handle && handle->size() != m_sizeBefore;
    };
    // Back to its size, as the user drags it back.
    plan.after = [this] {
        if (QWindow* handle = m_window.windowHandle())
            handle->resize(m_sizeBefore);
        Settle();
    };
    return plan;
}

StepPlan CNimbraRun::Refresh()
{
    StepPlan plan;
    plan.target = m_window.Tab();
    plan.input = [this] {
        m_refreshGone = false;
        PressMenu(m_window, CPopupMenu::kRefresh);
        m_refreshGone = !m_window.FullStateReceived();
        return QString();
    };
    // A new full state, after the refresh let the old one go.
    plan.done = [this] { return m_refreshGone && m_window.FullStateReceived(); };
    return plan;
}

void CNimbraRun::End()
{
    SetSoftLimit(-1);
    m_ballast.Release();
    Say("end", QStringLiteral("alive"));
}

// The user's steps; the run's exit status.
int Drive(Nimbra& window, const QString& address, CNimbraRun::Shortage shortage, int waitS)
{
    CNimbraRun run(window, shortage);
    if (!QTest::qWaitForWindowExposed(&window) || !run.Connect(address, waitS))
        return kNoFullState;
    run.Limit();
    for (int turn = 1; turn <= kWheelTurns; ++turn)
        run.Run(qPrintable(QStringLiteral("wheel-%1").arg(turn)), run.Wheel(turn));
    run.Run("press-scene", run.PressScene());
    run.Run("resize", run.Resize());
    run.Run("refresh", run.Refresh());
    run.End();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The run's own arguments, read without the heap before the start.
    const char* how = argc > 2 ? argv[2] : "vmsize";
    const int waitS = argc > 3 ? std::atoi(argv[3]) : kConnectS;
    const char* const shortages[] = {"vmsize", "filled", "none"};
    int shortage = -1;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(how, shortages[i]) == 0)
            shortage = i;
    if (argc < 2 || argc > 4 || waitS <= 0 || shortage < 0) {
        std::fprintf(stderr,
                     "usage: nimbra_memlimit <peer address> [vmsize|filled|none] [seconds to wait for the full state]\n");
        return 2;
    }

    // As main does; the user, from the event loop main runs.
    return nimbra::Start(argc, argv, [&](CRoomApplication& app, nimbra::Nimbra& window) {
        int status = 0;
        QTimer::singleShot(0, &app, [&] {
            status = Drive(window, QString::fromLocal8Bit(argv[1]), CNimbraRun::Shortage(shortage), waitS);
            QCoreApplication::exit(status);
        });
        app.exec();
        return status;
    });
}
