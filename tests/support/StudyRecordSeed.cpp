#include "support/StudyRecordSeed.h"

#include <QDateTime>
#include <algorithm>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace testsupport {

QString SeedLearnerName(int pIndex) { return QStringLiteral("学習者%1").arg(pIndex + 1, 2, 10, QLatin1Char('0')); }

bool SeedStudyRecords(const QString& pDbPath, const QDate& pToday, int pRecords)
{
    constexpr int kYearsDays = 5 * 365 + 1;
    struct Rec {
        QDateTime sta;
        int user, kind, span, answers;
    };
    std::mt19937 rng(20240303);
    std::uniform_int_distribution<int> day(0, kYearsDays - 1), second(6 * 3600, 23 * 3600), span(60, 3600),
        answers(1, 200), kind(0, 19);
    std::vector<Rec> recs;
    recs.reserve(pRecords);
    for (int i = 0; i < pRecords; ++i)
        // Wall-clock texts: as UTC they need no time zone look-up for each of a million records.
        recs.push_back({QDateTime(pToday.addDays(-day(rng)), QTime(0, 0).addSecs(second(rng)), Qt::UTC), i % kSeedLearners,
                        kind(rng), span(rng), answers(rng)});
    // Runs arrive in time order, so a learner's year lies in neighbouring pages.
    std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.sta < b.sta; });

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO t_tobira (ymd_sta, user_name, hms_sta, file_name, dt_end, num_answer)"
                                 " VALUES (?, ?, ?, ?, ?, ?)",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < pRecords; ++i) {
        const Rec& r = recs[i];
        const QByteArray ymd = r.sta.toString("yyyy/MM/dd").toUtf8();
        const QByteArray user = SeedLearnerName(r.user).toUtf8();
        const QByteArray hms = r.sta.toString("HH:mm:ss").toUtf8();
        const QByteArray file = QStringLiteral("問題%1").arg(i % 37).toUtf8();
        const QByteArray end = r.sta.addSecs(r.span).toString("yyyy/MM/dd HH:mm:ss").toUtf8();
        sqlite3_bind_text(st, 1, ymd.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, user.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, hms.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, file.constData(), -1, SQLITE_TRANSIENT);
        if (r.kind == 0) {
            sqlite3_bind_null(st, 5);
            sqlite3_bind_null(st, 6);
        } else {
            sqlite3_bind_text(st, 5, end.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, r.kind == 1 ? 0 : r.answers);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace testsupport
