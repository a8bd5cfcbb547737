#pragma once
// The floor of the history's queries: the same SELECT over the same range, run once through the SQLite
// C API with nothing done to its rows but reading every column.
#include <QDate>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

// pSelect is everything before the range condition ("SELECT a, b"); pTail what follows it.
inline int PlainRangeQuery(sqlite3* pDb, const char* pSelect, const QDate& pEnd, int pDays, const QString& pUser,
                           const char* pTail = "")
{
    const QByteArray first = pEnd.addDays(-(pDays - 1)).toString("yyyy/MM/dd").toUtf8();
    const QByteArray last = pEnd.toString("yyyy/MM/dd").toUtf8();
    const QByteArray user = pUser.toUtf8();
    const QByteArray sql = QByteArray(pSelect) +
                           " FROM t_tobira WHERE ymd_sta BETWEEN ? AND ? AND user_name = ? AND num_answer >= 1" + pTail;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_bind_text(st, 1, first.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, last.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, user.constData(), -1, SQLITE_STATIC);
    int rows = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// The rows of the history's list.
inline int PlainRecordQuery(sqlite3* pDb, const QDate& pEnd, int pDays, const QString& pUser)
{
    return PlainRangeQuery(pDb, "SELECT ymd_sta, hms_sta, file_name, dt_end, num_answer", pEnd, pDays, pUser,
                           " ORDER BY ymd_sta ASC, hms_sta ASC");
}

} // namespace bench
