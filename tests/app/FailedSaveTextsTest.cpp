// A save the system refuses is told in the user's language, as users of
// other languages meet it: a show saved with File > Save as and a profile
// saved from the profile editor, into a folder on a read-only disk and one on
// a full disk. The system's reason stays in its own words.
#include "AddFixturesSteps.h"
#include "FileBytes.h"
#include "OutputTestSupport.h"
#include "OwnMounts.h"

#include "ChannelTypes.h"
#include "ControlSeams.h"
#include "FixturesWnd.h"
#include "QtTexts.h"
#include "TextList.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <iterator>

using namespace output_test;

namespace {

// Set in the inner run: the folder that holds the mounts.
constexpr char kInside[] = "ORVANE_FAILED_SAVE_MOUNTS";

// Answers Save as with the test's file and keeps each warning's title and text.
class SaveAsDialogs : public QuietDialogs
{
public:
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveAs; }
    void Warning(QWidget*, const QString& title, const QString& text) override
    {
        warnings << title + QLatin1Char('|') + text;
    }
    QString saveAs;
};

// Picks the test's file in the add-fixtures dialog's file dialog and keeps
// the title and text of its boxes.
class SaveAsControls : public CControlSeams
{
public:
    int Exec(QDialog* dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            told << box->windowTitle() + QLatin1Char('|') + box->text();
            return QMessageBox::Ok;
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(saveAs);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    QString saveAs;
    QStringList told;
};

enum Road { kShowSaveAs, kProfileSave };
struct Case
{
    const char* id;   // in the case's name
    int language;
    Road road;
    const char* name;
    const char* title;   // the box's
    const char* text;    // %1 the file, %2 the system's reason
};
const Case kCases[] = {
    {"GermanShow", 2, kShowSaveAs, "Kopie.dv2", "Quillon 512", "Die Datei %1 kann nicht geschrieben werden: %2."},
    {"JapaneseShow", 11, kShowSaveAs, "Copie.dv2", "Quillon 512", "ファイル %1 を書き込めません: %2。"},
    {"FrenchProfile", 1, kProfileSave, "Barre.dvp", "Erreur",
     "Impossible d'enregistrer...\nImpossible d'écrire le fichier %1\u00A0: %2."},
    {"DutchProfile", 3, kProfileSave, "Balk.dvp", "Fout", "Kan niet opslaan...\nKan het bestand %1 niet schrijven: %2."},
};

std::string CaseName(const ::testing::TestParamInfo<int>& info)
{
    return kCases[info.param].id;
}

// Each language and road inside its own mounts: CTest's entries share them out.
class FailedSaveTexts : public ::testing::TestWithParam<int>
{
};

TEST_P(FailedSaveTexts, ReadOnlyAndFullFolders)
{
    if (!qEnvironmentVariableIsEmpty(kInside))
        GTEST_SKIP() << "already inside";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    WriteFileBytes(QDir(base.path()).filePath(QStringLiteral("note.txt")), "the folders' only file");
    ExpectPassedInside(RunWithUnwritableFolders(
        base.path(), QStringLiteral("note.txt"),
        QStringLiteral("Cases/FailedSaveTextsInside.TheUserReadsWhyInTheirLanguage/") + QLatin1String(kCases[GetParam()].id),
        QLatin1String(kInside)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveTexts, ::testing::Range(0, int(std::size(kCases))), CaseName);

class FailedSaveTextsInside : public WindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_saveAs = std::make_shared<SaveAsDialogs>();
        m_environment.m_dialogs = m_saveAs;
        m_dialogs = m_saveAs;
        SetControlSeams(m_controls);
    }
    void TearDown() override
    {
        SetControlSeams(nullptr);
        WindowTest::TearDown();
        SetLanguage(0);
        LoadQtTexts(0);
    }

    // A window of a user who reads language, as the settings file says.
    Orvane* StartIn(int language)
    {
        delete m_window.data();
        WriteFileBytes(Path(QStringLiteral("OVP.ini")), QStringLiteral("Language=%1\r\n").arg(language).toLatin1());
        Orvane* window = Start();
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_EQ(GetLanguage(), language);
        return window;
    }

    std::shared_ptr<SaveAsDialogs> m_saveAs;
    std::shared_ptr<SaveAsControls> m_controls = std::make_shared<SaveAsControls>();
};

TEST_P(FailedSaveTextsInside, TheUserReadsWhyInTheirLanguage)
{
    const QString base = qEnvironmentVariable(kInside);
    if (base.isEmpty())
        GTEST_SKIP() << "runs inside FailedSaveTexts.ReadOnlyAndFullFolders";
    const Case& c = kCases[GetParam()];
    for (const UnwritableFolder& folder : kUnwritableFolders) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(folder.name), QLatin1String(c.id)).toStdString());
        const QString inFolder = QDir(base).filePath(QLatin1String(folder.name));
        const QString file = QDir(inFolder).filePath(QString::fromUtf8(c.name));
        Orvane* window = StartIn(c.language);
        m_saveAs->warnings.clear();
        m_controls->told.clear();
        QStringList told;
        if (c.road == kShowSaveAs) {
            window->Project().NewScene(0, QStringLiteral("Szene"));
            window->SetModified();
            m_saveAs->saveAs = file;
            QAction* saveAs = Action(GetText(8));   // "Save as" in the menu, as the user reads it
            ASSERT_NE(saveAs, nullptr);
            saveAs->trigger();
            EXPECT_TRUE(window->IsModified()) << "nothing was saved";
            told = m_saveAs->warnings;
        } else {
            window->findChild<CFixturesWnd*>()->findChild<QAction*>(QStringLiteral("addAction"))->trigger();
            auto* dialog = window->findChild<CAddFixturesDlg*>();
            ASSERT_NE(dialog, nullptr);
            MakeProfileInTab(dialog, {ChannelType::Dimmer}, QStringLiteral("Barre"));
            m_controls->saveAs = file;
            dialog->GetSaveAction()->trigger();
            told = m_controls->told;
        }
        const QString text = QString::fromUtf8(c.text).arg(file, QLatin1String(folder.reason));
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.title) + QLatin1Char('|') + text});
        QStringList left = QStringList{"note.txt"} + folder.files;
        left.sort();
        EXPECT_EQ(QDir(inFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left)
            << "nothing written there";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveTextsInside, ::testing::Range(0, int(std::size(kCases))), CaseName);

} // namespace
