// Build tool: turns one plain source table of UI texts (res/texts/<base>.txt)
// into the list file the program reads (<base>.trad). CMake runs it for every
// table at build time; the model's text tests run it on broken tables.
//
// Source table: UTF-8, one entry per line, `<number><TAB>"<text>"`; the text
// is everything between the first and the last double quote, spaces kept.
// Lines starting with '#' are comments, blank lines are ignored. Numbers run
// 0, 1, 2, ... without gap.
// List file: UTF-16 LE with a byte order mark, entries separated by CR LF, no
// line end after the last entry, entry n on line n.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>

#include <cstdio>

namespace {

void Fail(const QString& message)
{
    std::fprintf(stderr, "TextListGen: %s\n", message.toLocal8Bit().constData());
}

// Parses one source line; returns false with a reason when it is malformed.
bool ParseEntry(const QString& line, int& number, QString& text, QString& reason)
{
    const int tab = line.indexOf(QLatin1Char('\t'));
    if (tab <= 0) {
        reason = QStringLiteral("expected <number><TAB>\"<text>\"");
        return false;
    }
    for (int i = 0; i < tab; ++i) {
        if (line.at(i) < QLatin1Char('0') || line.at(i) > QLatin1Char('9')) {
            reason = QStringLiteral("the entry number is not a decimal number");
            return false;
        }
    }
    bool ok = false;
    number = line.left(tab).toInt(&ok);
    if (!ok) {
        reason = QStringLiteral("the entry number is out of range");
        return false;
    }
    const int open = tab + 1;
    if (line.size() < open + 2 || line.at(open) != QLatin1Char('"') || !line.endsWith(QLatin1Char('"'))) {
        reason = QStringLiteral("the text must follow the TAB in double quotes");
        return false;
    }
    text = line.mid(open + 1, line.size() - open - 2);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: TextListGen <source table .txt> <list file .trad>\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("%1: cannot open: %2").arg(sourcePath, source.errorString()));
        return 1;
    }
    const QByteArray bytes = source.readAll();
    QTextCodec::ConverterState state;
    const QString content = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        Fail(QStringLiteral("%1: not valid UTF-8").arg(sourcePath));
        return 1;
    }

    QStringList entries;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(sourcePath).arg(i + 1);
        int number = -1;
        QString text;
        QString reason;
        if (!ParseEntry(line, number, text, reason)) {
            Fail(QStringLiteral("%1: malformed line: %2").arg(where, reason));
            return 1;
        }
        if (number != entries.size()) {
            Fail(QStringLiteral("%1: entry %2 where %3 was expected (numbers run 0, 1, 2, ... without gap)")
                     .arg(where).arg(number).arg(entries.size()));
            return 1;
        }
        if (text.contains(QLatin1Char('\r'))) {
            Fail(QStringLiteral("%1: malformed line: a text cannot hold a line break").arg(where));
            return 1;
        }
        entries.append(text);
    }
    if (entries.isEmpty()) {
        Fail(QStringLiteral("%1: no entries").arg(sourcePath));
        return 1;
    }

    const QString joined = entries.join(QStringLiteral("\r\n"));
    QByteArray out;
    out.reserve(2 + joined.size() * 2);
    out.append('\xFF');                  // byte order mark, little-endian
    out.append('\xFE');
    for (const QChar c : joined) {
        const ushort unit = c.unicode();
        out.append(char(unit & 0xFF));   // UTF-16 code unit, low byte first
        out.append(char(unit >> 8));
    }

    // Written whole or not at all, so a failed run never leaves half a list.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(out) != out.size() || !output.commit()) {
        Fail(QStringLiteral("%1: cannot write: %2").arg(outputPath, output.errorString()));
        return 1;
    }
    return 0;
}
