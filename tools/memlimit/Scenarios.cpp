// What a user does once memory is short, as the user meets it: the main
// window on the large show, a scene chosen and a new step added through the
// steps' Add and not yet saved, then the limit lowered to what the process
// uses (no room) and a scenario of steps, each a click or a key on the real
// widgets, answered within 10 s by what it is for, or by a box, or by
// nothing. "live": a step row, Tools > Live Board, the board's Exit,
// Ctrl+S. "again": a step row (the reserve goes back), the limit lowered
// again to what the process then uses, the File menu, Ctrl+S, another
// scene's row. "mixed": thirty steps at one limit, cycling through the
// rows, the menus, the dialogs, the DMX levels window, the print preview,
// the plan's Add fixtures, context menus, Escape, Ctrl+S and the live board;
// it may begin at a later step, where a process before it froze or ended.
// Then the limit goes, the user closes what stayed open, and Ctrl+S must
// write the show whole with the new step in it.
#include "MemLimit.h"
#include "UserActions.h"

#include "AddFixturesDlg.h"
#include "DMXLevelsDlg.h"
#include "LiveWnd.h"
#include "MemoryRoom.h"
#include "Orvane.h"
#include "Project.h"
#include "Scene.h"
#include "StepsWnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kNotAnswered = 7;   // exit status: a step had no answer
constexpr int kMixedSteps = 30;
constexpr int kRowsTried = 8;     // rows in view, clicked in turn

// The file's size and time of change, read without the heap.
struct FileStamp
{
    long long size = -1;
    long long ns = -1;
    bool operator!=(const FileStamp& other) const { return size != other.size || ns != other.ns; }
};

