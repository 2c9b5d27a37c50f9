// The stand-alone page driven as a user drives it, against simulated
// interfaces: scenes dragged between the tables and onto the buttons, trigger
// and schedule controls, the tool-bar patches, and Save in Memory reaching
// the interface's memory image.
#include "StandAloneWnd.h"

#include "SummerDatesDlg.h"

#include "ControlSeams.h"
#include "DeviceManager.h"
#include "FakeLinkClock.h"
#include "MemoryCodecs.h"
#include "OpenPage.h"
#include "OVHourEdit.h"
#include "Readable.h"
#include "WholeTexts.h"
#include "SaButtons.h"
#include "SaTableWnd.h"
#include "SaTimeLine.h"
#include "Scene.h"
#include "ScrollSaWnd.h"
#include "SimulatedFtdi.h"
#include "Step.h"
#include "TestShow.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drags end where the test says; message boxes are recorded and closed.
class PageSeams : public CControlSeams
{
public:
    // Message boxes are never shown: their text is recorded and they count as rejected. Any other
    // dialog is recorded by class name, handed to onDialog, and answered with dialogResult, so a
    // test scripts both what the user types and which button ends the dialog.
    int Exec(QDialog* dialog) override
    {
        // qobject_cast yields null for anything that is not a QMessageBox, so every other dialog
        // falls through to the recording below.
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            warnings.append(box->text());
            return QDialog::Rejected;
        }
        // The summer-time test counts these entries to prove when a check opens the dates dialog
        // and when it does not.
        dialogs.append(QString::fromLatin1(dialog->metaObject()->className()));
        if (onDialog)
            onDialog(dialog);
        return dialogResult;
    }
    // Stands in for the user picking the first entry of a context menu; the button-grid test
    // relies on that first entry being the one that empties a right-clicked button.
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        // An empty menu acts as if the user dismissed it.
        if (menu->actions().isEmpty())
            return nullptr;
        QAction* a = menu->actions().first();
        a->trigger();
        return a;
    }
    // Replays a drag synchronously on the target widget: enter, move and drop, all at the point
    // the test chose. Because the page's drag runs inside this call, the page sees the result
    // before the mouse press that began it has been released.
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions) override
    {
        // Counted before the target check, so a test can prove a drag started even when no drop
        // was meant to land.
        ++drags;
        if (!target)
            return Qt::IgnoreAction;
        QDragEnterEvent enter(at, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A target that refuses the enter gets no move and no drop, so its own drop handling is
        // never reached.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        // The drop always offers a move, whatever actions the source allowed.
        QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // Kept for the test to read after DragRow returns, since DragRow has no result of its own.
        dropped = drop.isAccepted();
        return dropped ? Qt::MoveAction : Qt::IgnoreAction;
    }

    // target and at are set by DragRow before each drag; at is in the target widget's coordinates.
    QWidget* target = nullptr;
    QPoint at;
    bool dropped = false;
    int drags = 0;
    QStringList warnings;
    QStringList dialogs;
    // Defaults to Cancel, so a dialog the test did not expect changes nothing.
    int dialogResult = QDialog::Rejected;
    // Runs on every non-message dialog before its result is returned, so it can fill in fields
    // even when the result is Cancel.
    std::function<void(QDialog*)> onDialog;
};

} // namespace

// Each test builds interfaces and scenes first, then calls Open, then drives the page through
// clicks, drags and control changes. Member order matters: the simulated FTDI is built with the
// fake clock's address, and scope is built from the FTDI.
class StandAlonePageTest : public ::testing::Test
{
protected:
    // The seams are installed before any page exists, so every dialog, menu and drag the page
    // starts goes through PageSeams. The device manager reads time from the fake clock.
    StandAlonePageTest() { SetControlSeams(seams); manager.SetClock(&clock); }
    ~StandAlonePageTest() override
    {
        // The page is destroyed while the seams are still installed, and only then are they
        // removed.
        window.reset();
        SetControlSeams(nullptr);
    }

