// Prints a trace log with every entry deciphered and marks lines whose check code does not match.
#include "common/modFunction.h"
#include "support/modLog.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: logread TRACE_LOG\n");
        return 2;
    }
    QStringList lines;
    if (!ReadLinesFromFile(QString::fromLocal8Bit(argv[1]), lines)) {
        std::fprintf(stderr, "logread: cannot read %s\n", argv[1]);
        return 2;
    }
    int bad = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const TraceLineInfo info = ReadTraceLine(lines.at(i));
        QString out;
        if (info.kind == TraceLineInfo::Unknown) {
            out = QStringLiteral("?? ") + lines.at(i);
            ++bad;
        } else {
            out = (info.checkOk ? QStringLiteral("   ") : QStringLiteral("!! ")) + info.number + QLatin1Char(' ') +
                  info.time + QLatin1Char(' ') + info.text;
            if (!info.checkOk)
                ++bad;
        }
        std::printf("%s\n", out.toUtf8().constData());
    }
    if (bad > 0)
        std::printf("-- %d line(s) do not match their check code\n", bad);
    return bad > 0 ? 1 : 0;
}
