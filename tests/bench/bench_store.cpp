// One refresh of the study history (the list and the two totals for 53 weeks ending today) on a
// database of 100,000 records of 10 learners over 5 years: as installed (with its index) and on a
// copy without the index.
#include "app/AppContext.h"
#include "platform/Clock.h"
#include "store/modDB_SQLite.h"
#include "support/TempInstall.h"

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

constexpr int kRecords = 100000;
constexpr int kLearners = 10;
constexpr int kYearsDays = 5 * 365 + 1;
constexpr int kWeeks = 53;
const QString kLearner = QStringLiteral("学習者03");

QString LearnerName(int i) { return QStringLiteral("学習者%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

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

// Fills an installed database in one transaction; the same seed gives the same records every run.
void Fill(const QString& pPath)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail("cannot open the new database");
    Exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO t_tobira (ymd_sta, user_name, hms_sta, file_name, dt_end, num_answer)"
                           " VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(db));
    // Records arrive in time order, as study runs do, so a learner's year lies in neighbouring pages.
    struct Rec {
        QDateTime sta;
        int user;
        int kind;
        int span;
        int answers;
    };
    std::mt19937 rng(20240303);
    std::uniform_int_distribution<int> day(0, kYearsDays - 1);
    std::uniform_int_distribution<int> second(6 * 3600, 23 * 3600);
    std::uniform_int_distribution<int> span(60, 3600);
    std::uniform_int_distribution<int> answers(1, 200);
    std::uniform_int_distribution<int> kind(0, 19);
    const QDate today = QDate::currentDate();
    std::vector<Rec> recs;
    recs.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        recs.push_back({QDateTime(today.addDays(-day(rng)), QTime(0, 0).addSecs(second(rng))), i % kLearners,
                        kind(rng), span(rng), answers(rng)});
    std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.sta < b.sta; });
    for (int i = 0; i < kRecords; ++i) {
        const Rec& r = recs[i];
        const QByteArray ymd = r.sta.toString("yyyy/MM/dd").toUtf8();
        const QByteArray user = LearnerName(r.user).toUtf8();
        const QByteArray hms = r.sta.toString("HH:mm:ss").toUtf8();
        const QByteArray file = QStringLiteral("問題%1").arg(i % 37).toUtf8();
        const QByteArray dtEnd = r.sta.addSecs(r.span).toString("yyyy/MM/dd HH:mm:ss").toUtf8();
        sqlite3_bind_text(st, 1, ymd.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, user.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, hms.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, file.constData(), -1, SQLITE_TRANSIENT);
        // One in twenty runs never ended, one in twenty revealed nothing.
        if (r.kind == 0) {
            sqlite3_bind_null(st, 5);
            sqlite3_bind_null(st, 6);
        } else {
            sqlite3_bind_text(st, 5, dtEnd.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, r.kind == 1 ? 0 : r.answers);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            Fail(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    sqlite3_close(db);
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
        Fill(d.indexed);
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
    if (LoadSqliteLibrary(QString()) != 0 || OpenDB(pIndexed ? d.indexed : d.plain, gDbHandle) != 0) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const QDateTime today = platform::Now();
    const int days = 7 * kWeeks;
    QStringList rows;
    for (auto _ : state) {
        if (pWhich == kAll || pWhich == kList)
            DBSelRecTobira(today, days, kLearner, rows, true);
        if (pWhich == kAll || pWhich == kTime)
            benchmark::DoNotOptimize(DBSelSumTimeTobira(today, days, kLearner));
        if (pWhich == kAll || pWhich == kAnswers)
            benchmark::DoNotOptimize(DBSelSumAnsTobira(today, days, kLearner));
    }
    if (pWhich == kAll || pWhich == kList)
        state.counters["rows"] = static_cast<double>(rows.size() - 1);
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
                ->Unit(benchmark::kMillisecond);
    }
}

// Registered before main runs; the database itself is made on first use.
const bool kRegistered = (Register(), true);

} // namespace

BENCHMARK_MAIN();