    // Adds a simulated interface and connects it through the manager, giving it the family, an
    // optional second port, memory support and a first universe of 16 channels. The family is set
    // on both the device and its simulated memory so the two agree.
    CUsbDevice* AddInterface(quint32 family, bool secondPort = false)
    {
        // The index is the number of interfaces added so far: a third call gives index 2 and the
        // name "SA2".
        const int index = int(interfaces.size());
        ftdi.AddInterface("SA" + std::to_string(index), "Memory");
        CUsbDevice* device = manager.ConnectUsbDevice(manager.UsbDeviceListSize(), index, 0x9321);
        EXPECT_NE(device, nullptr);
        device->m_family = family;
        device->m_hasSecondPort = secondPort;
        device->EnableMemory();
        device->m_saSettings->m_universe1 = 0;
        device->m_saSettings->m_channelCount1 = 16;
        ftdi.Simulator(index).m_memory.m_family = family;
        interfaces.push_back(device);
        return device;
    }
    // Appends a scene at the end of the project with the given number of one-second steps.
    // UpdateDuration runs after the steps are in so the duration covers them. steps = 0 gives a
    // scene the page lists in no table.
    CScene* AddScene(const QString& name, int steps = 1)
    {
        CScene* scene = show.project.NewScene(show.project.m_scenes.size(), name);
        for (int i = 0; i < steps; ++i) {
            auto* step = new CStep(scene, false);
            step->m_hold = 1000;
            scene->m_steps.append(step);
        }
        scene->UpdateDuration();
        return scene;
    }
    // Builds a new scroll window from the manager's current state, replacing any earlier one, and
    // returns the page inside it.
    CStandAloneWnd& Open()
    {
        window = OpenStandAlonePage(manager);
        return *window->Page();
    }
    CStandAloneWnd& Page() { return *window->Page(); }
    void ClickRow(CSaTableWnd* table, int row)
    {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport rather than
        // the table widget.
        const QRect r = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Presses on a row and moves away with the button held, as a user starts a drag.
    void DragRow(CSaTableWnd* table, int row, QWidget* target, QPoint at)
    {
        // Must be set before the press: the drag runs, and ends, inside the move events below.
        seams->target = target;
        seams->at = at;
        // Cleared so a refused drag does not report the previous drag's drop.
        seams->dropped = false;
        const QPoint p = table->visualItemRect(table->item(row, 0)).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        // The steps grow to 40 px so the movement passes the application's drag start distance and
        // the table begins its drag.
        for (int dx : {5, 20, 40}) {
            // A move carries no triggering button, only the held left button in buttons().
            QMouseEvent move(QEvent::MouseMove, p + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(table->viewport(), &move);
        }
        // By the time of the release the drag and its drop have already run.
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // Column 0 holds the scene name; rows are read top to bottom.
    QStringList Names(CSaTableWnd* table)
    {
        QStringList names;
        for (int r = 0; r < table->rowCount(); ++r)
            names.append(table->item(r, 0)->text());
        return names;
    }
    // Device i is taken in the manager's order and mapped through its device index to the
    // simulator, which need not share that index.
    CSimulatedMemory& Memory(int i) { return ftdi.Simulator(manager.Devices()[std::size_t(i)]->m_deviceIndex).m_memory; }

    std::shared_ptr<PageSeams> seams = std::make_shared<PageSeams>();
    CFakeLinkClock clock;
    CSimulatedFtdi ftdi{&clock};
    CSimulatedFtdi::Scope scope{ftdi};
    CDeviceManager manager;
    TestShow show;
    std::vector<CUsbDevice*> interfaces;
    std::unique_ptr<CScrollSaWnd> window;
};

// With no interface the combo boxes still hold their fixed choices, Save and the interface
// controls are disabled, and with no current scene the trigger controls are disabled and the
// remote box shows no choice.
TEST_F(StandAlonePageTest, WithoutInterfaceEveryControlExistsAndTriggersAreDisabled)
{
    CStandAloneWnd& page = Open();
    EXPECT_EQ(page.DeviceList()->count(), 0);
    QStringList universes;
    for (int i = 0; i < page.Universe1Box()->count(); ++i)
        universes.append(page.Universe1Box()->itemText(i));
    EXPECT_EQ(universes, (QStringList{"U1", "U2", "U3", "U4"}));
    EXPECT_EQ(page.Universe2Box()->count(), 4);
    EXPECT_EQ(page.DmxInLevelBox()->itemText(0), "1") << "no empty level";
    EXPECT_EQ(page.DmxInLevelBox()->itemText(6), "7");
    EXPECT_EQ(page.RemoteBox()->count(), 11);
    EXPECT_EQ(page.ContactBox()->count(), 16);
    EXPECT_EQ(page.DmxInChannelBox()->count(), 256);
    EXPECT_FALSE(page.SaveButton()->isEnabled()) << "nothing to write to";
    for (QWidget* w : std::initializer_list<QWidget*>{page.ModeBox(), page.Universe1Box(), page.Bits16Box(),
                                                      page.UpdateClockButton()})
        EXPECT_FALSE(w->isEnabled());
    // No scene is current: every trigger control is cleared and disabled.
    EXPECT_EQ(page.CurrentScene(), nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{
             page.RemoteBox(), page.ContactBox(), page.DmxInChannelBox(), page.DmxInLevelBox(), page.RepeatBox(),
             page.RepeatEdit(), page.StartBox(), page.StartEdit(), page.StartCalendar(), page.EndBox(),
             page.EndEdit(), page.EndCalendar(), page.DayBox(0), page.DayBox(6)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(page.Buttons()->IsActive());
    EXPECT_EQ(page.RemoteBox()->currentIndex(), -1);
}

// Only scenes with steps are listed. A row dragged onto its own table or onto the device list is
// refused. A drag from the available table to the memory table moves the row and sets the scene's
// memory flag, and a drag back clears it.
TEST_F(StandAlonePageTest, RowsDropOnlyOnTheOtherTable)
{
    AddScene("A");
    AddScene("B");
    AddScene("Empty", 0);
    CStandAloneWnd& page = Open();
    EXPECT_EQ(Names(page.AvailableTable()), (QStringList{"A", "B"})) << "scenes without steps are in no table";
    QTableWidgetItem* cell = page.AvailableTable()->item(0, 0);
    EXPECT_FALSE(cell->flags() & Qt::ItemIsEditable);

    struct Case
    {
        const char* what;
        QWidget* target;
    };
    // Both refusals use row 0 at the same point; after each, both tables must be unchanged.
    for (const Case& c : {Case{"the same table", page.AvailableTable()->viewport()},
                          Case{"the device list", page.DeviceList()->viewport()}}) {
        DragRow(page.AvailableTable(), 0, c.target, QPoint(20, 10));
        EXPECT_FALSE(seams->dropped) << c.what;
        EXPECT_EQ(Names(page.AvailableTable()), (QStringList{"A", "B"})) << c.what;
        EXPECT_EQ(page.MemoryTable()->rowCount(), 0) << c.what;
    }
    // Checked after the loop: with no drag started, the refusals above would prove nothing.
    ASSERT_GT(seams->drags, 0) << "the drag started";

    DragRow(page.AvailableTable(), 1, page.MemoryTable()->viewport(), QPoint(20, 10));
    EXPECT_TRUE(seams->dropped);
    // Scene 1 is "B", the row dragged from row 1.
    EXPECT_TRUE(show.project.m_scenes[1]->m_memory);
    EXPECT_EQ(Names(page.MemoryTable()), QStringList{"B"});
    EXPECT_EQ(Names(page.AvailableTable()), QStringList{"A"});

    // Within the memory table nothing moves; back to the available table it leaves memory.
    DragRow(page.MemoryTable(), 0, page.MemoryTable()->viewport(), QPoint(20, 10));
    EXPECT_FALSE(seams->dropped);
    DragRow(page.MemoryTable(), 0, page.AvailableTable()->viewport(), QPoint(20, 10));
    EXPECT_TRUE(seams->dropped);
    EXPECT_FALSE(show.project.m_scenes[1]->m_memory);
    // Action 0 is disabled once the memory table is empty.
    EXPECT_FALSE(page.Action(0)->isEnabled()) << "nothing left to clear";
}

// Scene B, in memory, holds remote key 4. Picking key 4 for scene A, which is not in memory, puts
// A in memory and clears B's key, so one key is never held by two scenes.
TEST_F(StandAlonePageTest, RemoteKeyOutsideMemoryPutsTheSceneInAndTakesTheKeyFromOthers)
{
    CScene* a = AddScene("A");
    CScene* b = AddScene("B");
    b->m_memory = 1;
    b->m_schedule.m_remoteKey = 4;
    CStandAloneWnd& page = Open();
    ClickRow(page.AvailableTable(), 0);
    ASSERT_EQ(page.CurrentScene(), a);
    ASSERT_TRUE(page.RemoteBox()->isEnabled());
    // On this box the index equals the stored key: index 4 stores key 4.
    page.RemoteBox()->setCurrentIndex(4);
    EXPECT_TRUE(a->m_memory);
    EXPECT_EQ(a->m_schedule.m_remoteKey, 4);
    EXPECT_EQ(b->m_schedule.m_remoteKey, 0);
    // A is listed before B, though A entered memory last.
    EXPECT_EQ(Names(page.MemoryTable()), (QStringList{"A", "B"}));
}

// Action 4 puts all twelve scenes in memory and gives buttons 0 to 9 to the first ten in project
// order. Scene 11 loses button 3 to scene 4, leaving scenes 11 and 12 with no button (-1).
TEST_F(StandAlonePageTest, PatchAllButtonsGivesTheFirstTenScenesButtonsInOrder)
{
    std::vector<CScene*> scenes;
    for (int i = 0; i < 12; ++i)
        scenes.push_back(AddScene(QStringLiteral("S%1").arg(i + 1)));
    scenes[11]->m_schedule.m_button = -1;
    scenes[10]->m_schedule.m_button = 3;   // taken by scene 4 below
    CStandAloneWnd& page = Open();
    page.Action(4)->trigger();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(scenes[std::size_t(i)]->m_schedule.m_button, i) << i;
        EXPECT_EQ(page.Buttons()->SceneAt(i), scenes[std::size_t(i)]);
    }
    EXPECT_EQ(scenes[10]->m_schedule.m_button, -1) << "its button went to scene 4";
    EXPECT_EQ(scenes[11]->m_schedule.m_button, -1);
    EXPECT_EQ(page.MemoryTable()->rowCount(), 12);
}

// Two scenes on button 2 show the later one. Dropping a memory row on a button assigns it, and
// dropping it on another button moves it. A drop from outside the page is refused, and the
// right-click menu empties a button.
TEST_F(StandAlonePageTest, ButtonGridTakesDropsMovesAndRemoves)
{
    CScene* a = AddScene("A");
    CScene* b = AddScene("B");
    a->m_memory = b->m_memory = 1;
    a->m_schedule.m_button = 2;
    b->m_schedule.m_button = 2;
    CStandAloneWnd& page = Open();
    CSaButtons* grid = page.Buttons();
    EXPECT_EQ(grid->SceneAt(2), b) << "the later scene on one button shows";

    ClickRow(page.MemoryTable(), 0);
    ASSERT_EQ(page.CurrentScene(), a);
    DragRow(page.MemoryTable(), 0, grid, grid->ButtonRect(7).center());
    EXPECT_TRUE(seams->dropped);
    EXPECT_EQ(grid->SceneAt(7), a);
    EXPECT_EQ(a->m_schedule.m_button, 7);
    DragRow(page.MemoryTable(), 0, grid, grid->ButtonRect(8).center());
    EXPECT_EQ(grid->SceneAt(8), a);
    EXPECT_EQ(grid->SceneAt(7), nullptr) << "a drop moves the scene";

    // A drag from elsewhere carrying the same kind of rows is not a scene of the page.
    QMimeData foreign;
    // An empty payload of the MIME type Qt's item views use for dragged rows, so only the type
    // matches a page drag.
    foreign.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
    QDragEnterEvent enter(grid->ButtonRect(0).center(), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Sent even though the enter was refused, to show the grid refuses the drop on its own as
    // well.
    QDropEvent drop(grid->ButtonRect(0).center(), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &drop);
    EXPECT_EQ(grid->SceneAt(0), nullptr);

    // The right click opens a menu; ExecMenu picks its first entry.
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, grid->ButtonRect(8).center());
    EXPECT_EQ(grid->SceneAt(8), nullptr) << "Remove empties the button";
    EXPECT_EQ(a->m_schedule.m_button, -1);
}

// Two family-2 interfaces: the modes sum to 1, so one has mode 0 (master) and the other mode 1.
// Choosing master for the shown interface makes the other a slave.
TEST_F(StandAlonePageTest, OnlyOneFamily2InterfaceIsMaster)
{
    CUsbDevice* first = AddInterface(2);
    CUsbDevice* second = AddInterface(2);
    CStandAloneWnd& page = Open();
    EXPECT_EQ(first->m_saSettings->m_mode + second->m_saSettings->m_mode, 1);
    EXPECT_EQ(page.DeviceList()->count(), 2);
    // Making the shown one master makes the other a slave.
    CUsbDevice* shown = page.CurrentDevice();
    ASSERT_TRUE(shown);
    CUsbDevice* other = shown == first ? second : first;
    // Set to 1 first so the move to 0 is a real change and the combo box signals it, even if the
    // shown interface was already master.
    page.ModeBox()->setCurrentIndex(1);
    page.ModeBox()->setCurrentIndex(0);
    EXPECT_EQ(shown->m_saSettings->m_mode, 0);
    EXPECT_EQ(other->m_saSettings->m_mode, 1);
}

// At 23:10:30, A starts at 23:10 with seconds dropped. B would start at the same minute, so it
// moves one whole hour on to 00:10, which crosses midnight and makes its from date 2 June.
TEST_F(StandAlonePageTest, ADuplicateStartMovesOnByWholeHours)
{
    CScene* a = AddScene("A");
    CScene* b = AddScene("B");
    a->m_memory = b->m_memory = 1;
    CStandAloneWnd& page = Open();
    // m_now stands in for the page's reading of the current time, so the start taken from it is
    // fixed.
    page.m_now = [] { return QDateTime(QDate(2024, 6, 1), QTime(23, 10, 30)); };
    ClickRow(page.MemoryTable(), 0);
    page.StartBox()->setChecked(true);
    EXPECT_EQ(a->m_schedule.m_startTime, QTime(23, 10).msecsSinceStartOfDay());
    EXPECT_EQ(a->m_schedule.m_fromDate, QDate(2024, 6, 1));
    ClickRow(page.MemoryTable(), 1);
    ASSERT_EQ(page.CurrentScene(), b);
    page.StartBox()->setChecked(true);
    EXPECT_EQ(b->m_schedule.m_startTime, QTime(0, 10).msecsSinceStartOfDay()) << "an hour on, past midnight";
    EXPECT_EQ(b->m_schedule.m_fromDate, QDate(2024, 6, 2));
    EXPECT_EQ(page.StartEdit()->GetTime(), QTime(0, 10));
    EXPECT_TRUE(page.DayBox(0)->isEnabled());
}

// A full session: one scene dragged into memory and onto button 1, given a start at 20:15 on 1
// June, and saved. The simulated memory then holds a scene count of 1 and, in the scene's trigger
// bytes, the button and the packed start date and time.
TEST_F(StandAlonePageTest, AUserProgramsAnInterfaceAndSavesItsMemory)
{
    AddInterface(2);
    AddScene("Intro");
    CScene* show1 = AddScene("Show");
    CStandAloneWnd& page = Open();
    ASSERT_EQ(page.DeviceList()->count(), 1);
    EXPECT_TRUE(page.DeviceList()->item(0)->text().startsWith("Device #1 : "));
    // Save stays disabled until the memory holds a scene.
    EXPECT_FALSE(page.SaveButton()->isEnabled()) << "nothing in memory yet";

    // Drag "Show" into memory, onto button 1, and give it a schedule.
    ClickRow(page.AvailableTable(), 1);
    DragRow(page.AvailableTable(), 1, page.MemoryTable()->viewport(), QPoint(20, 10));
    ASSERT_TRUE(show1->m_memory);
    // After the drag, "Show" is the only memory row.
    ClickRow(page.MemoryTable(), 0);
    DragRow(page.MemoryTable(), 0, page.Buttons(), page.Buttons()->ButtonRect(0).center());
    EXPECT_EQ(show1->m_schedule.m_button, 0);
    page.m_now = [] { return QDateTime(QDate(2024, 6, 1), QTime(20, 15)); };
    page.StartBox()->setChecked(true);
    EXPECT_GT(page.MemoryGauge()->value(), 0);

    ASSERT_TRUE(page.SaveButton()->isEnabled());
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    EXPECT_TRUE(seams->warnings.isEmpty()) << seams->warnings.join("; ").toStdString();
    const CSimulatedMemory& m = Memory(0);
    // The byte at address 1 holds the scene count.
    EXPECT_EQ(m.Bytes(1, 1), std::vector<quint8>{1}) << "one scene";
    const quint32 at = m.SceneAt(1);
    ASSERT_NE(at, 0u);
    const std::vector<quint8> triggers = m.Bytes(at + CSimulatedMemory::kTriggersInScene, 12);
    // The high four bits hold the button number: button index 0 is stored as 1.
    EXPECT_EQ(triggers[0] >> 4, 1) << "button 1";
    // The start date is at offset 4 of the triggers and the start time at offset 6, each packed
    // into 16 bits.
    EXPECT_EQ(m.U16At(at + CSimulatedMemory::kTriggersInScene + 4), PackDeviceDate(QDate(2024, 6, 1)));
    EXPECT_EQ(m.U16At(at + CSimulatedMemory::kTriggersInScene + 6), PackDeviceTime(QTime(20, 15)));
    // The page ends enabled after Save.
    EXPECT_TRUE(page.isEnabled());
}

// The page with an interface and scenes, as a picture when a folder is named
// (ORVANE_SCREENSHOT_DIR); otherwise it only paints.
TEST_F(StandAlonePageTest, PaintsWithAnInterfaceAndScenes)
{
    // true gives the interface a second port.
    AddInterface(2, true);
    const char* names[] = {"Opening", "Warm wash", "Chase", "Blue night", "Finale", "Empty stage"};
    for (const char* n : names)
        AddScene(QString::fromLatin1(n), 3);
    CStandAloneWnd& page = Open();
    // Action 4 puts every scene in memory and on the buttons.
    page.Action(4)->trigger();   // every scene in memory, on the buttons
    // Set on the project after the action, not through the page.
    show.project.m_scenes[4]->m_memory = 0;
    // Today at 09:00, so the picture shows the current date.
    page.m_now = [] { return QDateTime(QDate::currentDate(), QTime(9, 0)); };
    ClickRow(page.MemoryTable(), 0);
    page.StartBox()->setChecked(true);
    page.RepeatBox()->setChecked(true);
    ClickRow(page.MemoryTable(), 2);
    page.StartBox()->setChecked(true);
    page.TimeLine()->OnZoomIn();
    page.TimeLine()->OnZoomIn();
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    // Without the variable the picture is taken but not written.
    const QByteArray dir = qgetenv("ORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/standalone-page.png")));
    }
}

// With the fonts of this machine, at the page's layout grown only where they
// need it: every choice and option reads whole (both I/O choices among them),
// no control lies over another (the schedule calendars' last week row clear
// of the weekday boxes), and every day of a year can be picked on the clock
// and schedule calendars.
TEST_F(StandAlonePageTest, EveryTextReadsAndEveryDayCanBePicked)
{
    // The interface has a second port. The test checks texts, overlaps and calendar reach on a
    // schedule with both start and end on.
    AddInterface(2, true);
    for (const char* n : {"Opening", "Finale"})
        AddScene(QString::fromLatin1(n), 2);
    CStandAloneWnd& page = Open();
    // Action 3 puts both scenes into memory.
    page.Action(3)->trigger();   // both scenes into the memory
    ClickRow(page.MemoryTable(), 0);
    page.StartBox()->click();
    page.EndBox()->click();
    ASSERT_TRUE(page.StartCalendar()->isEnabled() && page.EndCalendar()->isEnabled());
    // The layout settles at this size in the event loop before anything is measured.
    window->resize(1900, 1000);
    QCoreApplication::processEvents();

    EXPECT_EQ(page.IoBox()->itemText(1), QStringLiteral("DMX 1 Out / DMX 2 Out"));
    EXPECT_TRUE(readable::ShotIfAsked(window.get(), QStringLiteral("standalone-page-schedule.png")));
    // CutTexts lists texts that do not fit; Joined of an empty list is "", so any cut text shows
    // up in the failure.
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&page)), "");
    EXPECT_EQ(wholetexts::Joined(readable::Overlaps(&page)), "");
    const QList<int> months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(page.ClockCalendar(), 2025, months)), "");
    // The end comes first, after a start in the year before: an end before
    // the start would be moved to it.
    EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(page.StartCalendar(), 2024, {12})), "");
    EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(page.EndCalendar(), 2025, months)), "");
    EXPECT_EQ(wholetexts::Joined(readable::DaysOutOfReach(page.StartCalendar(), 2025, months)), "");
    // Both dates end at 31 December 2025, the last day picked on each calendar.
    EXPECT_EQ(page.CurrentScene()->m_schedule.m_fromDate, QDate(2025, 12, 31));
    EXPECT_EQ(page.CurrentScene()->m_schedule.m_toDate, QDate(2025, 12, 31));
}

