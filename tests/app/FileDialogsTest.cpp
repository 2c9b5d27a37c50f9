// Qt's file dialogs as the program opens them (the main window's Open, Save
// As and Save Patch, a profile's Open in the add-fixtures dialog, a scene
// key's picture, the plan's background, a media effect's file), in the
// languages whose texts are longest: the places list shows no scroll bar
// across it, and every column's header and every file's name, size, type
// and date show whole, without scrolling, at the size the dialog opens.
#include "OutputTestSupport.h"

#include "ControlSeams.h"
#include "EditShell.h"
#include "FileBytes.h"
#include "FixturesWnd.h"
#include "MediaEffectWnd.h"
#include "QtTexts.h"
#include "SceneKeyDlg.h"
#include "TextList.h"
#include "ViewOptionsDlg.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <cmath>

using namespace output_test;

namespace {

constexpr int kTextOpen = 6;
constexpr int kTextSaveAs = 8;
constexpr int kTextSavePatch = 268;
constexpr int kTextPicture = 150;          // the plan's background picture
constexpr int kTextDefaultPicture = 339;   // a scene button's own picture or the default
const QSize kScreen(1600, 1000);

// What a cell needs to show its text and picture whole, as the view's own
// delegate, which cuts what does not fit, measures it.
int CellNeed(const QAbstractItemView* view, const QModelIndex& index)
{
    return view->sizeHintForIndex(index).width();
}

// What the user cannot read whole in dialog, one line each.
QStringList FileDialogCuts(QFileDialog* dialog)
{
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!places || !files || !files->isVisible())
        return {QStringLiteral("no places list or no list of files in details")};
    QStringList cuts;
    if (places->horizontalScrollBar()->isVisible())
        cuts << QStringLiteral("the places scroll sideways");
    for (int row = 0; row < places->model()->rowCount(places->rootIndex()); ++row) {
        const QModelIndex place = places->model()->index(row, 0, places->rootIndex());
        if (CellNeed(places, place) > places->viewport()->width())
            cuts << QStringLiteral("place \"%1\" needs %2 px, the list shows %3")
                        .arg(place.data().toString())
                        .arg(CellNeed(places, place))
                        .arg(places->viewport()->width());
    }
    // Only a dialog as wide as the desktop may leave its files to scroll sideways.
    const bool room = dialog->width() < kScreen.width();
    if (room && files->horizontalScrollBar()->isVisible())
        cuts << QStringLiteral("the files scroll sideways");
    QHeaderView* header = files->header();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QModelIndex folder = files->rootIndex();
    if (files->model()->rowCount(folder) == 0)
        cuts << QStringLiteral("no file listed");
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int size = header->sectionSize(column);
        const QString title = files->model()->headerData(column, Qt::Horizontal).toString();
        const int titleNeed = int(std::ceil(QFontMetricsF(header->font()).horizontalAdvance(title))) + 2 * headerMargin;
        if (titleNeed > size)
            cuts << QStringLiteral("header \"%1\" needs %2 px of %3").arg(title).arg(titleNeed).arg(size);
        if (room && header->sectionViewportPosition(column) + size > files->viewport()->width())
            cuts << QStringLiteral("column \"%1\" reaches past the list").arg(title);
        for (int row = 0; row < files->model()->rowCount(folder); ++row) {
            const QModelIndex cell = files->model()->index(row, column, folder);
            if (CellNeed(files, cell) > size)
                cuts << QStringLiteral("\"%1\" needs %2 px of the %3 column's %4")
                            .arg(cell.data().toString())
                            .arg(CellNeed(files, cell))
                            .arg(title)
                            .arg(size);
        }
    }
    if (dialog->width() > kScreen.width() || dialog->height() > kScreen.height())
        cuts << QStringLiteral("the dialog is larger than the desktop");
    return cuts;
}

// Every file dialog the program runs, looked at and cancelled; the main
// window's own come through its seam as the program builds them.
class Looking
{
public:
    void Look(QDialog* dialog)
    {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            seen << QStringLiteral("%1: not a file dialog but %2").arg(opener, dialog->metaObject()->className());
            return;
        }
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        for (const QString& cut : FileDialogCuts(files))
            seen << opener + QStringLiteral(": ") + cut;
        if (!shots.isEmpty())
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("%1-file dialog, %2.png").arg(language, opener)));
        ++looked;
        dialog->hide();
    }

    QString opener;
    QString language;
    QString shots = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
    QStringList seen;
    int looked = 0;
};

// A seam whose modal runs the test looks at, then cancels.
template <class Seam>
class LookingSeam : public Seam
{
public:
    explicit LookingSeam(Looking& looking) : m_looking(looking) {}
    int Exec(QDialog* dialog) override
    {
        m_looking.Look(dialog);
        return QDialog::Rejected;
    }

private:
    Looking& m_looking;
};
using LookingControls = LookingSeam<CControlSeams>;
using LookingShell = LookingSeam<CEditShell>;

// The main window's own file dialogs, as the program builds them.
using FileDialogsOfTheWindow = WithRealFileDialogs<LookingSeam<QuietDialogs>>;

