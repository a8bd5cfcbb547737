// Speed of checking and building a full-size question file (100 lines of 100 bytes, 300 blanks),
// each reported as a ratio to the floor of the same run: reading the file's bytes and decoding them.
#include "common/Sjis.h"
#include "common/modFunction.h"
#include "question/Document.h"
#include "platform/AppInfo.h"
#include "question/TxtCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QStringList checked;

    Fixture()
    {
        // Three blanks a line, double-byte text around them, every line exactly 100 bytes.
        const QString blank = QStringLiteral("第一の[源頼朝]ab");           // 16 bytes
        const QString filler = QStringLiteral("鎌倉幕府の成立と執権政治の展開およびその後の承久の乱"); // 26 chars
        QByteArray bytes;
        for (int i = 1; i <= 100; ++i) {
            const QString line = blank + blank + blank + filler.left(26);
            if (GetByteLen(line) != 100) {
                std::fprintf(stderr, "fixture line is %d bytes\n", GetByteLen(line));
                std::abort();
            }
            bytes += ToSjis(line) + "\r\n";
        }
        path = dir.filePath(QStringLiteral("bench.txt"));
        platform::SetExeFolderForTest(dir.path(), QStringLiteral("sokutoku")); // no application object here
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
        f.close();
        QString msg;
        int errLine = 0;
        CheckTxtFile(path, 100, 100, checked, msg, errLine);
        if (!msg.isEmpty() || checked.size() != 101)
            std::abort();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void floorOnce(const QString& pPath)
{
    QByteArray bytes;
    ReadFileBytes(pPath, bytes);
    QString text = FromSjis(bytes);
    benchmark::DoNotOptimize(text);
}

// Times the floor over as many rounds as the benchmark just ran and records the ratio.
void reportRatio(benchmark::State& state, Clock::duration pOp)
{
    const QString& path = fixture().path;
    const auto t0 = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        floorOnce(path);
    const auto floorTime = Clock::now() - t0;
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(pOp).count() / std::chrono::duration<double>(floorTime).count();
}

void BM_Floor(benchmark::State& state)
{
    const QString& path = fixture().path;
    for (auto _ : state)
        floorOnce(path);
}
BENCHMARK(BM_Floor);

void BM_CheckTxtFile(benchmark::State& state)
{
    const QString& path = fixture().path;
    QStringList lines;
    QString msg;
    int errLine = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        CheckTxtFile(path, 100, 100, lines, msg, errLine);
        benchmark::DoNotOptimize(lines);
    }
    reportRatio(state, Clock::now() - t0);
}
BENCHMARK(BM_CheckTxtFile);

void BM_ModelBuild(benchmark::State& state)
{
    auto doc = std::make_unique<Document>();
    SettingInfo setting;
    setting.CharWidthHalf = 7;
    setting.CharWidthFull = 14;
    setting.LinesPerPage = 40;
    SettingInfo def;
    def.PicWidthMin = 8295;
    FormMetrics metrics;
    doc->gTxtFilePath = fixture().path;
    const QStringList& lines = fixture().checked;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        doc->gTxtLines = lines;
        LoadTxtResult r = LoadTxtModel(*doc, setting, def, metrics);
        benchmark::DoNotOptimize(r);
    }
    reportRatio(state, Clock::now() - t0);
    if (doc->NumBq() != 300)
        state.SkipWithError("expected 300 blanks");
}
BENCHMARK(BM_ModelBuild);

} // namespace

BENCHMARK_MAIN();
