// Memory figures of the benchmark's own process, from the kernel.
#pragma once

#include <QByteArray>
#include <QFile>

// In MiB: "VmHWM" the peak resident since the last ResetPeak, "VmRSS" the
// resident now.
inline double ProcMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;   // kilobytes
    return 0.0;
}

// Starts the peak count again from what is resident now, so each benchmark
// reports its own peak and not the one before it.
inline void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
