// The room asked before a user's input reaches a window, as both programs
// install it: with the reserve out and room for a box only, what saves or
// leaves passes (a kept action, button, menu entry or close mark, Escape, a
// dialog's Cancel, a box's buttons, a modifier held down), and every other
// input is refused and told, each time, in the program's words: first that
// memory is low, then that the click or the key was refused.
#include "InputRoom.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "RoomBudget.h"
#include "TestWaits.h"
#include "TextList.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using MemoryRoom::kMB;

// The budget below starts at this reserve plus kBoxRoom. Once TakeReserve succeeds, only room for
// a box is left, which is the shortage every case runs under.
constexpr size_t kReserve = 40 * kMB;
// This is passed to SetLanguage. TearDown sets language 0 again, so the choice does not outlive
// the test.
constexpr int kGerman = 2;

// A program's window: what saves and leaves is kept; each control counts
// what reached it.
class Window : public QWidget
{
public:
    Window()
    {
        auto* layout = new QVBoxLayout(this);
        // The lambda captures the address of the member pointer rather than its value. It
        // therefore reads `save` at press time, after both buttons exist, and can tell which of
        // the two was pressed.
        for (QPushButton** button : {&save, &other}) {
            *button = new QPushButton(QStringLiteral("button"), this);
            layout->addWidget(*button);
            connect(*button, &QPushButton::pressed, this, [this, button] { reached << ((*button == save) ? "save" : "other"); });
        }
        // Only `save` is kept. `other` is the plain control that every refusal case aims at.
        InputRoom::Keep(save);
        saveAction = new QAction(QStringLiteral("Save"), this);
        // The Ctrl+S and Ctrl+N shortcuts let key presses reach a kept and an unkept action, so
        // both outcomes can be tested by key as well as by click.
        saveAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        newAction = new QAction(QStringLiteral("New"), this);
        newAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
        for (QAction* action : {saveAction, newAction}) {
            // The actions are added to the window so their shortcuts are live while it is the
            // active window.
            addAction(action);
            // The action's text ("Save" or "New") is recorded, which is what the cases expect in
            // `reached`.
            connect(action, &QAction::triggered, this, [this, action] { reached << action->text(); });
        }
        InputRoom::Keep(saveAction);
        saveTool = new QToolButton(this);
        // The tool button itself is not kept. It passes only because its default action is kept.
        saveTool->setDefaultAction(saveAction);
        layout->addWidget(saveTool);
        toggle = new QPushButton(QStringLiteral("toggle"), this);
        toggle->setCheckable(true);
        // With kWhileChecked, the toggle passes when it is already checked and is refused when it
        // is off, as the two toggle cases expect.
        InputRoom::Keep(toggle, InputRoom::Kept::kWhileChecked);
        connect(toggle, &QPushButton::pressed, this, [this] { reached << "toggle"; });
        layout->addWidget(toggle);
        closeMark = new QWidget(this);
        closeMark->setFixedSize(40, 40);
        // The kept area is a 10 by 10 square at the top right of the 40 by 40 widget. A click at
        // (35, 5) falls inside it and passes; a click at (5, 30) falls outside and is refused.
        InputRoom::KeepArea(closeMark, QRect(30, 0, 10, 10));
        layout->addWidget(closeMark);
        // The menu shares the window's actions, so a menu entry counts as kept exactly when its
        // action is.
        menu = new QMenu(this);
        menu->addAction(saveAction);
        menu->addAction(newAction);
        dialog = new QDialog(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // A non-zero result is QDialog::Accepted. Both Escape and Cancel end with "rejected".
        connect(dialog, &QDialog::finished, this, [this](int result) { reached << (result ? "accepted" : "rejected"); });
    }

    // This holds the names of what reached a control or action, in arrival order. Each case clears
    // it first.
    QStringList reached;
    QPushButton* save = nullptr;
    QPushButton* other = nullptr;
    QPushButton* toggle = nullptr;
    QToolButton* saveTool = nullptr;
    QWidget* closeMark = nullptr;
    QAction* saveAction = nullptr;
    QAction* newAction = nullptr;
    QMenu* menu = nullptr;
    QDialog* dialog = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

class InputRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<Window>();
        new CInputRoom(m_window.get());
        // The teller joins the title and text as "title: text". The tests build the same "Program:
        // " prefix around GetText to compare whole strings.
        MemoryTelling::Install({QStringLiteral("Program"), kTextMemoryLow, kTextInputRefusedClick,
                                kTextInputRefusedKey,
                                [this](const QString& title, const QString& text) { m_told << title + ": " + text; }});
        m_window->show();
        // Shortcuts with window context fire only in the active window, so the Ctrl+S and Ctrl+N
        // cases depend on this call.
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // Installing an empty set takes the words away again, so no teller that captures this
        // fixture outlives it.
        MemoryTelling::Install({});
        m_window.reset();
        SetLanguage(0);
    }
    // Told from the event loop.
    QStringList Told()
    {
        // Telling happens from the event loop. The short wait and processEvents let it run, and
        // the exchange empties the list so each call returns only what was told since the previous
        // one.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        return std::exchange(m_told, {});
    }