FileStamp StampOf(const QByteArray& path)
{
    struct stat info = {};
    if (stat(path.constData(), &info) != 0)
        return {};
    return {static_cast<long long>(info.st_size), info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

// Whether an input got to an object that has nothing to show for it (a
// table without a menu, the window's Escape): what it is for is to arrive.
class CArrival : public QObject
{
public:
    CArrival(QObject* target, QEvent::Type type) : m_target(target), m_type(type)
    {
        if (m_target)
            m_target->installEventFilter(this);
    }
    ~CArrival() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    bool Arrived() const { return m_arrived; }
    void Reset() { m_arrived = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_arrived = true;
        return false;
    }

private:
    QPointer<QObject> m_target;
    const QEvent::Type m_type;
    bool m_arrived = false;
};

// A right click and the context-menu event the display sends with it.
void RightClick(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

struct Step
{
    QString name;
    StepPlan plan;
    QStringList expected;          // dialogs the step opens on purpose, by class name
    bool realFileDialogs = false;  // the file dialog shows, else the run answers it
};

class CScenarioRun
{
public:
    CScenarioRun(Orvane& window, CPrintResponder& responder, CActionDialogs& dialogs, CWatchdog& watchdog,
                 const QString& folder)
        : m_window(window), m_responder(responder), m_dialogs(dialogs), m_watchdog(watchdog),
          m_actions(window, responder, dialogs, folder), m_parts(m_actions.Parts()),
          m_show(QFile::encodeName(dialogs.m_show)), m_tableMenu(m_parts.stepsTable ? m_parts.stepsTable->viewport() : nullptr,
                                                                   QEvent::ContextMenu),
          m_escape(&window, QEvent::KeyPress)
    {
    }

    // The unsaved change: a step added after the first through the steps'
    // Add, as the user clicks it.
    bool AddNewStep();
    // The limit at what the process holds now: no room.
    void LimitAtVmSize(const char* when);
    // Runs one step and prints its line; false when it had no answer.
    bool Run(const Step& step);
    // The limit lifted, what stayed open closed, Ctrl+S, and, the window
    // gone, the file read back; false when it did not hold the show whole
    // with the new step.
    bool SaveAndCheck(std::unique_ptr<Orvane>& window);
    const WindowParts& Parts() const { return m_parts; }

    Step StepRow();
    Step SceneRow();
    Step Menu(const char* name, QAction* title);
    Step LiveBoard();
    Step BoardExit();
    Step Dialog(const char* name, QAction* title, QAction* entry, const char* className, bool realFileDialog);
    Step DmxLevels(bool on);
    Step Preview();
    Step AddFixtures();
    Step CtrlS();
    Step HeaderMenu();
    Step StepsContextMenu();
    Step Escape();

private:
    QWidget* KeyWindow() const;
    bool LevelsShown() const;

    Orvane& m_window;
    CPrintResponder& m_responder;
    CActionDialogs& m_dialogs;
    CWatchdog& m_watchdog;
    CActionRun m_actions;
    const WindowParts& m_parts;
    const QByteArray m_show;
    long long m_limit = -1;
    ShowCount m_changed;   // the show with its new step
    int m_nextStepRow = 1;
    int m_nextSceneRow = 1;
    CArrival m_tableMenu;
    CArrival m_escape;
    FileStamp m_stamp;
};

bool CScenarioRun::AddNewStep()
{
    if (!m_window.Project().m_currentItem || !m_parts.addStep || !m_parts.addStepButton) {
        Say("change", QStringLiteral("NOT MADE: no scene chosen, or no Add among the steps' tools"));
        return false;
    }
    ClickRow(m_parts.stepsTable, 0);
    Settle();
    const ShowCount before = Count(m_window.Project());
    if (!m_parts.addStep->isEnabled()) {
        Say("change", QStringLiteral("NOT MADE: the steps' Add is disabled"));
        return false;
    }
    QTest::mouseClick(m_parts.addStepButton, Qt::LeftButton);
    Settle();
    m_changed = Count(m_window.Project());
    const bool added = m_changed.steps == before.steps + 1 && m_window.IsModified();
    Say("change", added ? QStringLiteral("a new step through the steps' Add, not saved (%1 records, %2 steps)")
                              .arg(m_changed.records)
                              .arg(m_changed.steps)
                        : QStringLiteral("NOT MADE: the steps' Add added no step"));
    return added;
}

void CScenarioRun::LimitAtVmSize(const char* when)
{
    m_limit = VmSizeBytes();
    const bool reserve = MemoryRoom::IsReserveHeld();
    Say("limit", QStringLiteral("%1: VmSize %2 MB, room 0 (the reserve %3)")
                     .arg(QLatin1String(when))
                     .arg(m_limit / kMb)
                     .arg(reserve ? QStringLiteral("held") : QStringLiteral("given back")));
}

bool CScenarioRun::Run(const Step& step)
{
    const QByteArray name = step.name.toUtf8();
    Say("start", step.name);
    m_responder.Clear();
    m_responder.Expect(step.expected);
    m_dialogs.m_unshown.clear();
    m_dialogs.m_realFileDialogs = step.realFileDialogs;
    m_tableMenu.Reset();
    m_escape.Reset();
    m_stamp = StampOf(m_show);
    if (QWidget* window = KeyWindow())
        QApplication::setActiveWindow(window);
    const StepAnswer answer = AnswerStep(
        m_responder, step.plan,
        [this, &name] {
            SetSoftLimit(m_limit);
            m_watchdog.Begin(name.constData());
        },
        [this] {
            m_watchdog.End();
            SetSoftLimit(-1);
        });
    m_dialogs.m_realFileDialogs = false;
    QString text = answer.text;
    for (const QString& title : m_dialogs.m_unshown)
        text += QStringLiteral(" / a box \"%1\" that could not be shown").arg(title);
    Say(name.constData(), text + QStringLiteral(" (%1 ms)").arg(answer.ms));
    return answer.answered;
}

QWidget* CScenarioRun::KeyWindow() const
{
    if (BoardShown(m_window))
        return m_window.LiveBoard();
    return &m_window;
}

bool CScenarioRun::LevelsShown() const
{
    const auto* levels = m_window.findChild<CDMXLevelsDlg*>();
    return levels && levels->isVisible();
}

Step CScenarioRun::StepRow()
{
    auto row = std::make_shared<int>(-1);
    Step step{QStringLiteral("step-row"), {}, {}, false};
    step.plan.target = m_parts.stepsTable ? m_parts.stepsTable->viewport() : nullptr;
    step.plan.input = [this, row] {
        const CScene* scene = m_window.Project().m_currentItem;
        if (!scene || !m_parts.stepsTable)
            return QStringLiteral("no scene chosen");
        const int rows = qMin(kRowsTried, m_parts.stepsTable->rowCount());
        if (rows < 2)
            return QStringLiteral("too few steps");
        *row = m_nextStepRow++ % rows;
        if (scene->m_steps.value(*row) == scene->m_currentStep)
            *row = m_nextStepRow++ % rows;
        ClickRow(m_parts.stepsTable, *row);
        return QString();
    };
    step.plan.done = [this, row] {
        const CScene* scene = m_window.Project().m_currentItem;
        return scene && scene->m_currentStep && scene->m_currentStep == scene->m_steps.value(*row);
    };
    return step;
}

Step CScenarioRun::SceneRow()
{
    auto row = std::make_shared<int>(-1);
    Step step{QStringLiteral("scene-row"), {}, {}, false};
    step.plan.target = m_parts.scenes ? m_parts.scenes->viewport() : nullptr;
    step.plan.input = [this, row] {
        const CProject& project = m_window.Project();
        const int rows = m_parts.scenes ? qMin(kRowsTried, m_parts.scenes->rowCount()) : 0;
        if (rows < 2)
            return QStringLiteral("too few scenes");
        *row = m_nextSceneRow++ % rows;
        if (project.m_scenes.value(*row) == project.m_currentItem)
            *row = m_nextSceneRow++ % rows;
        ClickRow(m_parts.scenes, *row);
        return QString();
    };
    step.plan.done = [this, row] {
        const CProject& project = m_window.Project();
        return project.m_currentItem && project.m_currentItem == project.m_scenes.value(*row);
    };
    return step;
}

Step CScenarioRun::Menu(const char* name, QAction* title)
{
    Step step{QLatin1String(name), {}, {}, false};
    step.plan.target = m_parts.menuBar;
    step.plan.input = [this, title] {
        if (!title)
            return QStringLiteral("no such menu");
        OpenMenu(m_parts, title);
        return QString();
    };
    step.plan.done = [title] { return title && title->menu()->isVisible(); };
    step.plan.after = CloseMenus;
    return step;
}

Step CScenarioRun::LiveBoard()
{
    Step step{QStringLiteral("live-board"), {}, {}, false};
    step.plan.target = m_parts.menuBar;
    step.plan.input = [this] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open already");
        if (QMenu* menu = OpenMenu(m_parts, m_parts.toolsMenu))
            Choose(menu, m_parts.live);
        return QString();
    };
    step.plan.done = [this] { return BoardShown(m_window); };
    step.plan.after = CloseMenus;
    return step;
}

Step CScenarioRun::BoardExit()
{
    Step step{QStringLiteral("board-exit"), {}, {}, false};
    CLiveWnd* board = m_window.LiveBoard();
    step.plan.target = board ? board->ExitButton() : nullptr;
    step.plan.input = [this] {
        if (!BoardShown(m_window))
            return QStringLiteral("no live board open");
        QTest::mouseClick(m_window.LiveBoard()->ExitButton(), Qt::LeftButton);
        return QString();
    };
    step.plan.done = [this] { return !BoardShown(m_window) && !m_window.IsLiveOpen(); };
    return step;
}

Step CScenarioRun::Dialog(const char* name, QAction* title, QAction* entry, const char* className,
                          bool realFileDialog)
{
    Step step{QLatin1String(name), {}, {QLatin1String(className)}, realFileDialog};
    step.plan.target = m_parts.menuBar;
    step.plan.input = [this, title, entry] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        if (!entry)
            return QStringLiteral("no such entry");
        if (QMenu* menu = OpenMenu(m_parts, title))
            Choose(menu, entry);
        return QString();
    };
    step.plan.done = [this] { return m_responder.m_shownMs >= 0; };
    step.plan.after = CloseMenus;
    return step;
}

Step CScenarioRun::DmxLevels(bool on)
{
    Step step{on ? QStringLiteral("dmx-levels-on") : QStringLiteral("dmx-levels-off"), {}, {}, false};
    step.plan.target = m_parts.dmxLevelsButton;
    step.plan.input = [this, on] {
        if (!m_parts.dmxLevelsButton)
            return QStringLiteral("no DMX levels button");
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        if (LevelsShown() == on)
            return on ? QStringLiteral("the DMX levels window is open already")
                      : QStringLiteral("the DMX levels window is not open");
        QTest::mouseClick(m_parts.dmxLevelsButton, Qt::LeftButton);
        return QString();
    };
    step.plan.done = [this, on] { return LevelsShown() == on; };
    return step;
}

Step CScenarioRun::Preview()
{
    Step step = Dialog("preview", m_parts.fileMenu, m_parts.preview, "QPrintPreviewDialog", false);
    return step;
}

Step CScenarioRun::AddFixtures()
{
    Step step{QStringLiteral("add-fixtures"), {}, {}, false};
    step.plan.target = m_parts.addFixturesButton;
    const auto dialog = [this]() -> CAddFixturesDlg* {
        auto* shown = m_window.findChild<CAddFixturesDlg*>();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    step.plan.input = [this] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        if (!m_parts.addFixturesButton || !m_parts.addFixtures->isEnabled())
            return QStringLiteral("no Add fixtures button");
        QTest::mouseClick(m_parts.addFixturesButton, Qt::LeftButton);
        return QString();
    };
    step.plan.done = [dialog] { return dialog() != nullptr; };
    // Its Cancel.
    step.plan.after = [dialog] {
        if (CAddFixturesDlg* shown = dialog())
            for (QAbstractButton* button : shown->GetButtons()->buttons())
                if (shown->GetButtons()->buttonRole(button) == QDialogButtonBox::RejectRole)
                    QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    };
    return step;
}

Step CScenarioRun::CtrlS()
{
    Step step{QStringLiteral("ctrl+s"), {}, {}, false};
    step.plan.target = m_parts.save;
    step.plan.input = [this] {
        QTest::keyClick(KeyWindow(), Qt::Key_S, Qt::ControlModifier);
        return QString();
    };
    // Written: the file changed and the show is no longer modified.
    step.plan.done = [this] { return !m_window.IsModified() && StampOf(m_show) != m_stamp; };
    return step;
}

Step CScenarioRun::HeaderMenu()
{
    Step step{QStringLiteral("context-menu"), {}, {}, false};
    QHeaderView* header = m_parts.scenes ? m_parts.scenes->horizontalHeader() : nullptr;
    step.plan.target = header ? header->viewport() : nullptr;
    step.plan.input = [this, header] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        if (!header)
            return QStringLiteral("no scenes table");
        RightClick(header->viewport(), QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                                              header->height() / 2));
        return QString();
    };
    step.plan.done = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; };
    step.plan.after = CloseMenus;
    return step;
}