// Names as long as the scenes window makes them, in both tables: the name
// column widens to them and the table scrolls sideways to what it hides.
TEST_F(StandAlonePageTest, LongSceneNamesShowWholeInBothTables)
{
    AddInterface(2);
    // The names hold markup characters and quotes, and both must show in full.
    for (const char* n : {"Echo <&> \"1\"_copy_1", "Echo <&> \"1\"_copy_2"})
        AddScene(QString::fromLatin1(n));
    CStandAloneWnd& page = Open();
    ClickRow(page.AvailableTable(), 1);
    // Action 2 moves the chosen row, scene 2, into memory, leaving one row in each table.
    page.Action(2)->trigger();   // the chosen scene down into the memory
    QCoreApplication::processEvents();
    ASSERT_EQ(Names(page.MemoryTable()).size(), 1);
    ASSERT_EQ(Names(page.AvailableTable()).size(), 1);
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&page)), "");
}

// Clicks the summer-time box where a user clicks it, and lets the click end.
void ClickBox(QCheckBox* box)
{
    // Clicks the indicator's own rectangle from the style, so the click lands on the box whatever
    // width the layout gives it.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    QCoreApplication::processEvents();
}

// Unchecking the summer-time box asks nothing. Each check opens the dates dialog: Cancel leaves
// the box and option off, the dates unchanged and the clock in standard time, while OK stores the
// picked date, turns the option on and shows the clock one hour on (10:30 becomes 11:30).
TEST_F(StandAlonePageTest, SummerTimeBoxAsksForTheDatesAtEveryCheckAndFollowsTheAnswer)
{
    CUsbDevice* device = AddInterface(2);
    // The interface's clock, read when the page opens: 15 August 2020 (a Saturday), 10:30.
    const quint16 date = PackDeviceDate(QDate(2020, 8, 15));
    const quint16 time = PackDeviceTime(QTime(10, 30));
    // Date and time are each stored high byte first, with the weekday byte between them.
    ftdi.Simulator(0).m_memory.m_clock = {quint8(date >> 8), quint8(date & 0xFF), PackWeekdayBit(6),
                                          quint8(time >> 8), quint8(time & 0xFF)};
    CStandAloneWnd& page = Open();
    ASSERT_EQ(page.CurrentDevice(), device);
    QCheckBox* box = page.SummerTimeBox();
    ASSERT_TRUE(box->isEnabled());
    // An erased memory reads summer time on: the user turns it off first,
    // which asks nothing and shows the clock in standard time.
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(page.ClockTimeEdit()->GetTime(), QTime(11, 30));
    ClickBox(box);
    ASSERT_FALSE(box->isChecked());
    EXPECT_FALSE(device->m_saSettings->m_summerTime);
    EXPECT_TRUE(seams->dialogs.isEmpty());
    // Kept to prove that Cancel leaves the stored date alone.
    const QDate before = manager.m_dstStart[5];
    // Runs for each dialog, so on the Cancel attempts the calendar is also changed, proving that
    // Cancel discards the pick.
    seams->onDialog = [](QDialog* d) {
        auto* dialog = qobject_cast<CSummerDatesDlg*>(d);
        dialog->YearBox()->setCurrentIndex(5);
        dialog->SummerCalendar()->setSelectedDate(QDate(2015, 3, 22));
    };

    // Cancel, twice: each check asks again, and each Cancel leaves the option off.
    seams->dialogResult = QDialog::Rejected;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ClickBox(box);
        EXPECT_EQ(seams->dialogs.size(), attempt) << "check " << attempt << " opens the dialog";
        EXPECT_FALSE(box->isChecked()) << "Cancel unchecks the box, check " << attempt;
        EXPECT_FALSE(device->m_saSettings->m_summerTime);
        EXPECT_EQ(manager.m_dstStart[5], before);
        EXPECT_EQ(page.ClockTimeEdit()->GetTime(), QTime(10, 30)) << "the clock stays";
    }

    // OK: the dates are taken, the option is on and the clock shows summer time.
    seams->dialogResult = QDialog::Accepted;
    ClickBox(box);
    EXPECT_EQ(seams->dialogs.size(), 3);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(device->m_saSettings->m_summerTime);
    EXPECT_EQ(manager.m_dstStart[5], QDate(2015, 3, 22));
    EXPECT_EQ(page.ClockTimeEdit()->GetTime(), QTime(11, 30));

    // Unchecking asks nothing and turns the option off.
    ClickBox(box);
    EXPECT_EQ(seams->dialogs.size(), 3);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(device->m_saSettings->m_summerTime);
    EXPECT_EQ(page.ClockTimeEdit()->GetTime(), QTime(10, 30));
}

