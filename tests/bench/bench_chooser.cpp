// The chooser's two refreshes, each as a ratio to a floor measured in the same run:
//  - an activation's file list over 1,000 question files of 100 lines (floor: reading and decoding
//    those files once), with the list's cache warm as at every activation after the first, and cold;
//    and the same rebuild as the window makes it, with every entry's tip from the study records;
//  - the history for 53 weeks, list filled and both totals, over 100,000 records of 10 learners
//    (floor: one plain query of the same rows through the SQLite C API);
//  - the chart's and calendar's figures for those 53 weeks, and drawing the calendar once it is cached
//    (floor: the history's list and totals alone).
#include "chooser/FileList.h"
#include "chooser/History.h"
#include "chooser/StudyProgress.h"
#include "chooser/gui/ProgressPanel.h"
#include "chooser/gui/StudyCalendar.h"
#include "chooser/frmFile.h"
#include "chooser/gui/ListBoxLines.h"
#include "common/AppContext.h"
#include "common/Sjis.h"
#include "common/modFunction.h"
#include "platform/Clock.h"
#include "store/modDB_SQLite.h"
#include "support/StudyRecordSeed.h"
#include "support/TempInstall.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* pWhat)
{
    std::fprintf(stderr, "bench_chooser: %s\n", pWhat);
    std::exit(1);
}

// Times pFloor over as many rounds as the benchmark just ran and records the ratio.
void reportRatio(benchmark::State& state, Clock::duration pOp, const std::function<void()>& pFloor)
{
    const auto t0 = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        pFloor();
    const auto floorTime = Clock::now() - t0;
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floorTime).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(pOp).count() / std::chrono::duration<double>(floorTime).count();
}

// --- the file list -------------------------------------------------------------------------------

constexpr int kFiles = 1000;
constexpr int kLines = 100;

struct TxtFolder {
    QTemporaryDir dir; // a data root: the files are in its txt folder
    QString folder;
    QStringList paths;
    TxtFolder()
    {
        folder = dir.filePath(QStringLiteral("txt"));
        if (!QDir().mkpath(folder))
            Fail("cannot make the txt folder");
        // Lines of 40 to 100 bytes, Japanese text around one to three blanks.
        const QString parts[] = {QStringLiteral("鎌倉幕府を開いたのは"), QStringLiteral("[源頼朝]"), QStringLiteral("である。"),
                                 QStringLiteral("承久の乱の後に"), QStringLiteral("[六波羅探題]"), QStringLiteral("が置かれ"),
                                 QStringLiteral(" 1192 [年] "), QStringLiteral("執権政治")};
        std::mt19937 rng(7);
        for (int f = 0; f < kFiles; ++f) {
            QByteArray bytes;
            for (int l = 0; l < kLines; ++l) {
                QString line;
                while (GetByteLen(line) < 40 + static_cast<int>(rng() % 50))
                    line += parts[rng() % 8];
                bytes += ToSjis(line) + "\r\n";
            }
            const QString path = folder + QStringLiteral("/問題%1.txt").arg(f, 4, 10, QLatin1Char('0'));
            if (!testsupport::WriteBytes(path, bytes))
                Fail("cannot write a question file");
            paths << path;
        }
    }
};

TxtFolder& txtFolder()
{
    static TxtFolder t;
    return t;
}

void readAllOnce()
{
    for (const QString& p : txtFolder().paths) {
        QByteArray bytes;
        ReadFileBytes(p, bytes);
        QString text = FromSjis(bytes);
        benchmark::DoNotOptimize(text);
    }
}

QStringList texts(const QListWidget& pList)
{
    QStringList out;
    for (int i = 0; i < pList.count(); ++i)
        out << pList.item(i)->text();
    return out;
}

void BM_FileList(benchmark::State& state, bool pWarm)
{
    TxtFolder& t = txtFolder();
    QListWidget list;
    chooser::FileStatusCache cache;
    FillFileList(t.folder, "txt", &list, &cache);
    // The cached entries are those of a fresh build.
    QListWidget fresh;
    FillFileList(t.folder, "txt", &fresh);
    if (texts(list) != texts(fresh) || list.count() != kFiles)
        Fail("the cached list differs from a fresh one");
    Clock::duration total{};
    for (auto _ : state) {
        if (!pWarm)
            cache.Clear();
        const auto t0 = Clock::now();
        FillFileList(t.folder, "txt", &list, &cache);
        total += Clock::now() - t0;
    }
    reportRatio(state, total, readAllOnce);
}

// --- the history ---------------------------------------------------------------------------------

const QString kLearner = testsupport::SeedLearnerName(2);

struct History {
    testsupport::TempInstall inst;
    History()
    {
        if (!inst.isValid())
            Fail("no temporary installation");
        if (!testsupport::SeedStudyRecords(inst.dbPath(), platform::Now().date()))
            Fail("cannot fill the database");
    }
};

History& history()
{
    static History h;
    return h;
}