Step CScenarioRun::StepsContextMenu()
{
    // The steps table has no menu of its own: the input is for it to arrive.
    Step step{QStringLiteral("steps-context"), {}, {}, false};
    step.plan.target = m_parts.stepsTable ? m_parts.stepsTable->viewport() : nullptr;
    step.plan.input = [this] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        if (!m_parts.stepsTable)
            return QStringLiteral("no steps table");
        const QModelIndex cell = m_parts.stepsTable->model()->index(0, 0);
        RightClick(m_parts.stepsTable->viewport(), m_parts.stepsTable->visualRect(cell).center());
        return QString();
    };
    step.plan.done = [this] { return m_tableMenu.Arrived() || QApplication::activePopupWidget(); };
    step.plan.after = CloseMenus;
    return step;
}

Step CScenarioRun::Escape()
{
    // Escape on the main window opens nothing: it is for the window to have it.
    Step step{QStringLiteral("escape"), {}, {}, false};
    step.plan.target = &m_window;
    step.plan.input = [this] {
        if (BoardShown(m_window))
            return QStringLiteral("the live board is open");
        QTest::keyClick(&m_window, Qt::Key_Escape);
        return QString();
    };
    step.plan.done = [this] { return m_escape.Arrived(); };
    return step;
}

bool CScenarioRun::SaveAndCheck(std::unique_ptr<Orvane>& window)
{
    SetSoftLimit(-1);
    Say("start", QStringLiteral("close"));
    m_actions.CloseWhatStayedOpen();
    Say("start", QStringLiteral("save"));
    m_responder.Clear();
    m_dialogs.m_unshown.clear();
    if (!m_window.IsModified())
        m_window.SetModified(true);
    const ShowCount inMemory = Count(m_window.Project());
    QApplication::setActiveWindow(&m_window);
    m_watchdog.Begin("save");
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&m_window, Qt::Key_S, Qt::ControlModifier);
    Settle();
    m_watchdog.End();
    const qint64 ms = clock.elapsed();
    const bool saved = !m_window.IsModified();
    QStringList told = m_responder.m_told;
    for (const QString& title : m_dialogs.m_unshown)
        told << QStringLiteral("a box \"%1\" that could not be shown").arg(title);
    // Read with the window gone, which holds the show once already.
    window.reset();
    const ShowCount onDisk = CountInFile(m_dialogs.m_show);
    const bool whole = saved && onDisk.records == m_changed.records && onDisk.steps == m_changed.steps;
    QString said;
    if (whole)
        said = QStringLiteral("written whole, %1 records, the new step saved").arg(onDisk.records);
    else if (!saved)
        said = QStringLiteral("NOT WRITTEN");
    else
        said = QStringLiteral("NOT WHOLE: %1 records and %2 steps in the file, %3 and %4 with the new step")
                   .arg(onDisk.records)
                   .arg(onDisk.steps)
                   .arg(m_changed.records)
                   .arg(m_changed.steps);
    if (inMemory.records != m_changed.records || inMemory.steps != m_changed.steps)
        said += QStringLiteral(" (the show now holds %1 records, %2 steps)").arg(inMemory.records).arg(inMemory.steps);
    if (!told.isEmpty())
        said += QStringLiteral(", told: ") + told.join(QStringLiteral(" / "));
    Say("save", said + QStringLiteral(" (%1 ms)").arg(ms));
    return whole;
}

