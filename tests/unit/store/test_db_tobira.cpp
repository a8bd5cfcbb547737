// The study record statements against the installed table.
#include "StoreFixture.h"

#include "platform/Clock.h"

using namespace storetest;
using testsupport::MsgRecorder;

namespace {

QDateTime At(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

class TobiraTest : public StoreTest {
protected:
    void TearDown() override
    {
        platform::ClearTestClock();
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(" | ").toStdString();
        StoreTest::TearDown();
    }

    // One finished study run: started at pSta, ended pSecs later with pAnswers answers.
    void run(const QDateTime& pSta, const QString& pUser, const QString& pFile, qint64 pSecs, int pAnswers)
    {
        DBInsRecTobira(pSta, pUser, pFile);
        platform::SetTestClock(pSta.addSecs(pSecs));
        DBUpdRecTobira(pSta, pUser, pAnswers);
    }

    QStringList list(const QDateTime& pEnd, int pDays, const QString& pUser, bool pAsc = true)
    {
        QStringList rows;
        DBSelRecTobira(pEnd, pDays, pUser, rows, pAsc);
        return rows;
    }

    MsgRecorder rec;
    const QString kHeader = QStringLiteral("ymd_sta\thms_sta\tfile_name\tdt_end\tnum_answer");
};

TEST_F(TobiraTest, InsertUpdateThenListAndTotals)
{
    const QDateTime sta = At(2024, 3, 1, 9, 0, 5);
    DBInsRecTobira(sta, "alice", "世界史");
    // Until it ends, the run is in no list.
    EXPECT_EQ(list(sta, 1, "alice"), QStringList{""});

    platform::SetTestClock(At(2024, 3, 1, 9, 10, 7));
    DBUpdRecTobira(sta, "alice", 12);

    EXPECT_EQ(list(At(2024, 3, 1), 1, "alice"),
              (QStringList{kHeader, QStringLiteral("2024/03/01\t09:00:05\t世界史\t2024/03/01 09:10:07\t12")}));
    EXPECT_EQ(DBSelSumTimeTobira(At(2024, 3, 1), 1, "alice"), 602);
    EXPECT_EQ(DBSelSumAnsTobira(At(2024, 3, 1), 1, "alice"), 12);

    // Stored as the formats say: texts, and the answer count as an integer.
    OtherConnection db(inst.dbPath());
    EXPECT_EQ(db.scalar("SELECT typeof(ymd_sta)||typeof(user_name)||typeof(hms_sta)||typeof(file_name)"
                        "||typeof(dt_end)||typeof(num_answer) FROM t_tobira"),
              "texttexttexttexttextinteger");
}

TEST_F(TobiraTest, NamesAreStoredAndFoundExactlyAsEntered)
{
    const QStringList names = {"O'Brien", "C:\\temp\\x", "100%", "a;b", "'); DROP TABLE t_tobira; --", "学習者🐱",
                               "_"};
    const QDateTime sta = At(2024, 5, 6, 8, 0, 0);
    for (int i = 0; i < names.size(); ++i)
        run(sta.addSecs(i), names[i], names[i] + "'s file", 60, i + 1);
    for (int i = 0; i < names.size(); ++i) {
        const QStringList rows = list(sta, 1, names[i]);
        ASSERT_EQ(rows.size(), 2) << names[i].toStdString();
        EXPECT_EQ(GetColFromRows(rows, 1, "file_name"), names[i] + "'s file");
        EXPECT_EQ(DBSelSumAnsTobira(sta, 1, names[i]), i + 1);
    }
    OtherConnection db(inst.dbPath());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t_tobira WHERE num_answer IS NOT NULL"), QString::number(names.size()));
}

TEST_F(TobiraTest, OtherUsersAreInvisibleAndNamesComparedExactly)
{
    const QDateTime day = At(2024, 6, 10, 12, 0, 0);
    run(day, "alice", "mine", 100, 3);
    int n = 0;
    for (const char* other : {"Alice", "alice ", " alice", "ali", "alice2", "%", "ALICE"})
        run(day.addSecs(++n), other, "theirs", 1000, 50);
    const QStringList rows = list(day, 1, "alice");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(GetColFromRows(rows, 1, "file_name"), "mine");
    EXPECT_EQ(DBSelSumTimeTobira(day, 1, "alice"), 100);
    EXPECT_EQ(DBSelSumAnsTobira(day, 1, "alice"), 3);
    EXPECT_EQ(DBSelSumAnsTobira(day, 1, "%"), 50); // a pattern character is just a character
}

TEST_F(TobiraTest, RunsWithoutAnswersAndOpenRunsAreNotCounted)
{
    const QDateTime day = At(2024, 7, 1, 10, 0, 0);
    run(day, "bob", "zero", 300, 0);
    DBInsRecTobira(day.addSecs(400), "bob", "open"); // never ended
    run(day.addSecs(800), "bob", "one", 30, 1);
    const QStringList rows = list(day, 1, "bob");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(GetColFromRows(rows, 1, "file_name"), "one");
    EXPECT_EQ(DBSelSumTimeTobira(day, 1, "bob"), 30);
    EXPECT_EQ(DBSelSumAnsTobira(day, 1, "bob"), 1);

    OtherConnection db(inst.dbPath());
    EXPECT_EQ(db.scalar("SELECT num_answer FROM t_tobira WHERE file_name = 'zero'"), "0");
    EXPECT_EQ(db.scalar("SELECT typeof(dt_end)||typeof(num_answer) FROM t_tobira WHERE file_name = 'open'"),
              "nullnull");
}

TEST_F(TobiraTest, SevenDaysEndingOnALeapYearSundayIncludeBothEnds)
{
    for (const QDate d : {QDate(2024, 2, 25), QDate(2024, 2, 26), QDate(2024, 2, 29), QDate(2024, 3, 3),
                          QDate(2024, 3, 4)})
        run(QDateTime(d, QTime(20, 0, 0)), "carol", d.toString("MMdd"), 60, 2);
    // The time of day of the end date plays no part.
    for (const QDateTime& end : {At(2024, 3, 3), At(2024, 3, 3, 23, 59, 59)}) {
        const QStringList rows = list(end, 7, "carol");
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(GetColFromRows(rows, 1, "ymd_sta"), "2024/02/26");
        EXPECT_EQ(GetColFromRows(rows, 2, "ymd_sta"), "2024/02/29");
        EXPECT_EQ(GetColFromRows(rows, 3, "ymd_sta"), "2024/03/03");
        EXPECT_EQ(DBSelSumTimeTobira(end, 7, "carol"), 180);
        EXPECT_EQ(DBSelSumAnsTobira(end, 7, "carol"), 6);
    }
    EXPECT_EQ(list(At(2024, 3, 3), 1, "carol").size(), 2);
}

TEST_F(TobiraTest, DaysAscendOrDescendWhileTimesOfADayAlwaysAscend)
{
    run(At(2024, 1, 2, 9, 0, 0), "dan", "b1", 10, 1);
    run(At(2024, 1, 1, 18, 0, 0), "dan", "a2", 10, 1);
    run(At(2024, 1, 2, 7, 30, 0), "dan", "b0", 10, 1);
    run(At(2024, 1, 1, 6, 0, 0), "dan", "a1", 10, 1);
    auto files = [&](bool asc) {
        const QStringList rows = list(At(2024, 1, 2), 2, "dan", asc);
        QStringList f;
        for (int i = 1; i < rows.size(); ++i)
            f << GetColFromRows(rows, i, "file_name");
        return f;
    };
    EXPECT_EQ(files(true), (QStringList{"a1", "a2", "b0", "b1"}));
    EXPECT_EQ(files(false), (QStringList{"b0", "b1", "a1", "a2"}));
}

TEST_F(TobiraTest, SpansAcrossMidnightAndBackwardsAreSummedAsTheyAre)
{
    run(At(2024, 8, 1, 23, 50, 0), "eve", "late", 20 * 60, 4); // ends the next day
    run(At(2024, 8, 1, 10, 0, 0), "eve", "setback", -90, 1);   // clock set back during the run
    EXPECT_EQ(list(At(2024, 8, 1), 1, "eve")[1], "2024/08/01\t10:00:00\tsetback\t2024/08/01 09:58:30\t1");
    EXPECT_EQ(DBSelSumTimeTobira(At(2024, 8, 1), 1, "eve"), 1200 - 90);
}

TEST_F(TobiraTest, TwoRunsInTheSameSecondAreCompletedByOneUpdate)
{
    const QDateTime sta = At(2024, 9, 9, 9, 9, 9);
    DBInsRecTobira(sta, "fay", "first");
    DBInsRecTobira(sta, "fay", "second");
    platform::SetTestClock(sta.addSecs(5));
    DBUpdRecTobira(sta, "fay", 7);
    const QStringList rows = list(sta, 1, "fay");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(DBSelSumTimeTobira(sta, 1, "fay"), 10);
    EXPECT_EQ(DBSelSumAnsTobira(sta, 1, "fay"), 14);
}

TEST_F(TobiraTest, AnUpdateOfAnotherKeyChangesNothing)
{
    const QDateTime sta = At(2024, 10, 1, 8, 0, 0);
    run(sta, "gus", "f", 60, 3);
    platform::SetTestClock(sta.addSecs(999));
    DBUpdRecTobira(sta.addSecs(1), "gus", 99);
    DBUpdRecTobira(sta, "Gus", 99);
    EXPECT_EQ(list(sta, 1, "gus")[1], "2024/10/01\t08:00:00\tf\t2024/10/01 08:01:00\t3");
}

TEST_F(TobiraTest, AnEmptyRangeGivesAnEmptyHeaderAndZeroTotals)
{
    run(At(2024, 11, 5, 8, 0, 0), "hal", "f", 60, 3);
    EXPECT_EQ(list(At(2024, 11, 4), 7, "hal"), QStringList{""});
    EXPECT_EQ(DBSelSumTimeTobira(At(2024, 11, 4), 7, "hal"), 0);
    EXPECT_EQ(DBSelSumAnsTobira(At(2024, 11, 4), 7, "hal"), 0);
    EXPECT_EQ(DBSelSumAnsTobira(At(2024, 11, 5), 7, "nobody"), 0);
}

} // namespace