// The same rows as the history's list, fetched once with nothing else done to them.
void plainQuery(sqlite3* pDb, const QDate& pEnd, int pDays)
{
    const QByteArray first = pEnd.addDays(-(pDays - 1)).toString("yyyy/MM/dd").toUtf8();
    const QByteArray last = pEnd.toString("yyyy/MM/dd").toUtf8();
    const QByteArray user = kLearner.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(pDb,
                       "SELECT ymd_sta, hms_sta, file_name, dt_end, num_answer FROM t_tobira"
                       " WHERE ymd_sta BETWEEN ? AND ? AND user_name = ? AND num_answer >= 1"
                       " ORDER BY ymd_sta ASC, hms_sta ASC",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, first.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, last.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, user.constData(), -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 5; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows);
}

// pChanging: every other refresh ends a day earlier, so that every line of the list changes.
void BM_HistoryRefresh(benchmark::State& state, bool pChanging)
{
    History& h = history();
    h.inst.activate();
    gUserName = kLearner;
    if (LoadSqliteLibrary(QString()) != 0 || OpenDB(h.inst.dbPath(), gDbHandle) != 0)
        Fail("cannot open the database");
    frmFile* f = frmFile::Instance();
    const QDate today = platform::Now().date();
    f->gBolSkipChange = true;
    f->txtYmd->setText(today.toString("yyyy/MM/dd"));
    f->txtWeekN->setText("53");
    f->gBolSkipChange = false;
    const QString days[2] = {today.toString("yyyy/MM/dd"), today.addDays(-1).toString("yyyy/MM/dd")};
    int k = 0;
    Clock::duration total{};
    for (auto _ : state) {
        if (pChanging) {
            f->gBolSkipChange = true;
            f->txtYmd->setText(days[k++ % 2]);
            f->gBolSkipChange = false;
        }
        const auto t0 = Clock::now();
        f->DispStudyRecord(53);
        total += Clock::now() - t0;
    }
    state.counters["lines"] = f->lstRecord->count();
    sqlite3* db = nullptr;
    sqlite3_open_v2(h.inst.dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    reportRatio(state, total, [&] { plainQuery(db, today, 53 * 7); });
    sqlite3_close(db);
    SQLite3Close(gDbHandle);
    gDbHandle = nullptr;
}

// The history's list and totals as a refresh makes them, without the chart and calendar.
void listRefresh(frmFile* f, const QDate& pEnd)
{
    const QDateTime end(pEnd, QTime(0, 0), Qt::UTC);
    QStringList rows;
    DBSelRecTobira(end, 53 * 7, kLearner, rows, true);
    QStringList lines;
    MakeRecordLines(rows, end, 53 * 7, lines, true);
    SetListFromArray(lines, f->lstRecord);
    int secs = 0;
    if (!store::SumTimeOfRecordRows(rows, secs))
        secs = DBSelSumTimeTobira(end, 53 * 7, kLearner);
    f->lblSumTime->setText(GetTimeStrFromSec(secs));
    f->lblSumAns->setText(QString::number(DBSelSumAnsTobira(end, 53 * 7, kLearner)));
}

frmFile* openHistory()
{
    History& h = history();
    h.inst.activate();
    gUserName = kLearner;
    if (LoadSqliteLibrary(QString()) != 0 || OpenDB(h.inst.dbPath(), gDbHandle) != 0)
        Fail("cannot open the database");
    return frmFile::Instance();
}

void closeHistory()
{
    SQLite3Close(gDbHandle);
    gDbHandle = nullptr;
}

void BM_ProgressData(benchmark::State& state)
{
    frmFile* f = openHistory();
    const QDate today = platform::Now().date();
    Clock::duration total{};
    int days = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const chooser::Progress p = chooser::LoadProgress(today, 53, kLearner);
        total += Clock::now() - t0;
        days = static_cast<int>(p.chart.size() + p.year.size());
    }
    state.counters["days"] = days;
    reportRatio(state, total, [&] { listRefresh(f, today); });
    closeHistory();
}

void BM_CalendarDraw(benchmark::State& state)
{
    frmFile* f = openHistory();
    const QDate today = platform::Now().date();
    chooser::StudyCalendar* cal = f->tabProgress->picCalendar;
    cal->resize(941, 148); // as the window lays it out
    cal->SetDays(chooser::LoadProgress(today, 53, kLearner).year, QStringLiteral("連続学習 3日"));
    QImage target(cal->size(), QImage::Format_RGB32);
    cal->render(&target); // draws the image it keeps
    Clock::duration total{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        cal->render(&target);
        total += Clock::now() - t0;
    }
    reportRatio(state, total, [&] { listRefresh(f, today); });
    closeHistory();
}

// The window's own rebuild of its file list (as every activation makes it): entries and their tips.
void BM_FileListWithTips(benchmark::State& state)
{
    TxtFolder& t = txtFolder();
    frmFile* f = openHistory();
    gParentFolder = t.dir.path();
    f->cmdRefresh_Click(); // warm, as at every activation after the first
    if (f->lstFile->count() != kFiles || f->lstFile->item(0)->toolTip().isEmpty())
        Fail("the list has no tips");
    Clock::duration total{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f->cmdRefresh_Click();
        total += Clock::now() - t0;
    }
    reportRatio(state, total, readAllOnce);
    closeHistory();
}

BENCHMARK_CAPTURE(BM_FileList, activation_cached, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileList, first_build, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistoryRefresh, activation, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistoryRefresh, other_end_date, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileListWithTips)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    testsupport::PrepareTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