// The steps of each scenario, made when they are due: what they click is
// looked up as the window stands then.
using StepMaker = std::function<Step(CScenarioRun&)>;

std::vector<StepMaker> MixedSteps(const WindowParts& parts)
{
    // The live board last: while it shows, a stuck Exit leaves the user
    // nothing else to click.
    return {
        [](CScenarioRun& run) { return run.StepRow(); },
        [](CScenarioRun& run) { return run.SceneRow(); },
        [&parts](CScenarioRun& run) { return run.Menu("file-menu", parts.fileMenu); },
        [&parts](CScenarioRun& run) { return run.Menu("tools-menu", parts.toolsMenu); },
        [&parts](CScenarioRun& run) { return run.Dialog("options", parts.toolsMenu, parts.options, "COptionsDlg", false); },
        [&parts](CScenarioRun& run) { return run.Dialog("about", parts.helpMenu, parts.about, "CAboutDlg", false); },
        [&parts](CScenarioRun& run) {
            return run.Dialog("shortcuts", parts.helpMenu, parts.shortcuts, "CShortCutsDlg", false);
        },
        [](CScenarioRun& run) { return run.DmxLevels(true); },
        [](CScenarioRun& run) { return run.DmxLevels(false); },
        [&parts](CScenarioRun& run) { return run.Dialog("open-dialog", parts.fileMenu, parts.open, "QFileDialog", true); },
        [&parts](CScenarioRun& run) {
            return run.Dialog("save-as-dialog", parts.fileMenu, parts.saveAs, "QFileDialog", true);
        },
        [](CScenarioRun& run) { return run.Preview(); },
        [](CScenarioRun& run) { return run.AddFixtures(); },
        [](CScenarioRun& run) { return run.CtrlS(); },
        [](CScenarioRun& run) { return run.HeaderMenu(); },
        [](CScenarioRun& run) { return run.StepsContextMenu(); },
        [](CScenarioRun& run) { return run.Escape(); },
        [](CScenarioRun& run) { return run.LiveBoard(); },
        [](CScenarioRun& run) { return run.BoardExit(); },
    };
}

} // namespace

