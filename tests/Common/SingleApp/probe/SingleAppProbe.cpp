// Starts the way the program does, with the guard keyed by the first
// argument, and reports on stdout what a test needs to see:
//   first                 this start owns the instance; then one line
//   message <text>        for each text forwarded to it, until stdin closes
//   second                a later start without a text, which ends with 0
//   sent 1 | sent 0       a later start that forwarded the second argument
#include "SingleApplication.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    int exitCode = 0;
    {
        SingleApplication guard(QString::fromUtf8(argv[1]), &app);
        if (guard.isRunning()) {
            if (argc > 2)
                Say(QStringLiteral("sent %1").arg(guard.sendMessage(QString::fromUtf8(argv[2]), 500)));
            else
                Say(QStringLiteral("second"));
            return 0;
        }
        QObject::connect(&guard, &SingleApplication::messageReceived,
                         [](const QString& text) { Say(QStringLiteral("message ") + text); });
        // The test ends the first instance by closing its stdin, so that it
        // leaves the way the program does and frees its segment.
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                app.quit();
        });
        Say(QStringLiteral("first"));
        exitCode = app.exec();
    }
    return exitCode;
}
