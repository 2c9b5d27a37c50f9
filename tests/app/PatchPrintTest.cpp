// The File menu commands that leave the program: the patch as a text file and
// on paper (printed to PDF), and the software update fetched from a web
// server on loopback, started only when it arrived whole.
#include "OutputTestSupport.h"

#include "ChannelTypes.h"
#include "Fixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace output_test;

namespace {

// Answers the save dialog with a file of the test's own and keeps what it proposed.
class SaveDialogs : public QuietDialogs
{
public:
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override
    {
        asked << caption + QStringLiteral(" | ") + QFileInfo(dir).fileName() + QStringLiteral(" | ") + filter;
        return answer;
    }
    int Exec(QDialog* dialog) override
    {
        dialogs << dialog->metaObject()->className() + QStringLiteral(" ") + dialog->windowTitle();
        return QDialog::Rejected;
    }
    QString answer;
    QStringList asked;
    QStringList dialogs;   // class and title of each dialog run
};

// One HTTP answer to every request, written as it stands, then the connection closes.
class WebServer
{
public:
    explicit WebServer(QByteArray answer) : m_answer(std::move(answer))
    {
        m_listening = m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                requests << socket->readAll();
                socket->write(m_answer);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    bool IsListening() const { return m_listening; }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    QByteArray m_answer;
    bool m_listening = false;
};

class PatchPrintTest : public WindowTest
{
protected:
    void SetUp() override
    {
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
        show.Patch(par, 0, 0, 1)->m_name = QStringLiteral("Par.1");
        show.Patch(par, 0, 6, 2)->m_name = QStringLiteral("Par.2");
        show.Patch(dimmer, 1, 99, 3)->m_name = QStringLiteral("Dimmer.3");
        for (int i = 0; i < extraDimmers; ++i)
            show.Patch(dimmer, 2, i, 4 + i)->m_name = QStringLiteral("Dimmer.%1").arg(4 + i);
        const QString path = Path("small.dv2");
        EXPECT_TRUE(show.project.Save(path));
        return path;
    }


    QByteArray ReadFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Pages of a printout made to PDF.
    int PrintedPages()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = Path("patch.pdf");
        printer.setOutputFileName(pdf);
        m_window->PrintPatch(&printer);
        const QByteArray bytes = ReadFile(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.size();
        return int(bytes.count("/Type /Page\n"));
    }

    std::shared_ptr<SaveDialogs> m_save;
};

TEST_F(PatchPrintTest, PatchTextIsWrittenByteForByte)
{
    Start(WriteSmallShow());
    m_save->answer = Path("out.txt");
    Action("Save the Patch in a text document")->trigger();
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
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
    EXPECT_TRUE(ReadFile(Path("out.txt")).startsWith("PATCH (small.dv2)"));
}

TEST_F(PatchPrintTest, EmptyPatchExportsTheHeadOnlyAndAFailedFileIsSkipped)
{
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
    EXPECT_TRUE(m_dialogs->warnings.isEmpty());
    m_save->answer.clear();
    Action("Save the Patch in a text document")->trigger();   // no name chosen
}

TEST_F(PatchPrintTest, PrintoutTakesOnePageForAFewFixturesAndBreaksLongPatches)
{
    Start();
    EXPECT_EQ(PrintedPages(), 1) << "title and header";
    delete m_window.data();
    Start(WriteSmallShow());
    EXPECT_EQ(PrintedPages(), 1);
    delete m_window.data();
    // A4 at 1200 dpi holds about 90 rows of 150 units: 200 fixtures need three pages.
    Start(WriteSmallShow(197));
    EXPECT_EQ(PrintedPages(), 3);
}

TEST_F(PatchPrintTest, PrintAsksForThePrinterAndPreviewShowsThePages)
{
    Start(WriteSmallShow());
    Action("Print...")->trigger();
    Action("Print Preview")->trigger();
    ASSERT_EQ(m_save->dialogs.size(), 2);
    EXPECT_EQ(m_save->dialogs[0], "QPrintDialog Print the patch");
    EXPECT_TRUE(m_save->dialogs[1].startsWith("QPrintPreviewDialog"));
}

TEST_F(PatchPrintTest, UpdateStartsTheSetupOnlyWhenItArrivedWhole)
{
    WebServer whole("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nsetup");
    ASSERT_TRUE(whole.IsListening());
    m_environment.m_updateServer = whole.Address();
    Orvane* window = Start();
    Action("Update software")->trigger();
    EXPECT_FALSE(window->isEnabled()) << "the window waits for the download";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isNull() || !m_dialogs->started.isEmpty(); }, 10000));
    ASSERT_EQ(whole.requests.size(), 1);
    EXPECT_TRUE(whole.requests[0].startsWith("GET /Update/quillon_512_setup.exe "));
    const QString setup = QDir(m_dir.path()).filePath("quillon_512_setup.exe");
    EXPECT_EQ(m_dialogs->started, (QStringList{setup}));
    EXPECT_EQ(ReadFile(setup), QByteArray("setup"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.isNull(); }, 2000)) << "the window closes for the setup";
}

TEST_F(PatchPrintTest, ShortDownloadIsNeverStartedAndGivesTheWindowBack)
{
    WebServer cut("HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n\r\nset");
    ASSERT_TRUE(cut.IsListening());
    m_environment.m_updateServer = cut.Address();
    Orvane* window = Start();
    Action("Update software")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs->warnings.isEmpty(); }, 10000));
    EXPECT_TRUE(m_dialogs->started.isEmpty());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(QFile::exists(QDir(m_dir.path()).filePath("quillon_512_setup.exe")));
    EXPECT_FALSE(m_window.isNull());
}

} // namespace
