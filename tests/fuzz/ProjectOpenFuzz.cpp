// Feeds arbitrary bytes to the project reader as a shifted, a hex and a
// compressed project file. Whatever opens is saved and opened again, so the
// writer runs on every show the reader accepts, and what it wrote must reopen
// with nothing left out. Nothing may crash, read out of bounds or leak, and a
// refused file must leave the open show usable.
#include "Fixture.h"
#include "KeyNames.h"
#include "MatrixHooks.h"
#include "Project.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <utility>
#include <vector>

// Leaks inside the system libraries that Qt's offscreen platform loads are
// not ours to mend.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libqoffscreen\n";
}

namespace {

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The least a matrix needs for the reader and writer: what they store.
struct FuzzMatrix
{
    int number = 0;
    int columns = 0;
    int rows = 0;
    quint8 drawPicture = 0;
    quint8 drawFull = 0;
    QPoint position;
    std::vector<std::pair<const CFixture*, QRect>> cells;
};

FuzzMatrix* AsFuzz(const CMatrix* m)
{
    return reinterpret_cast<FuzzMatrix*>(const_cast<CMatrix*>(m));
}

CMatrix* AsMatrix(FuzzMatrix* m)
{
    return reinterpret_cast<CMatrix*>(m);
}

const MatrixHooks kHooks = {
    [](CProfile*, int number, int columns, int rows, CPlanItem*) {
        return AsMatrix(new FuzzMatrix{number, columns, rows, 0, 0, {}, {}});
    },
    [](CProfile*, int number, int columns, int rows, quint8 picture, quint8 full, const QPoint& position) {
        return AsMatrix(new FuzzMatrix{number, columns, rows, picture, full, position, {}});
    },
    [](CMatrix* m) { delete AsFuzz(m); },
    [](const CMatrix* m) { return AsFuzz(m)->number; },
    [](const CMatrix* m, const CFixture* f) {
        for (const auto& cell : AsFuzz(m)->cells)
            if (cell.first == f)
                return cell.second.topLeft();
        return QPoint();
    },
    [](const CMatrix* m) { return AsFuzz(m)->position; },
    [](CMatrix* m, const QPoint& p) { AsFuzz(m)->position = p; },
    [](CMatrix* m, CFixture* f, const QRect& cell) { AsFuzz(m)->cells.emplace_back(f, cell); },
    [](CMatrix*) {},
    [](const CMatrix* m) {
        MatrixDescription d;
        d.m_columns = AsFuzz(m)->columns;
        d.m_rows = AsFuzz(m)->rows;
        d.m_drawPicture = AsFuzz(m)->drawPicture;
        d.m_drawFull = AsFuzz(m)->drawFull;
        d.m_memberCount = int(AsFuzz(m)->cells.size());
        return d;
    },
    [](CMatrix* m, const CFixture* f) {
        auto& cells = AsFuzz(m)->cells;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (it->first == f) {
                cells.erase(it);
                return true;
            }
        }
        return false;
    },
};

// Created once for the whole run; QTemporaryDir removes its files at exit.
struct Environment
{
    Environment()
    {
        qInstallMessageHandler(DropMessages);
        InitKeyNames();
        InstallMatrixHooks(&kHooks);
        project.InitUniverses(4);
        g_project = &project;
    }
    static int& Argc()
    {
        static int argc = 1;
        return argc;
    }
    static char** Argv()
    {
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return argv;
    }
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app{Argc(), Argv()};
    QTemporaryDir dir;
    CProject project;
};

Environment& Env()
{
    static Environment* env = new Environment;   // never destroyed: Qt tears down at exit
    return *env;
}

void OneFile(const QByteArray& data, const QString& suffix)
{
    Environment& env = Env();
    const QString path = env.dir.filePath("in." + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(data);
    }
    if (!env.project.Open(path))
        return;
    const QString out = env.dir.filePath("out." + suffix);
    // Whatever the reader kept, the writer must give back whole: a saved show
    // that does not reopen, or reopens with records left out, is a fault.
    if (env.project.Save(out) && (!env.project.Open(out) || !env.project.OpenReport().IsEmpty()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (const char* suffix : {"ovs", "dv1", "dv2"})
        OneFile(bytes, QString::fromLatin1(suffix));
    return 0;
}
