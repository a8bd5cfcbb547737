// One refresh of the study history (the list and the two totals for 53 weeks ending today) on a
// database of 100,000 records of 10 learners over 5 years: as installed (with its index) and on a
// copy without the index. Each query of the store is timed, interleaved, against the same SQL run
// once through the SQLite C API on the same database (reading every column of every row).
#include "common/AppContext.h"
#include "platform/Clock.h"
#include "store/modDB_SQLite.h"
#include "support/StudyRecordSeed.h"
#include "support/TempInstall.h"
#include "bench/Interleave.h"
#include "bench/PlainQuery.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <random>
#include <vector>
#include <sqlite3.h>

namespace {

constexpr int kWeeks = 53;
const QString kLearner = testsupport::SeedLearnerName(2);

[[noreturn]] void Fail(const char* pWhat)
{
    std::fprintf(stderr, "bench_store: %s\n", pWhat);
    std::exit(1);
}

void Exec(sqlite3* pDb, const char* pSql)
{
    if (sqlite3_exec(pDb, pSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(pDb));
}

struct Databases {
    QTemporaryDir dir;
    QString indexed;
    QString plain;
};

// Made on first use; the temporary folder goes when the program exits.
const Databases& Dbs()
{
    static Databases d;
    static const bool made = [] {
        d.indexed = d.dir.filePath("tobira.sqlite3");
        d.plain = d.dir.filePath("tobira_noindex.sqlite3");
        if (!d.dir.isValid() || !testsupport::MakeDatabase(d.indexed))
            Fail("mkdb failed");
        if (!testsupport::SeedStudyRecords(d.indexed, QDate::currentDate()))
            Fail("cannot fill the database");
        if (!QFile::copy(d.indexed, d.plain))
            Fail("cannot copy the database");
        sqlite3* db = nullptr;
        sqlite3_open_v2(d.plain.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Exec(db, "DROP INDEX ix_tobira_user_day");
        Exec(db, "VACUUM");
        sqlite3_close(db);
        return true;
    }();
    (void)made;
    return d;
}

enum Which { kAll, kList, kTime, kAnswers };

void BM_HistoryRefresh(benchmark::State& state, bool pIndexed, Which pWhich)
{
    const Databases& d = Dbs();
    const QString path = pIndexed ? d.indexed : d.plain;
    sqlite3* plain = nullptr;
    if (LoadSqliteLibrary(QString()) != 0 || OpenDB(path, gDbHandle) != 0 ||
        sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const QDateTime today = platform::Now();
    const int days = 7 * kWeeks;
    QStringList rows;
    const auto op = [&] {
        if (pWhich == kAll || pWhich == kList)
            DBSelRecTobira(today, days, kLearner, rows, true);
        if (pWhich == kAll || pWhich == kTime)
            benchmark::DoNotOptimize(DBSelSumTimeTobira(today, days, kLearner));
        if (pWhich == kAll || pWhich == kAnswers)
            benchmark::DoNotOptimize(DBSelSumAnsTobira(today, days, kLearner));
    };
    const auto floor = [&] {
        if (pWhich == kAll || pWhich == kList)
            bench::PlainRecordQuery(plain, today.date(), days, kLearner);
        if (pWhich == kAll || pWhich == kTime)
            bench::PlainRangeQuery(plain, "SELECT ymd_sta, hms_sta, dt_end", today.date(), days, kLearner);
        if (pWhich == kAll || pWhich == kAnswers)
            bench::PlainRangeQuery(plain, "SELECT IFNULL(SUM(num_answer), 0) AS sum_a", today.date(), days, kLearner);
    };
    bench::Interleave(state, {op}, {floor});
    if (pWhich == kAll || pWhich == kList)
        state.counters["rows"] = static_cast<double>(rows.size() - 1);
    sqlite3_close(plain);
    SQLite3Close(gDbHandle);
}

void Register()
{
    for (const bool indexed : {true, false}) {
        const std::string db = indexed ? "installed_index" : "no_index";
        const std::pair<Which, const char*> parts[] = {
            {kAll, "three_queries"}, {kList, "DBSelRecTobira"}, {kTime, "DBSelSumTimeTobira"}, {kAnswers, "DBSelSumAnsTobira"}};
        for (const auto& [which, name] : parts)
            benchmark::RegisterBenchmark(("HistoryRefresh/" + db + "/" + name).c_str(), BM_HistoryRefresh, indexed, which)
                ->Apply(bench::Pairs<60>);
    }
}

// Registered before main runs; the database itself is made on first use.
const bool kRegistered = (Register(), true);

} // namespace

int main(int argc, char** argv) { return bench::RunAll(argc, argv); }