// Sets the check box of that text as the user would by a click.
void Check(QWidget* dialog, const QString& text, bool checked)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == text) {
            if (box->isChecked() != checked)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            EXPECT_EQ(box->isChecked(), checked) << text.toStdString();
            return;
        }
    ADD_FAILURE() << "no check box " << text.toStdString();
}

QPushButton* BrowseButton(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("...") && button->isVisible())
            return button;
    return nullptr;
}

class FileDialogsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_environment.m_dialogs = m_dialogs = std::make_shared<FileDialogsOfTheWindow>(m_looking);
        SetControlSeams(m_controls);
        SetEditShell(&m_shell);
    }
    void TearDown() override
    {
        delete m_window.data();
        SetEditShell(nullptr);
        SetControlSeams(nullptr);
        SetLanguage(0);
        LoadQtTexts(0);
        WindowTest::TearDown();
    }

    // Files of every kind the dialogs list, one name longer than the rest.
    void WriteFolder(const QString& name, const QStringList& suffixes)
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(name));
        const QDir folder(Path(name));
        for (const QString& suffix : suffixes) {
            WriteFileBytes(folder.filePath(QStringLiteral("Concert.") + suffix), "x");
            WriteFileBytes(folder.filePath(QStringLiteral("Rehearsal of the second evening, long version.") + suffix),
                           QByteArray(123456, 'x'));
        }
        ASSERT_TRUE(folder.mkpath(QStringLiteral("Archive")));
    }

    Looking m_looking;
    std::shared_ptr<LookingControls> m_controls = std::make_shared<LookingControls>(m_looking);
    LookingShell m_shell{m_looking};
};

} // namespace

TEST_F(FileDialogsTest, EachOpensWithItsPlacesColumnsAndFilesWholeInTheLongestLanguages)
{
    WriteFolder(QStringLiteral("Projects"), {QStringLiteral("dv2"), QStringLiteral("dv1"), QStringLiteral("txt")});
    WriteFolder(QStringLiteral("Profiles"), {QStringLiteral("dvp")});
    WriteFolder(QStringLiteral("."), {QStringLiteral("png"), QStringLiteral("wav")});
    struct Opener
    {
        const char* name;
        std::function<void(Orvane*)> open;
    };
    const std::vector<Opener> openers = {
        {"open", [this](Orvane*) { Action(GetText(kTextOpen))->trigger(); }},
        {"save as", [this](Orvane*) { Action(GetText(kTextSaveAs))->trigger(); }},
        {"save patch", [this](Orvane*) { Action(GetText(kTextSavePatch))->trigger(); }},
        {"profile", [](Orvane* window) {
             auto* plan = window->findChild<CFixturesWnd*>();
             plan->findChild<QAction*>(QStringLiteral("addAction"))->trigger();
             QDialog* patch = plan->GetPatchDialog();
             ASSERT_NE(patch, nullptr);
             for (QAction* action : patch->findChildren<QAction*>())
                 if (action->text() == GetText(kTextOpen))
                     action->trigger();
             patch->reject();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(plan->GetPatchDialog(), nullptr);
         }},
        {"scene picture", [](Orvane* window) {
             CSceneKeyDlg key(window->Project().m_scenes.first(), window->Project(), window);
             key.show();
             Check(&key, GetText(kTextDefaultPicture), false);
             QPushButton* browse = BrowseButton(&key);
             ASSERT_NE(browse, nullptr);
             QTest::mouseClick(browse, Qt::LeftButton);
         }},
        {"plan background", [](Orvane* window) {
             auto* plan = window->findChild<CFixturesWnd*>();
             CViewOptionsDlg options(plan->GetView(), plan);
             options.show();
             Check(&options, GetText(kTextPicture), true);
             QPushButton* browse = BrowseButton(&options);
             ASSERT_NE(browse, nullptr);
             QTest::mouseClick(browse, Qt::LeftButton);
         }},
        {"media",
         [](Orvane* window) {
             MediaSeams().openFile(window, QStringLiteral("Open media"), QString(),
                                   QStringLiteral("Media (*.wav *.png)"));
         }},
    };
    // English, and the languages whose texts the dialogs cut or scrolled.
    for (int language : {0, 1, 2, 3, 4, 8, 9, 10, 11}) {
        const wholetexts::Language& l = wholetexts::kLanguages[language];
        if (!wholetexts::MissingFont(l).isEmpty())
            continue;
        // A user of that language: it is in the settings when the window starts.
        WriteFileBytes(Path(QStringLiteral("OVP.ini")), QStringLiteral("Language=%1\r\n").arg(language).toLatin1());
        Orvane* window = Start();
        ASSERT_EQ(GetLanguage(), language);
        window->resize(kScreen);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->Project().NewScene(0, QStringLiteral("Warm"));
        m_looking.language = QLatin1String(l.name);
        for (const Opener& opener : openers) {
            m_looking.opener = QLatin1String(opener.name);
            const int before = m_looking.looked;
            opener.open(window);
            EXPECT_EQ(m_looking.looked, before + 1) << l.name << ", " << opener.name << ": no file dialog";
        }
        EXPECT_EQ(m_looking.seen.join(QLatin1Char('\n')).toStdString(), "") << l.name;
        m_looking.seen.clear();
        delete window;
    }
}