// A calendar follows the language its window takes (the user picks another
// in the options): its weekday names change, and every name and day still
// shows whole at the calendar's new width.
TEST(DateCalendar, TakesTheLanguageOfItsWindowAndShowsItsDaysWhole)
{
    // The calendar is built in a Japanese window, then the window switches to three other
    // languages. Each time, the weekday header changes language and no text is cut.
    QWidget window;
    window.setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    QCalendarWidget* calendar = NewDateCalendar(&window);
    (new QVBoxLayout(&window))->addWidget(calendar);
    calendar->setSelectedDate(QDate(2025, 3, 31));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto dayNames = [calendar] {
        // Row 0 of the calendar's internal table is its weekday header.
        const QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
        QStringList names;
        for (int column = 0; column < days->columnCount(); ++column)
            names << days->index(0, column).data().toString();
        return names;
    };
    // The Japanese short name for Monday.
    EXPECT_TRUE(dayNames().contains(QStringLiteral("月")));
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        window.setLocale(locale);
        // Run twice so that work posted while handling the locale change also runs before anything
        // is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The locale's own short Monday name must appear in the header.
        EXPECT_TRUE(dayNames().contains(locale.dayName(Qt::Monday, QLocale::ShortFormat))) << locale.name().toStdString();
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(calendar, nullptr)), "") << locale.name().toStdString();
    }
}
