#include "store/StudyTotals.h"

#include "store/Statement.h"

#include <cstring>
#include <sqlite3.h>

using namespace store::detail;

namespace {

// A value as the time total reads it: its text up to a NUL; NULL is empty.
QLatin1String valueText(sqlite3_value* pValue)
{
    if (sqlite3_value_type(pValue) == SQLITE_NULL)
        return QLatin1String();
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
    return p ? QLatin1String(p, static_cast<qsizetype>(std::strlen(p))) : QLatin1String();
}

// The aggregates behind the grouped queries: SQL groups the records, the time and run rules stay those
// of the history, in C++. Arguments: ymd_sta, hms_sta, file_name, dt_end.
struct SpanSum {
    qint64 secs;
    qint64 runs;
};

void spanStep(sqlite3_context* pCtx, int pArgc, sqlite3_value** pArgv)
{
    auto* sum = static_cast<SpanSum*>(sqlite3_aggregate_context(pCtx, sizeof(SpanSum)));
    if (!sum || pArgc != 4)
        return;
    const QLatin1String ymd = valueText(pArgv[0]);
    const QLatin1String hms = valueText(pArgv[1]);
    const QLatin1String end = valueText(pArgv[3]);
    qint64 sta = 0;
    qint64 fin = 0;
    if (!SpanSecsOfTexts(ymd, hms, end, sta, fin))
        return;
    sum->secs += fin - sta;
    // The history lists a record whose values are all there (its answers are, by the query's condition).
    if (!ymd.isEmpty() && !hms.isEmpty() && !end.isEmpty() && !valueText(pArgv[2]).isEmpty())
        ++sum->runs;
}

void spanFinal(sqlite3_context* pCtx)
{
    const auto* sum = static_cast<SpanSum*>(sqlite3_aggregate_context(pCtx, 0));
    const bool runs = sqlite3_user_data(pCtx) != nullptr;
    sqlite3_result_int64(pCtx, sum ? (runs ? sum->runs : sum->secs) : 0);
}

int gRunsFlag = 1;

// Registered on the connection before each grouped query: a connection opened since has them too.
void registerAggregates()
{
    sqlite3_create_function_v2(gDbHandle, "study_secs", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               spanStep, spanFinal, nullptr);
    sqlite3_create_function_v2(gDbHandle, "study_runs", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &gRunsFlag, nullptr,
                               spanStep, spanFinal, nullptr);
}

const QString kTotals = QStringLiteral("study_secs(ymd_sta, hms_sta, file_name, dt_end),"
                                       " IFNULL(SUM(num_answer), 0), study_runs(ymd_sta, hms_sta, file_name, dt_end)");

QString colText(sqlite3_stmt* pStmt, int pCol) { return Utf8PtrToString(SQLite3ColumnText(pStmt, pCol)); }

store::StudyTotal totalOfCols(sqlite3_stmt* pStmt, int pFirstCol)
{
    store::StudyTotal t;
    t.secs = sqlite3_column_int64(pStmt, pFirstCol);
    t.answers = sqlite3_column_int64(pStmt, pFirstCol + 1);
    t.runs = static_cast<int>(sqlite3_column_int64(pStmt, pFirstCol + 2));
    return t;
}

QString ymdText(const QDate& pDate) { return pDate.toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

namespace store {

void SelectDayTotals(const QDate& pFirst, const QDate& pLast, const QString& pUserName, QVector<DayTotal>& oDays)
{
    oDays.clear();
    if (!gDbHandle)
        return;
    registerAggregates();
    StepQuery(QStringLiteral("SELECT substr(ymd_sta, 1, 10) AS ymd, ") + kTotals +
                  QStringLiteral(" FROM t_tobira WHERE ymd_sta BETWEEN ? AND ? AND user_name = ? AND num_answer >= 1"
                                 " GROUP BY ymd ORDER BY ymd"),
              {ymdText(pFirst), ymdText(pLast), pUserName},
              [&](sqlite3_stmt* pStmt) { oDays.append({colText(pStmt, 0), totalOfCols(pStmt, 1)}); });
}

void SelectFileTotals(const QString& pUserName, QVector<FileTotal>& oFiles)
{
    oFiles.clear();
    if (!gDbHandle)
        return;
    registerAggregates();
    StepQuery(QStringLiteral("SELECT file_name, MAX(ymd_sta || ' ' || hms_sta), ") + kTotals +
                  QStringLiteral(" FROM t_tobira WHERE user_name = ? AND num_answer >= 1 GROUP BY file_name"),
              {pUserName},
              [&](sqlite3_stmt* pStmt) { oFiles.append({colText(pStmt, 0), colText(pStmt, 1), totalOfCols(pStmt, 2)}); });
}

void SelectStudyDaysBefore(const QDate& pBefore, const QString& pUserName, QStringList& oDays)
{
    oDays.clear();
    if (!gDbHandle)
        return;
    StepQuery(QStringLiteral("SELECT DISTINCT substr(ymd_sta, 1, 10) AS ymd FROM t_tobira"
                             " WHERE ymd_sta < ? AND user_name = ? AND num_answer >= 1 ORDER BY ymd DESC"),
              {ymdText(pBefore), pUserName}, [&](sqlite3_stmt* pStmt) { oDays.append(colText(pStmt, 0)); });
}

} // namespace store
