// The File menu commands that leave the program: the patch as a text file and
// on paper (printed to PDF, and painted as a page to look at its pixels), and
// the software update fetched from web servers on loopback: saved whole over
// HTTPS only, shown to the user, never started.
#include "OutputTestSupport.h"

#include "ChannelTypes.h"
#include "FailingAllocations.h"
#include "MemoryGrowth.h"
#include "Fixture.h"
#include "TextList.h"
#include "TinyHttpServer.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QImage>
#include <QSet>
#include <QPainter>
#include <QPrintDialog>
#include <QTest>

using namespace output_test;

namespace {

// Answers the save dialog with a file of the test's own and keeps what it proposed.
class SaveDialogs : public QuietDialogs
{
public:
    // Records the dialog's caption, only the file name of the proposed path, and the filter,
    // joined by " | ". Keeping only the file name keeps the temporary folder out of the
    // expectations: the small show proposes "smallPatch.txt". Whatever was proposed, it returns
    // answer, and an empty answer plays a cancelled dialog.
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override
    {
        asked << caption + QStringLiteral(" | ") + QFileInfo(dir).fileName() + QStringLiteral(" | ") + filter;
        return answer;
    }
    int Exec(QDialog* dialog) override
    {
        // Noted before onExec runs, so a test sees every dialog the window ran even when it
        // cancels it.
        dialogs << dialog->metaObject()->className() + QStringLiteral(" ") + dialog->windowTitle();
        // With no onExec set, every dialog is rejected, so Print and Print Preview end as if the
        // user cancelled.
        return onExec ? onExec(dialog) : int(QDialog::Rejected);
    }
    void Warning(QWidget* parent, const QString& title, const QString& text) override
    {
        boxes << title + QStringLiteral(" | ") + text;
        // Passing the call on also fills the text-only warnings list, so checks on
        // m_dialogs->warnings keep working with this double.
        QuietDialogs::Warning(parent, title, text);
    }
    QString answer;
    QStringList asked;
    QStringList dialogs;   // class and title of each dialog run
    QStringList boxes;     // "title | text" of each warning
    std::function<int(QDialog*)> onExec;   // plays the user; null cancels
};

// Starts each window with SaveDialogs, and offers helpers that write a small patch and read back
// what the window exports, prints or paints.
class PatchPrintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp puts a QuietDialogs into the environment; both references are replaced
        // here, before any Start, because the window takes its dialogs from the environment when
        // it is built.
        WindowTest::SetUp();
        m_save = std::make_shared<SaveDialogs>();
        m_dialogs = m_save;
        m_environment.m_dialogs = m_save;
    }

    // Two six-channel pars on universe 1 and a dimmer high on universe 2.
    QString WriteSmallShow(int extraDimmers = 0)
    {
        TestShow show;
        QList<TestChannel> six;
        for (int i = 0; i < 6; ++i)
            six << TestChannel(ChannelType::Dimmer);
        CProfile* par = show.AddProfile(six, 0, QStringLiteral("Test/Par.dvp"));
        CProfile* dimmer = show.AddProfile({TestChannel(ChannelType::Dimmer)}, 0, QStringLiteral("Test/Dimmer.dvp"));
        // Patch takes the universe and channel counted from 0 and then the id, so the export
        // prints this par as "1 / 6 / 1" and the dimmer at channel 99 of universe 1 as "100 / 1 /
        // 2".
        show.Patch(par, 0, 0, 1)->m_name = QStringLiteral("Par.1");
        show.Patch(par, 0, 6, 2)->m_name = QStringLiteral("Par.2");
        show.Patch(dimmer, 1, 99, 3)->m_name = QStringLiteral("Dimmer.3");
        // Extra dimmers go to the third universe from channel 0, with ids from 4 on, so 197 extras
        // make 200 rows in all.
        for (int i = 0; i < extraDimmers; ++i)
            show.Patch(dimmer, 2, i, 4 + i)->m_name = QStringLiteral("Dimmer.%1").arg(4 + i);
        const QString path = Path("small.dv2");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
        // returning void.
        EXPECT_TRUE(show.project.Save(path));
        return path;
    }


    QByteArray ReadFile(const QString& path) const
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a file that was never written compares
        // equal to an empty QByteArray.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Pages of a printout made to PDF on an A4 printer of dpi dots per inch.
    int PrintedPages(int dpi = 1200)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(dpi);
        // The file name carries the resolution, so printouts made at different dpi stay apart in
        // the folder.
        const QString pdf = Path(QStringLiteral("patch%1.pdf").arg(dpi));
        printer.setOutputFileName(pdf);
        m_window->PrintPatch(&printer);
        const QByteArray bytes = ReadFile(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.size();
        // Counting with the trailing newline leaves out the "/Type /Pages" page-tree entry,
        // because there "Page" is followed by "s".
        return int(bytes.count("/Type /Page\n"));
    }

    // The first page of the printout as a printer of dpi dots per inch paints
    // it on A6 paper (small enough to hold as pixels at 1200 dpi).
    QImage PaintedPage(int dpi)
    {
        const QSizeF mm = QPageSize(QPageSize::A6).size(QPageSize::Millimeter);
        // Worked example: A6 is 105 × 148 mm, which gives 4961 × 6992 pixels at 1200 dpi and 1240
        // × 1748 at 300 dpi.
        QImage page(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_Grayscale8);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        // A new QImage holds undefined pixels, so it is filled white before the patch is painted
        // onto it.
        page.fill(Qt::white);
        QPainter painter(&page);
        m_window->PaintPatch(painter, page.rect(), dpi, [] { return false; });
        return page;
    }

    std::shared_ptr<SaveDialogs> m_save;
};

