/*
 * Drives CSceneKeyDlg as a user would, then reads back what it stored in the scene's trigger,
 * sound and picture fields. The user's actions are clicking radio buttons, picking combo items,
 * pressing keys and pressing OK or Cancel. The fixture finds widgets by their visible texts and
 * group titles, so renaming a label in the dialog breaks these lookups. TestEditShell answers
 * modal runs and file dialogs without blocking. Open builds a fresh dialog over the fixture's
 * scene unless a test passes another item.
 */
#include "SceneKeyDlg.h"

#include "Project.h"
#include "Scene.h"
#include "ScenesTestSupport.h"
#include "DeclaredPicture.h"
#include "TestShow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class SceneKeyDlgTest : public ::testing::Test
{
public:
    SceneKeyDlgTest() : scene(QStringLiteral("Intro"), kSceneKind) {}

    // The previous dialog is deleted when the unique_ptr is reassigned, which happens only after
    // the new dialog is built.
    void Open(CScene* item = nullptr)
    {
        dlg = std::make_unique<CSceneKeyDlg>(item ? item : &scene, show.project, nullptr);
        dlg->show();
    }
    QRadioButton* Radio(const QString& text) const
    {
        for (QRadioButton* radio : dlg->findChildren<QRadioButton*>())
            if (radio->text() == text)
                return radio;
        return nullptr;
    }
    void Choose(const QString& text)
    {
        QRadioButton* radio = Radio(text);
        ASSERT_TRUE(radio) << text.toStdString();
        // Clicks 6 pixels in from the left edge at mid height, a point that lies on the button
        // whatever the length of its text.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    // The combo boxes of a group, top to bottom.
    QList<QComboBox*> Combos(const QString& group) const
    {
        // Only the first group with a matching title is used. With no such group the result is an
        // empty list.
        for (QGroupBox* box : dlg->findChildren<QGroupBox*>())
            if (box->title() == group)
                return box->findChildren<QComboBox*>();
        return {};
    }
    // value(0) gives null when the group holds no combo, which the first test asserts against.
    QComboBox* Shortcut() const { return Combos(QStringLiteral("Shortcut")).value(0); }
    QList<QComboBox*> Midi() const { return Combos(QStringLiteral("Midi trigger")); }
    QList<QComboBox*> Dmx() const { return Combos(QStringLiteral("DMX")); }
    // Picks the item with that text, as a user does in the list.
    static void Pick(QComboBox* combo, const QString& text)
    {
        // A disabled list is one the user could not reach, so picking from it fails the test
        // instead of quietly setting a value.
        ASSERT_TRUE(combo->isEnabled());
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    void Ok()
    {
        auto* buttons = dlg->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    QStringList Shown(const QList<QComboBox*>& combos) const
    {
        QStringList texts;
        for (const QComboBox* combo : combos)
            texts << (combo->currentIndex() < 0 ? QStringLiteral("-") : combo->currentText());
        return texts;
    }

    // Declared first so the shell is registered before the dialog is built. Members are destroyed
    // in reverse order, so dlg goes before scene and the shell unregisters last.
    TestEditShell shell;
    TestShow show;
    CScene scene;
    std::unique_ptr<CSceneKeyDlg> dlg;
};

TEST_F(SceneKeyDlgTest, ShowsTheListsTheTriggersArePickedFrom)
{
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Key"));
    EXPECT_GE(dlg->width(), 400);    // wider and taller only where the texts need it
    EXPECT_GE(dlg->height(), 550);
    ASSERT_TRUE(Shortcut());
    // 50 shortcut entries: an empty first one meaning no key, and Space at the end.
    EXPECT_EQ(Shortcut()->count(), 50);
    EXPECT_EQ(Shortcut()->itemText(0), QString());
    EXPECT_EQ(Shortcut()->itemText(49), QStringLiteral("Space"));
    const QList<QComboBox*> midi = Midi();
    ASSERT_EQ(midi.size(), 4);
    EXPECT_EQ(midi[0]->count(), 16);
    // The number list starts at "1", so number 0 has no item (see the MIDI learn test).
    EXPECT_EQ(midi[1]->count(), 127);
    EXPECT_EQ(midi[1]->itemText(0), QStringLiteral("1"));
    const QList<QComboBox*> dmx = Dmx();
    ASSERT_EQ(dmx.size(), 5);
    // One entry per universe of the project. The names count from 1 while the stored indexes count
    // from 0.
    EXPECT_EQ(dmx[0]->count(), show.project.m_universeCount);
    EXPECT_EQ(dmx[0]->itemText(0), QStringLiteral("DMX Universe 1"));
    EXPECT_EQ(dmx[1]->count(), 512);
    EXPECT_EQ(dmx[2]->count(), 256);
    // Nothing set: the "no trigger" choices, every list off.
    EXPECT_TRUE(Radio(QStringLiteral("No Midi trigger"))->isChecked());
    EXPECT_TRUE(Radio(QStringLiteral("No DMX trigger"))->isChecked());
    for (QComboBox* combo : midi + dmx)
        EXPECT_FALSE(combo->isEnabled());

    // A program needs less height and gets no Sound group.
    CScene program(QStringLiteral("Walk"), kProgramKind);
    Open(&program);
    EXPECT_GE(dlg->width(), 400);
    EXPECT_GE(dlg->height(), 500);
    EXPECT_TRUE(Combos(QStringLiteral("Sound")).isEmpty());
}

// Min 100 above max 20 is not stored as given. The whole MIDI trigger falls back to its no-trigger
// values, kind 0 with an empty text.
TEST_F(SceneKeyDlgTest, ControllerWithMinAboveMaxIsStoredAsNoMidiTrigger)
{
    Open();
    Choose(QStringLiteral("Midi Ctrl Change"));
    const QList<QComboBox*> midi = Midi();
    Pick(midi[0], QStringLiteral("3"));
    Pick(midi[1], QStringLiteral("7"));
    Pick(midi[2], QStringLiteral("100"));
    Pick(midi[3], QStringLiteral("20"));
    Ok();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const MidiTrigger& m = scene.m_trigger.m_midi;
    EXPECT_EQ(QList<int>({m.m_channel, m.m_number, m.m_min, m.m_max, m.m_kind}), QList<int>({0, 68, 1, 127, 0}));
    EXPECT_EQ(m.m_text, QString());
}

TEST_F(SceneKeyDlgTest, OkStoresEachKindWithItsOwnFields)
{
    struct Case
    {
        const char* what;
        std::function<void(SceneKeyDlgTest&)> user;
        QList<int> midi;   // channel, number, min, max, kind
        QList<int> dmx;    // universe, channel, level, min, max, kind
        QString text;
    };
    // Worked numbers: DMX channel "12" is stored as 11 and "5" as 4, and Universe 2 as 1. MIDI
    // numbers are stored as shown, so "60" stays 60. A DMX scale with min 30 above max 20 stores
    // no trigger and an empty text, as the invalid controller range does.
    const Case cases[] = {
        {"note", [](SceneKeyDlgTest& t) {
             t.Choose(QStringLiteral("Midi Note"));
             Pick(t.Midi()[0], QStringLiteral("2"));
             Pick(t.Midi()[1], QStringLiteral("60"));
         }, {2, 60, 0, 0, 1}, {0, 0, 127, 127, 255, 0}, QStringLiteral("N60")},
        {"controller", [](SceneKeyDlgTest& t) {
             t.Choose(QStringLiteral("Midi Ctrl Change"));
             Pick(t.Midi()[1], QStringLiteral("7"));
             Pick(t.Midi()[2], QStringLiteral("10"));
             Pick(t.Midi()[3], QStringLiteral("90"));
         }, {0, 7, 10, 90, 2}, {0, 0, 127, 127, 255, 0}, QStringLiteral("C7")},
        {"DMX level", [](SceneKeyDlgTest& t) {
             t.Choose(QStringLiteral("DMX Level"));
             Pick(t.Dmx()[0], QStringLiteral("DMX Universe 2"));
             Pick(t.Dmx()[1], QStringLiteral("12"));
             Pick(t.Dmx()[2], QStringLiteral("200"));
         }, {0, 68, 1, 127, 0}, {1, 11, 200, 0, 0, 1}, QStringLiteral("C12-200")},
        {"DMX scale", [](SceneKeyDlgTest& t) {
             t.Choose(QStringLiteral("DMX Scale"));
             Pick(t.Dmx()[1], QStringLiteral("5"));
             Pick(t.Dmx()[3], QStringLiteral("10"));
             Pick(t.Dmx()[4], QStringLiteral("20"));
         }, {0, 68, 1, 127, 0}, {0, 4, 0, 10, 20, 2}, QStringLiteral("C5-(10-20)")},
        {"DMX scale with min above max", [](SceneKeyDlgTest& t) {
             t.Choose(QStringLiteral("DMX Scale"));
             Pick(t.Dmx()[3], QStringLiteral("30"));
             Pick(t.Dmx()[4], QStringLiteral("20"));
         }, {0, 68, 1, 127, 0}, {0, 0, 127, 127, 255, 0}, QString()},
    };
    // The trigger is reset before each Open, so every case starts from no trigger. The record a
    // case leaves alone must come back with its reset values.
    for (const Case& c : cases) {
        scene.m_trigger.Reset();
        Open();
        c.user(*this);
        Ok();
        const MidiTrigger& m = scene.m_trigger.m_midi;
        const DmxTrigger& d = scene.m_trigger.m_dmx;
        EXPECT_EQ(QList<int>({m.m_channel, m.m_number, m.m_min, m.m_max, m.m_kind}), c.midi) << c.what;
        EXPECT_EQ(QList<int>({d.m_universe, d.m_channel, d.m_threshold, d.m_min, d.m_max, d.m_kind}), c.dmx)
            << c.what;
        EXPECT_EQ(scene.m_trigger.GetText(), c.text) << c.what;
    }
}

TEST_F(SceneKeyDlgTest, KeysPressedInTheDialogPickTheShortcutAndNeverCloseIt)
{
    struct Case { Qt::Key key; QString shown; int code; };
    for (const Case& c : {Case{Qt::Key_F5, "F5", Qt::Key_F5}, Case{Qt::Key_A, "A", Qt::Key_A},
                          Case{Qt::Key_Space, "Space", Qt::Key_Space}, Case{Qt::Key_Left, "", -1},
                          Case{Qt::Key_Escape, "", -1}, Case{Qt::Key_Return, "", -1}}) {
        // Each case starts from a stored shortcut of B, so a key that selects nothing visibly
        // clears it.
        scene.m_trigger.ParseShortCut(QStringLiteral("B"));
        Open();
        EXPECT_EQ(Shortcut()->currentText(), QStringLiteral("B"));
        // The key goes to the dialog itself. F5, A and Space select their entries. Left, Escape
        // and Return clear the shortcut to the empty entry, and the dialog neither accepts nor
        // rejects.
        QTest::keyClick(dlg.get(), c.key);
        EXPECT_EQ(Shortcut()->currentText(), c.shown) << c.shown.toStdString();
        EXPECT_TRUE(dlg->isVisible()) << c.shown.toStdString();
        EXPECT_EQ(dlg->result(), 0) << c.shown.toStdString();
        Ok();
        // The empty entry is stored as key code -1 with an empty text.
        EXPECT_EQ(scene.m_trigger.m_keyCode, c.code) << c.shown.toStdString();
        EXPECT_EQ(scene.m_trigger.m_keyText, c.shown);
    }
}

TEST_F(SceneKeyDlgTest, SwitchingKindShowsTheStoredValuesAndANoteBecomesTheFullControllerRange)
{
    // A stored note keeps min and max 0: the controller shows 1..127.
    scene.m_trigger.m_midi = {4, 60, 0, 0, 1, QStringLiteral("N60")};
    Open();
    // A stored note shows only its channel and number; the min and max lists have no current item.
    EXPECT_EQ(Shown(Midi()), QStringList({"4", "60", "-", "-"}));
    Choose(QStringLiteral("Midi Ctrl Change"));
    EXPECT_EQ(Shown(Midi()), QStringList({"4", "60", "1", "127"}));
    for (QComboBox* combo : Midi())
        EXPECT_TRUE(combo->isEnabled());
    Ok();
    const MidiTrigger& m = scene.m_trigger.m_midi;
    // OK keeps the 1..127 range that was shown, so the note is stored as a controller, kind 2.
    EXPECT_EQ(QList<int>({m.m_channel, m.m_number, m.m_min, m.m_max, m.m_kind}), QList<int>({4, 60, 1, 127, 2}));

    // Unsaved choices go when the kind changes: the stored ones come back.
    scene.m_trigger.m_midi = {1, 7, 10, 90, 2, QStringLiteral("C7")};
    Open();
    Pick(Midi()[2], QStringLiteral("50"));
    Choose(QStringLiteral("Midi Note"));
    EXPECT_EQ(Shown(Midi()), QStringList({"1", "7", "-", "-"}));
    EXPECT_FALSE(Midi()[2]->isEnabled());
    Choose(QStringLiteral("Midi Ctrl Change"));
    EXPECT_EQ(Shown(Midi()), QStringList({"1", "7", "10", "90"}));
}

TEST_F(SceneKeyDlgTest, MidiLearnPicksTheKindChannelAndNumberOfTheMessage)
{
    Open();
    // The first argument picks the kind radio, here 3 giving Prog Change. Channel 2 and number 5
    // follow. The min and max lists stay empty for this kind.
    dlg->SetMidiTrigger(3, 2, 5, 99);
    EXPECT_TRUE(Radio(QStringLiteral("Midi Prog Change"))->isChecked());
    EXPECT_EQ(Shown(Midi()), QStringList({"2", "5", "-", "-"}));
    // Note 0 has no list item; OK stores number 0.
    dlg->SetMidiTrigger(1, 0, 0, 127);
    EXPECT_TRUE(Radio(QStringLiteral("Midi Note"))->isChecked());
    // Channel 0 is shown while number 0 shows as "-".
    EXPECT_EQ(Shown(Midi()), QStringList({"0", "-", "-", "-"}));
    Ok();
    EXPECT_EQ(scene.m_trigger.m_midi.m_kind, 1);
    EXPECT_EQ(scene.m_trigger.m_midi.m_number, 0);
}

TEST_F(SceneKeyDlgTest, PictureAndSoundFollowTheirCheckBoxesAndCancelKeepsEverything)
{
    scene.m_trigger.ParseShortCut(QStringLiteral("F2"));
    scene.m_trigger.m_midi = {1, 7, 10, 90, 2, QStringLiteral("C7")};
    Open();
    // The two line edits are taken in findChildren order: the picture path first, then the sound
    // path.
    const QList<QLineEdit*> paths = dlg->findChildren<QLineEdit*>();
    ASSERT_EQ(paths.size(), 2);
    QLineEdit* picture = paths[0];
    QLineEdit* sound = paths[1];
    EXPECT_FALSE(picture->isEnabled());   // the default picture is used
    EXPECT_FALSE(sound->isEnabled());     // no sound is played
    QList<QCheckBox*> boxes = dlg->findChildren<QCheckBox*>();
    const auto box = [&](const QString& text) {
        for (QCheckBox* b : boxes)
            if (b->text() == text)
                return b;
        return static_cast<QCheckBox*>(nullptr);
    };
    // Each click flips its box, and that enables the matching path edit.
    QTest::mouseClick(box(QStringLiteral("Default Button's picture")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(box(QStringLiteral("Play")), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(picture->isEnabled());
    EXPECT_TRUE(sound->isEnabled());
    // The shell's file dialog answers with this path, and the second "..." button fills the sound
    // edit from it.
    shell.m_file = QStringLiteral("/shows/intro.wav");
    QList<QPushButton*> browse;
    for (QPushButton* button : dlg->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("..."))
            browse << button;
    ASSERT_EQ(browse.size(), 2);
    QTest::mouseClick(browse[1], Qt::LeftButton);
    EXPECT_EQ(sound->text(), QStringLiteral("/shows/intro.wav"));
    // F9 and the switch to no MIDI trigger are pending too; Cancel must drop them along with the
    // sound choice.
    QTest::keyClick(dlg.get(), Qt::Key_F9);
    Choose(QStringLiteral("No Midi trigger"));

    auto* buttons = dlg->findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(scene.m_trigger.m_keyText, QStringLiteral("F2"));
    EXPECT_EQ(scene.m_trigger.m_midi.m_kind, 2);
    EXPECT_EQ(scene.m_playSound, 0);
    EXPECT_EQ(scene.m_soundPath, QString());

    Open();
    boxes = dlg->findChildren<QCheckBox*>();
    QTest::mouseClick(box(QStringLiteral("Play")), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(box(QStringLiteral("Auto release")), Qt::LeftButton, {}, QPoint(6, 6));
    // Sets the sound path directly, so OK stores Play, the path and auto release without going
    // through the file dialog.
    dlg->findChildren<QLineEdit*>()[1]->setText(QStringLiteral("/shows/intro.wav"));
    Ok();
    EXPECT_EQ(scene.m_playSound, 1);
    EXPECT_EQ(scene.m_soundPath, QStringLiteral("/shows/intro.wav"));
    EXPECT_EQ(scene.m_trigger.m_autoRelease, 1);
}

// A button picture declaring a size no screen shows is refused before
// anything decodes it, or, a JPEG, scaled down while it decodes: the button
// keeps its built-in picture or shows the smaller one, and the user is told
// which.
TEST_F(SceneKeyDlgTest, AButtonPictureDeclaringAHugeSizeIsRefusedAndSaidSo)
{
    QTemporaryDir dir;
    // write creates a file whose header declares the size. loaded tells whether a picture should
    // end up in the scene.
    struct Case { const char* file; std::function<bool(const QString&)> write; bool loaded; const char* said; };
    const Case cases[] = {
        {"button.png", [](const QString& path) { return picturetest::WriteDeclaredPng(path); }, false,
         "The picture button.png (20000 x 20000 pixels) is larger than any screen shows (7680 x 4320) and was "
         "not loaded."},
        {"button.jpg", [](const QString& path) { return picturetest::WriteDeclaredJpeg(path, 65000, 1000); },
         true, "The picture button.jpg (65000 x 1000 pixels) is larger than any screen shows; it was scaled down "
               "to 7680 x 118."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString huge = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(c.write(huge));
        QStringList told;
        // Every modal run is answered Accepted and the message box texts are collected, so each
        // case expects exactly one message.
        shell.m_onExec = [&](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                told << box->text();
            return int(QDialog::Accepted);
        };
        // A fresh scene for each case, so the previous case's picture cannot carry over.
        CScene item(QStringLiteral("Intro"), kSceneKind);
        Open(&item);
        for (QCheckBox* b : dlg->findChildren<QCheckBox*>())
            if (b->text() == QStringLiteral("Default Button's picture"))
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, 6));
        dlg->findChildren<QLineEdit*>()[0]->setText(huge);
        Ok();
        // Deletes the dialog while item, which it edits, still exists; item goes out of scope at
        // the end of each pass.
        dlg.reset();
        EXPECT_EQ(item.m_buttonPicturePath, huge);
        // The refused PNG keeps the built-in picture, so the flag is 1 and the image null. The
        // JPEG is scaled to 7680 x 118, since 1000 * 7680 / 65000 is about 118; it is kept and the
        // flag is cleared.
        EXPECT_EQ(item.m_builtInPicture, c.loaded ? 0 : 1);
        EXPECT_EQ(item.m_buttonPicture.isNull(), !c.loaded);
        EXPECT_EQ(told, QStringList(QString::fromLatin1(c.said)));
    }
}

} // namespace