QStringList ScenarioNames()
{
    return {QStringLiteral("live"), QStringLiteral("again"), QStringLiteral("mixed")};
}

int Scenario(const QString& folder, const QString& name, int first)
{
    CWatchdog watchdog(kFreezeS);
    CPrintResponder responder(watchdog);
    auto dialogs = std::make_shared<CActionDialogs>();
    int status = 0;
    std::unique_ptr<Orvane> window = StartOnLargeShow(folder, dialogs, responder, status);
    if (!window)
        return status;
    CScenarioRun run(*window, responder, *dialogs, watchdog, folder);
    if (!run.AddNewStep())
        return kNotOpened;
    Settle();

    int unanswered = 0;
    const auto step = [&](const Step& made) {
        if (!run.Run(made))
            ++unanswered;
    };
    run.LimitAtVmSize("at the start");
    if (name == QLatin1String("live")) {
        step(run.StepRow());
        step(run.LiveBoard());
        step(run.BoardExit());
        step(run.CtrlS());
    } else if (name == QLatin1String("again")) {
        step(run.StepRow());
        run.LimitAtVmSize("again");
        step(run.Menu("file-menu", run.Parts().fileMenu));
        step(run.CtrlS());
        step(run.SceneRow());
    } else {
        const std::vector<StepMaker> steps = MixedSteps(run.Parts());
        for (int i = first; i < kMixedSteps; ++i)
            step(steps[size_t(i) % steps.size()](run));
    }
    const bool whole = run.SaveAndCheck(window);
    if (!whole)
        return kNotWhole;
    return unanswered > 0 ? kNotAnswered : 0;
}