    std::unique_ptr<Window> m_window;
    QStringList m_told;
};

} // namespace

TEST_F(InputRoomTest, WhatSavesOrLeavesPassesAndEveryOtherInputIsRefusedAndToldEachTime)
{
    Window& w = *m_window;
    // The budget equals the reserve plus box room, so once the reserve is taken exactly box room
    // remains.
    CRoomBudget budget(kReserve + MemoryRoom::kBoxRoom);
    ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
    const QString low = QStringLiteral("Program: ") + GetText(kTextMemoryLow);
    const QString click = QStringLiteral("Program: ") + GetText(kTextInputRefusedClick);
    const QString key = QStringLiteral("Program: ") + GetText(kTextInputRefusedKey);

    // The first refusal of the shortage says that memory is low, and gives
    // the reserve back; the rest of the system takes its room.
    QTest::mouseClick(w.other, Qt::LeftButton);
    // Only the low word is told here, not the click refusal: the first refusal of a shortage
    // announces the shortage instead.
    EXPECT_EQ(Told(), QStringList{low});
    EXPECT_TRUE(MemoryRoom::IsLow());
    // From here on the budget is zero. Every case below must therefore decide without taking any
    // room.
    budget.SetRoom(0);

    // An empty `told` means nothing may be told, and an empty `reached` means the input must not
    // arrive anywhere.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        QStringList reached;
        QString told;
    };
    const Case cases[] = {
        {"a kept button", [&w] { QTest::mouseClick(w.save, Qt::LeftButton); }, {"save"}, {}},
        {"another button", [&w] { QTest::mouseClick(w.other, Qt::LeftButton); }, {}, click},
        {"a double click", [&w] { QTest::mouseDClick(w.other, Qt::LeftButton); }, {}, click},
        {"a kept action's tool button", [&w] { QTest::mouseClick(w.saveTool, Qt::LeftButton); }, {"Save"}, {}},
        {"a kept shortcut", [&w] { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); }, {"Save"}, {}},
        {"another shortcut", [&w] { QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); }, {}, key},
        {"a plain key", [&w] { QTest::keyClick(w.other, Qt::Key_A); }, {}, key},
        {"a modifier alone", [&w] { QTest::keyPress(&w, Qt::Key_Shift); QTest::keyRelease(&w, Qt::Key_Shift); }, {}, {}},
        {"a toggle that is off", [&w] { QTest::mouseClick(w.toggle, Qt::LeftButton); }, {}, click},
        {"a toggle that is on, closing", [&w] {
             w.toggle->setChecked(true);
             QTest::mouseClick(w.toggle, Qt::LeftButton);
         }, {"toggle"}, {}},
        {"the close mark", [&w] { QTest::mouseClick(w.closeMark, Qt::LeftButton, {}, QPoint(35, 5)); }, {}, {}},
        {"beside the close mark", [&w] { QTest::mouseClick(w.closeMark, Qt::LeftButton, {}, QPoint(5, 30)); }, {}, click},
        {"a context menu", [&w] {
             // A context menu raised by the keyboard counts as a key, so the key refusal is
             // expected rather than the click one.
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1));
             QApplication::sendEvent(w.other, &event);
         }, {}, key},
        {"a menu's kept entry", [&w] {
             // The menu pops up at the window's origin, and the click lands at the centre of the
             // chosen entry's geometry.
             w.menu->popup(w.mapToGlobal(QPoint(0, 0)));
             QTest::mouseClick(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(w.saveAction).center());
         }, {"Save"}, {}},
        {"a menu's other entry", [&w] {
             w.menu->popup(w.mapToGlobal(QPoint(0, 0)));
             QTest::mouseClick(w.menu, Qt::LeftButton, {}, w.menu->actionGeometry(w.newAction).center());
             // Triggering the kept entry closes the menu, but the refused click leaves it open. It
             // is hidden here so it cannot take input in the cases after it.
             w.menu->hide();
         }, {}, click},
        {"Escape on a dialog", [&w] {
             w.dialog->show();
             QTest::keyClick(w.dialog, Qt::Key_Escape);
         }, {"rejected"}, {}},
        {"a dialog's Cancel", [&w] {
             w.dialog->show();
             QTest::mouseClick(w.buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
         }, {"rejected"}, {}},
        {"a dialog's OK", [&w] {
             w.dialog->show();
             QTest::mouseClick(w.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
             // The refused OK leaves the dialog shown, so it is hidden by hand.
             w.dialog->hide();
         }, {}, click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.reached.clear();
        c.act();
        EXPECT_EQ(Told(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(w.reached, c.reached);
        // This holds after every case: neither refusing an input nor telling the user may take
        // room from the zero budget.
        EXPECT_EQ(budget.Room(), size_t(0)) << "nothing asked took room";
    }

    // With room back, the reserve is taken again and every input passes.
    budget.SetRoom(3 * kReserve);
    w.reached.clear();
    QTest::mouseClick(w.other, Qt::LeftButton);
    EXPECT_EQ(w.reached, QStringList{"other"});
    EXPECT_TRUE(MemoryRoom::IsReserveHeld());
    EXPECT_EQ(Told(), QStringList());
}

// The words are the program's, in the user's language: the German low word
// and refusals, and none at all once the program took its words away.
TEST_F(InputRoomTest, TheWordsAreTheProgramsInTheUsersLanguage)
{
    // The language is set before the shortage begins, so the very first low word is already in
    // German.
    SetLanguage(kGerman);
    CRoomBudget budget(kReserve + MemoryRoom::kBoxRoom);
    ASSERT_TRUE(MemoryRoom::TakeReserve(kReserve));
    QTest::mouseClick(m_window->other, Qt::LeftButton);
    EXPECT_EQ(Told(), QStringList{QStringLiteral("Program: Der Speicher wird knapp: Speichern Sie das Projekt jetzt.")});
    // The first refusal gave the reserve back. With zero room, the key below gets the German key
    // refusal rather than the low word.
    budget.SetRoom(0);
    QTest::keyClick(m_window->other, Qt::Key_A);
    EXPECT_EQ(Told(), QStringList{QStringLiteral("Program: Nicht genügend Speicher, um auf diese Taste zu reagieren: Es "
                                                 "wurde nichts ausgeführt. Speichern Sie das Projekt oder schließen "
                                                 "Sie ein Fenster.")});

    // With the words taken away, refusals still happen but are told to no one. The click reaches
    // nothing and the list stays empty.
    MemoryTelling::Install({});
    QTest::mouseClick(m_window->other, Qt::LeftButton);
    EXPECT_EQ(Told(), QStringList());
    EXPECT_TRUE(m_window->reached.isEmpty());
}