TEST_F(PatchPrintTest, PatchTextIsWrittenByteForByte)
{
    Start(WriteSmallShow());
    m_save->answer = Path("out.txt");
    Action("Save the Patch in a text document")->trigger();
    // The proposed name is the show's name plus "Patch.txt", in the program folder.
    EXPECT_EQ(m_save->asked, (QStringList{"Save Patch | smallPatch.txt | Text files (*.txt)"}));
    EXPECT_EQ(ReadFile(Path("out.txt")),
              QByteArray("PATCH (small.dv2)\n\n\n"
                         "Id - Name : Start address / Nb channels / DMX Universe :\n"
                         "------------------------------------------------------\n\n"
                         "#1 - Par.1 : 1 / 6 / 1\n"
                         "#2 - Par.2 : 7 / 6 / 1\n"
                         "#3 - Dimmer.3 : 100 / 1 / 2\n"));
}

TEST_F(PatchPrintTest, PatchTextTypedWithoutExtensionIsATextFile)
{
    Start(WriteSmallShow());
    m_save->answer = Path("out");
    Action("Save the Patch in a text document")->trigger();
    // An answer typed without an extension is given ".txt" rather than being written as it stands.
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
    EXPECT_TRUE(ReadFile(Path("out.txt")).startsWith("PATCH (small.dv2)"));
}

TEST_F(PatchPrintTest, EmptyPatchExportsTheHeadOnlyAndAFailedFileIsTold)
{
    // Resets the untitled numbering, so the new project is called project1.dv2 whatever ran before
    // it.
    Orvane::ResetUntitledCounter();
    Start();
    m_save->answer = Path("empty.txt");
    Action("Save the Patch in a text document")->trigger();
    EXPECT_EQ(ReadFile(Path("empty.txt")),
              QByteArray("PATCH (project1.dv2)\n\n\n"
                         "Id - Name : Start address / Nb channels / DMX Universe :\n"
                         "------------------------------------------------------\n\n"));
    m_save->answer = Path("no/such/folder/out.txt");
    Action("Save the Patch in a text document")->trigger();
    EXPECT_FALSE(QFile::exists(m_save->answer));
    EXPECT_EQ(m_dialogs->warnings,
              QStringList{QStringLiteral("Cannot write the file %1: No such file or directory.").arg(m_save->answer)});
    // An empty answer is how SaveDialogs plays a cancelled dialog.
    m_save->answer.clear();
    Action("Save the Patch in a text document")->trigger();   // no name chosen
}

TEST_F(PatchPrintTest, PrintoutTakesOnePageForAFewFixturesAndBreaksLongPatchesAtAnyResolution)
{
    Start();
    EXPECT_EQ(PrintedPages(), 1) << "title and header";
    // Deleting through the QPointer nulls it, so TearDown's own delete does nothing for this
    // window.
    delete m_window.data();
    Start(WriteSmallShow());
    EXPECT_EQ(PrintedPages(), 1);
    delete m_window.data();
    // A4 holds about 43 rows of 6.35 mm: 200 fixtures need five pages, at
    // either resolution.
    Start(WriteSmallShow(197));
    // The same fixture count is printed at two resolutions, so the page breaks must not depend on
    // the printer's dpi.
    EXPECT_EQ(PrintedPages(1200), 5);
    EXPECT_EQ(PrintedPages(300), 5);
}

