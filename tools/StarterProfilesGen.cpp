// Writes the starter profile library (src/fixtures/StarterProfiles.cpp) into
// a "Profiles" folder with the program's own profile writer. Run by the build
// (cmake/StarterProfiles.cmake) so the library lies beside the program.
#include "StarterProfiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: StarterProfilesGen <Profiles folder>\n");
        return 2;
    }
    QString failed;
    if (!WriteStarterLibrary(QString::fromLocal8Bit(argv[1]), &failed)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
        return 1;
    }
    return 0;
}
