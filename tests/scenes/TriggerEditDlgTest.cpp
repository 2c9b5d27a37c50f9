// Key capture of the scene key dialog and the trigger dialog, driven as a
// user does: the key goes to whatever holds the keyboard focus once the
// dialog is up, also after a click on its radio buttons and lists.
#include "SceneKeyDlg.h"
#include "TriggerDlg.h"

#include "Project.h"
#include "Scene.h"
#include "ScenesTestSupport.h"
#include "TestShow.h"
#include "WholeTexts.h"
#include "TextList.h"
#include "Trigger.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct KeyCase
{
    Qt::Key key;
    QString name;   // the shortcut it becomes; empty: no shortcut
};

// Every named key, then keys without a name that a list or a button would
// take for itself if it had the focus.
QList<KeyCase> KeyTable()
{
    QList<KeyCase> keys;
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys.append({Qt::Key(k), QString(QChar(k))});
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.append({Qt::Key(k), QString(QChar(k))});
    for (int f = 1; f <= 12; ++f)
        keys.append({Qt::Key(Qt::Key_F1 + f - 1), QStringLiteral("F%1").arg(f)});
    keys.append({Qt::Key_Space, QStringLiteral("Space")});
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Home,
                      Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        keys.append({k, QString()});
    return keys;
}

class TriggerEditDlgTest : public ::testing::Test
{
protected:
    // Shows the dialog as the active window, clicks the radio button named
    // clickFirst when given, then presses each key where the keyboard focus
    // is and checks the shortcut shown; OK then stores the last one.
    void PressKeys(QDialog* dialog, const CTrigger& stored, const QList<KeyCase>& keys, const QString& what,
                   const QString& clickFirst = QString())
    {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        if (!clickFirst.isEmpty())
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                if (radio->text() == clickFirst)
                    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        QComboBox* shortcut = dialog->findChildren<QComboBox*>().value(0);
        for (const KeyCase& c : keys) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : dialog, c.key);
            const std::string label = (what + QStringLiteral(" key ") + QString::number(c.key, 16)).toStdString();
            EXPECT_EQ(shortcut->currentText(), c.name) << label;
            EXPECT_TRUE(dialog->isVisible()) << label;
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted)) << what.toStdString();
        EXPECT_EQ(stored.m_keyText, keys.last().name) << what.toStdString();
        EXPECT_EQ(stored.m_keyCode, keys.last().name.isEmpty() ? -1 : int(keys.last().key)) << what.toStdString();
    }

    TestEditShell shell;
    TestShow show;
};

TEST_F(TriggerEditDlgTest, EveryKeyPressedBecomesTheShortcutInBothDialogs)
{
    CScene scene(QStringLiteral("Intro"), kSceneKind);
    CScene program(QStringLiteral("Loop"), kProgramKind);
    CTrigger live;
    const QList<KeyCase> keys = KeyTable();
    // Each run ends on a key of its own, so OK is seen storing a name and none.
    const QList<KeyCase> toF4 = keys + QList<KeyCase>{{Qt::Key_F4, QStringLiteral("F4")}};
    const QList<KeyCase> toDown = keys + QList<KeyCase>{{Qt::Key_Down, QString()}};
    {
        CSceneKeyDlg dialog(&scene, show.project, nullptr);
        PressKeys(&dialog, scene.m_trigger, toF4, QStringLiteral("scene"));
    }
    {
        program.m_trigger.ParseShortCut(QStringLiteral("B"));
        CSceneKeyDlg dialog(&program, show.project, nullptr);
        PressKeys(&dialog, program.m_trigger, toDown, QStringLiteral("program"));
    }
    {
        CTriggerDlg dialog(&live, nullptr);
        PressKeys(&dialog, live, toF4, QStringLiteral("trigger"));
    }
    // A click on a radio button leaves the keys to the shortcut.
    const QList<KeyCase> listKeys = {{Qt::Key_Down, QString()}, {Qt::Key_F4, QStringLiteral("F4")},
                                     {Qt::Key_Up, QString()}, {Qt::Key_Space, QStringLiteral("Space")}};
    {
        CSceneKeyDlg dialog(&scene, show.project, nullptr);
        PressKeys(&dialog, scene.m_trigger, listKeys, QStringLiteral("scene after a radio"),
                  QStringLiteral("Midi Note"));
    }
    {
        CTriggerDlg dialog(&live, nullptr);
        PressKeys(&dialog, live, listKeys, QStringLiteral("trigger after a radio"), QStringLiteral("DMX Level"));
    }
}

} // namespace

