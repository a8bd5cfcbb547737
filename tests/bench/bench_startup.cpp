// Start-up up to the end of the backup pruning (steps before the database is opened), in a
// temporary installation holding 20 trace logs and 20 backups.
#include "app/modMain.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "support/SqliteFiles.h"
#include "support/TempInstall.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace testsupport;

namespace {

void fill(const TempInstall& inst)
{
    for (int i = 1; i <= 20; ++i) {
        WriteBytes(inst.path(QString("log/2020_01%1_0800_00_log.txt").arg(i, 2, 10, QChar('0'))), QByteArray(4000, 'x'));
        WriteBytes(inst.path(QString("db_backup/tobira_2020_01%1-0800_00.sqlite3").arg(i, 2, 10, QChar('0'))), "old");
    }
    // A real database of a learner's few years: about 2 MiB.
    MakeRowsDatabase(inst.dbPath(), 9700);
}

// Every start after the first of the day: a new trace log, pruning, no copy.
void BM_StartupSameDay(benchmark::State& state)
{
    TempInstall inst(false);
    fill(inst);
    inst.activate();
    platform::SetMsgBoxHook([](const QString&) {});
    QDateTime t(QDate(2025, 4, 7), QTime(9, 0, 0));
    platform::SetTestClock(t);
    RunStartupBeforeDatabase(); // the day's backup
    platform::ReleaseInstanceLock();
    for (auto _ : state) {
        t = t.addSecs(1);
        platform::SetTestClock(t);
        RunStartupBeforeDatabase();
        platform::ReleaseInstanceLock();
    }
    platform::ClearTestClock();
    platform::SetMsgBoxHook(nullptr);
}
BENCHMARK(BM_StartupSameDay)->Unit(benchmark::kMillisecond);

// The first start of a day: the database is copied and the oldest backup pruned.
void BM_StartupFirstOfDay(benchmark::State& state)
{
    TempInstall inst(false);
    fill(inst);
    inst.activate();
    platform::SetMsgBoxHook([](const QString&) {});
    QDateTime t(QDate(2025, 4, 7), QTime(9, 0, 0));
    for (auto _ : state) {
        t = t.addDays(1);
        platform::SetTestClock(t);
        RunStartupBeforeDatabase();
        platform::ReleaseInstanceLock();
    }
    platform::ClearTestClock();
    platform::SetMsgBoxHook(nullptr);
}
BENCHMARK(BM_StartupFirstOfDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
