// The history's time total over records edited by hand (a database browser writes ISO dates).
#include "unit/store/StoreFixture.h"

using namespace storetest;

namespace {

using SumTimeTest = StoreTest;

TEST_F(SumTimeTest, DateFormsOfTheDateConversionAllCount)
{
    OtherConnection db(inst.dbPath());
    struct Row {
        const char* ymd;
        const char* hms;
        const char* end;
        int secs; // what the row adds
    };
    const Row rows[] = {
        {"2024/03/03", "09:00:00", "2024/03/03 09:01:00", 60},
        {"2024/03/03", "09:00:00", "2024/3/3 9:02:00", 120},
        {"2024/03/03", "09:00:00", "2024-03-03 09:03:00", 180},
        {"2024/03/03", "9:0:0", "2024-3-3 9:04", 240},
        {"2024/03/03", "09:00:00", "2024/03/04", 15 * 3600},          // a date alone is midnight
        {"2024/03/03", "09:00:00", "2024/03/03 08:59:00", -60},        // before its start
        {"2024/03/03", "09:00:00", "not a date", 0},
        {"2024/03/03", "09:00:00", "2024/02/30 09:00:00", 0},          // no such day
        {"2024/03/03", "09:00:00", "09:05:00", 0},                     // a time is no date
        {"2024/03/03", "25:00:00", "2024/03/03 09:05:00", 0},          // neither is this start
    };
    int expected = 0;
    for (const Row& r : rows) {
        const QString sql = QString("INSERT INTO t_tobira (ymd_sta, user_name, hms_sta, file_name, dt_end, num_answer)"
                                    " VALUES ('%1', 'ann', '%2', 'f', '%3', 1)")
                                .arg(r.ymd, r.hms, r.end);
        ASSERT_EQ(db.exec(sql.toUtf8().constData()), SQLITE_OK) << sql.toStdString();
        expected += r.secs;
    }
    const QDateTime day(QDate(2024, 3, 3), QTime(0, 0));
    EXPECT_EQ(DBSelSumTimeTobira(day, 1, "ann"), expected);
    EXPECT_EQ(expected, 60 + 120 + 180 + 240 + 15 * 3600 - 60);
}

} // namespace