TEST_F(PatchPrintTest, NoTextOfThePrintoutReachesARowLine)
{
    Start(WriteSmallShow(20));
    for (int dpi : {300, 1200}) {
        SCOPED_TRACE(dpi);
        const QImage page = PaintedPage(dpi);
        // A pixel counts as ink when its grey level is below 160, on 0 to 255.
        const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
        // The row lines: pixel rows dark across most of the page.
        QList<int> lineRows;
        for (int y = 0; y < page.height(); ++y) {
            int count = 0;
            for (int x = 0; x < page.width(); ++x)
                count += dark(x, y);
            // A pixel row is a row line when more than 80 % of the page is dark on it, for example
            // more than 3968 of 4961 pixels at 1200 dpi.
            if (count > page.width() * 8 / 10)
                lineRows << y;
        }
        ASSERT_GE(lineRows.size(), 10) << "header and rows";
        // Columns of the vertical lines: dark between the first two row lines.
        const int firstBottom = lineRows.first();
        int secondTop = firstBottom;
        while (lineRows.contains(secondTop))
            ++secondTop;
        while (!lineRows.contains(secondTop))
            ++secondTop;
        QSet<int> lineColumns;
        for (int x = 0; x < page.width(); ++x) {
            bool all = true;
            for (int y = firstBottom + 1; y < secondTop && all; ++y)
                all = dark(x, y);
            // Only columns dark on every row between the first two lines count as vertical lines,
            // so a letter in the header cannot pass for one.
            if (all)
                lineColumns << x;
        }
        ASSERT_GE(lineColumns.size(), 6) << "frame and four column lines";
        // Text beside a row line, above or below it, touches or crosses it.
        int touching = 0;
        for (int y : lineRows)
            for (int beside : {y - 1, y + 1})
                if (beside >= 0 && beside < page.height() && !lineRows.contains(beside))
                    for (int x = 0; x < page.width(); ++x)
                        touching += dark(x, beside) && !lineColumns.contains(x);
        // Dark pixels just above or below a line, outside the vertical lines, can only be text
        // touching that line.
        EXPECT_EQ(touching, 0);
        // And the text is there, between the lines.
        int text = 0;
        for (int y = firstBottom + 1; y < secondTop; ++y)
            for (int x = 0; x < page.width(); ++x)
                text += dark(x, y) && !lineColumns.contains(x);
        EXPECT_GT(text, 0) << "the header's texts";
        // Setting ORVANE_PRINT_SHOT to, for example, "shot" saves shot-300dpi.png and
        // shot-1200dpi.png in the current directory.
        if (!qEnvironmentVariableIsEmpty("ORVANE_PRINT_SHOT"))
            page.save(QStringLiteral("%1-%2dpi.png").arg(qEnvironmentVariable("ORVANE_PRINT_SHOT")).arg(dpi));
    }
}

TEST_F(PatchPrintTest, PrintAsksForThePrinterAndPreviewShowsThePages)
{
    Start(WriteSmallShow());
    Action("Print...")->trigger();
    Action("Print Preview")->trigger();
    ASSERT_EQ(m_save->dialogs.size(), 2);
    EXPECT_EQ(m_save->dialogs[0], "QPrintDialog Print the patch");
    // Only the class is checked for the preview, because its window title is not asserted.
    EXPECT_TRUE(m_save->dialogs[1].startsWith("QPrintPreviewDialog"));
}

