// Prints a trace log with every entry deciphered and marks lines whose check code does not match.
#include "common/modFunction.h"
#include "support/modLog.h"
#include "../ToolArgs.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
const char kUsage[] =
    "usage: logread TRACE_LOG\n"
    "Prints a trace log (log/*_log.txt of an installation) with every entry deciphered, as UTF-8.\n"
    "A line whose check code does not match is marked \"!!\", a line of no known form \"??\".\n"
    "Exit status: 0 the log passes its checks, 1 it fails one, 2 usage error or unreadable file.\n";
} // namespace

int main(int argc, char** argv)
{
    const char* file = nullptr;
    if (const int rc = tools::ParseOneOperand(argc, argv, kUsage, file); rc != tools::kContinue)
        return rc;
    QCoreApplication app(argc, argv);
    QStringList lines;
    if (!ReadLinesFromFile(QString::fromLocal8Bit(file), lines)) {
        std::fprintf(stderr, "logread: cannot read %s\n", file);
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