namespace {

// The dialogs keep their sizes where their controls fit and grow where the
// fonts need more: no list or box is squeezed or cut.
TEST_F(TriggerEditDlgTest, NoControlIsSqueezedInTheFixedSizeDialogs)
{
    CScene scene(QStringLiteral("Intro"), kSceneKind);
    CScene program(QStringLiteral("Loop"), kProgramKind);
    CTrigger live;
    const QFont platformFont = QApplication::font();
    for (int points : {9, platformFont.pointSize()}) {
        QFont font = platformFont;
        font.setPointSize(points);
        QApplication::setFont(font);
        CSceneKeyDlg sceneDialog(&scene, show.project, nullptr);
        CSceneKeyDlg programDialog(&program, show.project, nullptr);
        CTriggerDlg triggerDialog(&live, nullptr);
        struct Case { QDialog* dialog; QSize size; const char* what; };
        for (const Case& c : {Case{&sceneDialog, QSize(400, 550), "scene"}, Case{&programDialog, QSize(400, 500), "program"},
                              Case{&triggerDialog, QSize(400, 400), "trigger"}}) {
            c.dialog->show();
            const std::string what = std::string(c.what) + " at " + std::to_string(points) + " pt";
            EXPECT_GE(c.dialog->width(), c.size.width()) << what;
            EXPECT_GE(c.dialog->height(), c.size.height()) << what;
            EXPECT_EQ(c.dialog->minimumSize(), c.dialog->maximumSize()) << what;
            for (QWidget* control : c.dialog->findChildren<QWidget*>()) {
                if (!control->isVisibleTo(c.dialog) || control->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const QSize least = control->minimumSizeHint().boundedTo(control->maximumSize());
                EXPECT_GE(control->height(), least.height())
                    << what << ": " << control->metaObject()->className() << " is " << control->height()
                    << " px high, needs " << least.height();
            }
        }
    }
    QApplication::setFont(platformFont);
}

// The three dialogs in each language: every option, label, list and button
// whole, "No DMX trigger" beside its longer neighbours included.
TEST_F(TriggerEditDlgTest, EveryTextIsWholeInEachLanguage)
{
    CScene scene(QStringLiteral("Intro"), kSceneKind);
    CScene program(QStringLiteral("Loop"), kProgramKind);
    CTrigger live;
    const QString shots = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
    for (const wholetexts::Language& language : wholetexts::JudgedLanguages()) {
        SetLanguage(language.index);
        CSceneKeyDlg sceneDialog(&scene, show.project, nullptr);
        CSceneKeyDlg programDialog(&program, show.project, nullptr);
        CTriggerDlg triggerDialog(&live, nullptr);
        struct Case { QDialog* dialog; const char* what; };
        for (const Case& c : {Case{&sceneDialog, "scene"}, Case{&programDialog, "program"},
                              Case{&triggerDialog, "trigger"}}) {
            c.dialog->show();
            QApplication::processEvents();
            const std::string what = std::string(language.name) + ", " + c.what;
            EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(c.dialog)), "") << what;
            if (!shots.isEmpty())
                c.dialog->grab().save(QStringLiteral("%1/key-%2-%3.png").arg(shots, language.name, c.what));
        }
    }
    SetLanguage(0);
}

} // namespace
