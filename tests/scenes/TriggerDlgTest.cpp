/*
 * Drives CTriggerDlg through its widgets and its learn calls, then checks what OK or Cancel leaves
 * in a CTrigger. The tests cover MIDI learning, Cancel and Escape leaving every field as it was, a
 * control-change range with min above max being dropped, and DMX input learning. The fixture
 * builds the dialog on its own trigger and registers it as the edit shell's trigger dialog, which
 * is where LearnDmxInput delivers input. The destructor clears that registration before the dialog
 * member is destroyed.
 */
#include "TriggerDlg.h"

#include "EditShell.h"
#include "Project.h"
#include "TestShow.h"
#include "Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every stored field of a trigger, to compare before and after.
QString Dump(const CTrigger& t)
{
    // Twenty placeholders in groups split by '|': key, MIDI, DMX, the three m_saBytes entries, and
    // auto-release. Two equal dumps therefore mean all of these fields match.
    return QStringLiteral("%1 %2|%3 %4 %5 %6 %7 %8|%9 %10 %11 %12 %13 %14 %15 %16|%17 %18 %19|%20")
        .arg(t.m_keyCode).arg(t.m_keyText)
        .arg(t.m_midi.m_kind).arg(t.m_midi.m_channel).arg(t.m_midi.m_number).arg(t.m_midi.m_min)
        .arg(t.m_midi.m_max).arg(t.m_midi.m_text)
        .arg(t.m_dmx.m_kind).arg(t.m_dmx.m_universe).arg(t.m_dmx.m_channel).arg(t.m_dmx.m_threshold)
        .arg(t.m_dmx.m_min).arg(t.m_dmx.m_max).arg(t.m_dmx.m_lastValue).arg(t.m_dmx.m_text)
        .arg(t.m_saBytes[0]).arg(t.m_saBytes[1]).arg(t.m_saBytes[2])
        .arg(t.m_autoRelease);
}

class TriggerDlgTest : public ::testing::Test
{
protected:
    // Matches the exact displayed text and returns null when no button has it, so a test that
    // dereferences the result has to assert on it first.
    QRadioButton* Radio(const QString& text) const
    {
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == text)
                return radio;
        return nullptr;
    }
    // The combo boxes in layout order: shortcut, MIDI channel, value, min,
    // max, DMX universe, channel, value, min, max.
    QComboBox* Combo(int i) const { return dialog->findChildren<QComboBox*>().value(i); }
    // OK accepts the dialog, and only then is the edited state written into the trigger.
    void Ok() { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
    void Open()
    {
        // The dialog holds the address of the fixture's trigger. The trigger is declared before
        // the dialog, so it is destroyed after it and outlives the dialog.
        dialog = std::make_unique<CTriggerDlg>(&trigger, nullptr);
        EditShell().m_triggerDlg = dialog.get();
    }
    // The destructor body runs before the members are destroyed, so the shell never keeps the
    // address of a destroyed dialog.
    ~TriggerDlgTest() override { EditShell().m_triggerDlg = nullptr; }

    TestShow show;
    CTrigger trigger;
    std::unique_ptr<CTriggerDlg> dialog;
};

TEST_F(TriggerDlgTest, MidiLearnPicksTheKindChannelAndNumber)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Triggers"));
    EXPECT_GE(dialog->width(), 400);    // wider and taller only where the texts need it
    EXPECT_GE(dialog->height(), 400);
    // Stands in for learnt MIDI input. Kind 3 must check the program-change option, and channel 2
    // and number 5 must show in the first two MIDI combos. The last argument is not checked here.
    dialog->SetMidiTrigger(3, 2, 5, 99);
    ASSERT_TRUE(Radio(QStringLiteral("Midi Prog Change")));
    EXPECT_TRUE(Radio(QStringLiteral("Midi Prog Change"))->isChecked());
    EXPECT_EQ(Combo(1)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(Combo(2)->currentText(), QStringLiteral("5"));
    Ok();
    EXPECT_EQ(trigger.m_midi.m_kind, 3);
    EXPECT_EQ(trigger.m_midi.m_channel, 2);
    EXPECT_EQ(trigger.m_midi.m_number, 5);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TriggerDlgTest, CancelAndEscapeLeaveTheTriggerAsItWas)
{
    // Every group of fields gets a value away from its default, so the dump would expose any field
    // the dialog changed.
    trigger.ParseShortCut(QStringLiteral("F3"));
    trigger.m_midi.m_kind = 2;
    trigger.m_midi.m_channel = 4;
    trigger.m_midi.m_number = 20;
    trigger.m_midi.m_min = 10;
    trigger.m_midi.m_max = 90;
    trigger.MidiText();
    trigger.m_autoRelease = 1;
    trigger.m_saBytes = {1, 2, 3};
    const QString before = Dump(trigger);
    Open();
    dialog->show();
    // MIDI, DMX and the check box are all changed in the dialog; after Cancel none of it may reach
    // the trigger.
    dialog->SetMidiTrigger(1, 9, 60, 1);
    dialog->SetDmxTrigger(1, 3, 200);
    dialog->findChild<QCheckBox*>()->click();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);   // a shortcut key, not a close
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Combo(0)->currentIndex(), 0);          // Escape has no key name
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(Dump(trigger), before);
}

TEST_F(TriggerDlgTest, ControlChangeWithMinAboveMaxLeavesNoMidiTrigger)
{
    Open();
    Radio(QStringLiteral("Midi Ctrl Change"))->click();
    // Min index 100 lies above max index 10. On OK this range must leave no control-change
    // trigger: the kind falls back to 0.
    Combo(3)->setCurrentIndex(100);
    Combo(4)->setCurrentIndex(10);
    Ok();
    EXPECT_EQ(trigger.m_midi.m_kind, 0);
    EXPECT_EQ(trigger.m_midi.m_channel, 0);
    EXPECT_EQ(trigger.m_midi.m_number, 68);
    EXPECT_EQ(trigger.m_midi.m_min, 1);
    EXPECT_EQ(trigger.m_midi.m_max, 127);
}

// DMX input reaches the dialog as MIDI does: the first changed channel of
// the input becomes the DMX trigger's.
TEST_F(TriggerDlgTest, DmxInputIsLearnt)
{
    Open();
    // Both frames start all zero, so the first call finds no changed channel and the DMX option
    // stays at none.
    quint8 previous[kUniverseSize] = {};
    quint8 current[kUniverseSize] = {};
    LearnDmxInput(1, previous, current);   // nothing changed
    EXPECT_TRUE(Radio(QStringLiteral("No DMX trigger"))->isChecked());
    // Two channels change. Only channel 41, the earlier one, is expected to be learnt, and the
    // later call with a universe that does not exist must not overwrite it.
    current[41] = 180;
    current[300] = 10;
    LearnDmxInput(1, previous, current);
    LearnDmxInput(show.project.m_universeCount, previous, current);   // no such universe
    Ok();
    EXPECT_EQ(trigger.m_dmx.m_kind, 1);
    EXPECT_EQ(trigger.m_dmx.m_universe, 1);
    EXPECT_EQ(trigger.m_dmx.m_channel, 41);

    EditShell().m_triggerDlg = nullptr;   // closed: nothing to learn into
    // With no dialog registered, this call must return without touching anything.
    LearnDmxInput(0, previous, current);
}

} // namespace