// Printing and the text export short of memory for the rows of the patch:
// nothing reaches the printer or the disk, and the box says so under the
// command's name; with memory both complete.
TEST_F(PatchPrintTest, PrintAndExportShortOfMemoryMakeNothingAndSaySo)
{
    Start(WriteSmallShow(60));
    const QString pdf = Path("patch.pdf");
    // Plays the user accepting the print dialog with a PDF file as the printer, so Print writes
    // pages without a real printer. Any other dialog is cancelled.
    m_save->onExec = [&](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setPageSize(QPageSize(QPageSize::A4));
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    m_save->answer = Path("out.txt");
    struct Case
    {
        QString command;
        QString named;   // as the box names it
        QString file;
    };
    for (const Case& c : {Case{"Print...", "Print", pdf},
                          Case{"Save the Patch in a text document", "Save the Patch in a text document",
                               Path("out.txt")}}) {
        SCOPED_TRACE(c.command.toStdString());
        m_save->boxes.clear();
        // Allocations start failing at growth point 40 while the command runs. Happened confirms
        // that a failure was really injected, and Stop turns failing off before the retry.
        FailingAllocations::FailAtGrowthPoint(40);
        Action(c.command)->trigger();
        ASSERT_TRUE(FailingAllocations::Happened());
        FailingAllocations::Stop();
        EXPECT_EQ(m_save->boxes, QStringList{c.named + QStringLiteral(" | Not enough memory for \u201c") + c.named
                                             + QStringLiteral("\u201d. The project is as it was: free some memory "
                                                              "and try again.")});
        EXPECT_FALSE(QFileInfo::exists(c.file));
        // No temporary file may be left behind in the program folder after the failed attempt.
        EXPECT_EQ(QDir(m_dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
        Action(c.command)->trigger();
        // The retry runs with memory available, so no new box appears and the box count stays at
        // the one from the failed attempt.
        EXPECT_EQ(m_save->boxes.size(), 1);
        EXPECT_TRUE(QFileInfo(c.file).size() > 0);
    }
    // 63 fixtures fill two A4 pages.
    EXPECT_EQ(int(ReadFile(pdf).count("/Type /Page\n")), 2);
}

TEST_F(PatchPrintTest, UpdateIsSavedWholeOverHttpsOnlyShownAndNeverStarted)
{
    CTinyHttpServer https;
    CTinyHttpServer plain(false);
    const QByteArray path = "/Update/quillon_512_setup.exe";
    Answer setup;
    setup.body = "setup program";
    plain.Route(path, setup);
    Answer cut = setup;
    // The body is 13 bytes but the headers promise 50, so the connection ends before the promised
    // length arrives.
    cut.declaredLength = 50;
    Answer toPlain;
    toPlain.status = "302 Found";
    // Sends the client from the HTTPS server to the same file on the plain server.
    toPlain.extraHeaders = "Location: " + plain.Url(QString::fromLatin1(path)).toEncoded() + "\r\n";

    struct Case { const char* what; bool overHttps; Answer answer; bool saved; };
    const Case cases[] = {
        {"plain HTTP", false, setup, false},
        {"a redirect to plain HTTP", true, toPlain, false},
        {"cut short", true, cut, false},
        {"whole over HTTPS", true, setup, true},
    };
    const QString file = QDir(m_dir.path()).filePath(QStringLiteral("quillon_512_setup.exe"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        https.Route(path, c.answer);
        // Set before Start, because the window reads the environment when it is built.
        m_environment.m_updateServer = (c.overHttps ? https : plain).Url(QString()).toString();
        Orvane* window = Start();
        // The test server's certificate is added to the trusted certificates so that HTTPS
        // requests succeed.
        window->Downloads().SetExtraCaCertificates({CTinyHttpServer::TestCertificate()});
        Action("Update software")->trigger();
        EXPECT_FALSE(window->isEnabled()) << "the window waits for the download";
        // Each case ends with exactly one message, a warning on refusal or failure and an
        // information when the file is saved, so the test waits for either.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !m_dialogs->warnings.isEmpty() || !m_dialogs->informations.isEmpty(); }, kEventWaitMs));
        EXPECT_TRUE(m_dialogs->started.isEmpty()) << "nothing downloaded is ever started";
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(m_window.isNull()) << "the window stays";
        // Holds in the plain-HTTP and redirect cases too: the request to the plain server is never
        // made, and the redirect is not followed.
        EXPECT_TRUE(plain.Paths().isEmpty()) << "the plain server is never asked";
        if (c.saved) {
            EXPECT_EQ(ReadFile(file), setup.body);
            EXPECT_EQ(m_dialogs->opened, QStringList{m_dir.path()}) << "its folder is shown";
            ASSERT_EQ(m_dialogs->informations.size(), 1);
            const QString told = m_dialogs->informations[0];
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("checked only by the secure (HTTPS) connection")));
            EXPECT_TRUE(told.contains(QStringLiteral("not started")));
        } else {
            // A download cut short leaves no partial file behind.
            EXPECT_FALSE(QFile::exists(file)) << "nothing or the whole";
            EXPECT_EQ(m_dialogs->warnings.size(), 1);
            EXPECT_TRUE(m_dialogs->opened.isEmpty());
        }
        // Clears the recorded messages and deletes the window, so each case starts a fresh window
        // with empty lists.
        m_dialogs->warnings.clear();
        m_dialogs->informations.clear();
        m_dialogs->opened.clear();
        delete m_window.data();
    }
}

} // namespace
