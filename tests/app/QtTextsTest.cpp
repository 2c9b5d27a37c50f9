// Qt's own texts (the standard buttons, the file dialogs) speak the language
// the user chose, from the start and after a change in the options, so the
// save question reads in the same language as the program around it.
#include "OutputTestSupport.h"

#include "FileBytes.h"
#include "QtTexts.h"
#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace output_test;

namespace {

// The buttons' texts, in their order on the box.
QStringList ButtonTexts(QDialogButtonBox* buttons)
{
    QStringList texts;
    if (!buttons)
        return texts;
    for (QAbstractButton* button : buttons->buttons())
        texts << button->text();
    return texts;
}

class QtTextsTest : public ::testing::Test
{
protected:
    void TearDown() override { LoadQtTexts(0); }
};

// Every language has Qt's translation on the machine, and with it the save
// question's buttons and the file dialog read in that language.
TEST_F(QtTextsTest, SaveQuestionAndFileDialogSpeakEachLanguage)
{
    struct Case { int language; const char* save; const char* cancel; };
    const Case cases[] = {
        {1, "Enregistrer", "Annuler"},  {2, "Speichern", "Abbrechen"},  {3, "Opslaan", "Annuleren"},
        {4, "Guardar", "Cancelar"},     {5, "Salva", "Annulla"},         {6, "Salvar", "Cancelar"},
        {7, "Uložit", "Zrušit"},        {8, "保存", "取消"},              {9, "儲存", "取消"},
        {10, "저장", "취소"},           {11, "保存", "キャンセル"},
    };
    QFileDialog englishFiles;
    englishFiles.setOption(QFileDialog::DontUseNativeDialog);
    QStringList englishLabels;
    for (QLabel* label : englishFiles.findChildren<QLabel*>())
        englishLabels << label->text();
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadQtTexts(c.language)) << "no Qt translation for language " << c.language;
        QMessageBox box(QMessageBox::Warning, QString(), QString(),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Save)->text().remove(QLatin1Char('&')), QString::fromUtf8(c.save))
            << c.language;
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QString::fromUtf8(c.cancel))
            << c.language;
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (QLabel* label : files.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_NE(labels, englishLabels) << "the file dialog in language " << c.language;
    }
    ASSERT_TRUE(LoadQtTexts(0));
    QMessageBox english(QMessageBox::Warning, QString(), QString(), QMessageBox::Save | QMessageBox::Cancel);
    EXPECT_EQ(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// Answers the options dialog by picking French and applying it, and reads
// the buttons of every box the window shows.
class FrenchByOptions : public QuietDialogs
{
public:
    SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) override
    {
        return CShellDialogs::AskSave(parent, title, text);
    }
    int Exec(QDialog* dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            questions << ButtonTexts(box->findChild<QDialogButtonBox*>()).join(QLatin1Char('|'));
            box->button(QMessageBox::Cancel)->click();
            return QMessageBox::Cancel;
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        before = ButtonTexts(buttons);
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            const int french = combo->findText(QStringLiteral("Français"));
            if (french >= 0)
                combo->setCurrentIndex(french);
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Apply"))
                QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();   // the change reaches the open windows
        after = ButtonTexts(buttons);
        return QDialog::Accepted;
    }

    QStringList before;      // the options dialog's own buttons, when it opened
    QStringList after;       // and once French was applied
    QStringList questions;   // the buttons of each box, "|"-joined
};

class QtTextsWindowTest : public WindowTest
{
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        SetLanguage(0);
        LoadQtTexts(0);
    }
};

TEST_F(QtTextsWindowTest, ChoosingALanguageInTheOptionsTurnsQtsButtonsToIt)
{
    auto dialogs = std::make_shared<FrenchByOptions>();
    m_environment.m_dialogs = m_dialogs = dialogs;
    Orvane* window = Start();
    ASSERT_EQ(GetLanguage(), 0);

    QAction* options = Action(QStringLiteral("Options"));
    ASSERT_NE(options, nullptr);
    options->trigger();
    EXPECT_EQ(dialogs->before, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(dialogs->after, (QStringList{"OK", "Annuler"}));
    EXPECT_EQ(GetLanguage(), 1);

    window->SetModified(true);
    QAction* newShow = Action(GetText(5));   // "Nouveau"
    ASSERT_NE(newShow, nullptr);
    newShow->trigger();
    EXPECT_EQ(dialogs->questions.join(QLatin1Char(';')).toStdString(), "Enregistrer|Annuler|Ne pas tenir compte");
}

} // namespace
