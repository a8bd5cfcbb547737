// The SQLite access layer against real database files.
#include "StoreFixture.h"

#include "support/Privileges.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace storetest;
using testsupport::MsgRecorder;

namespace {

TEST(LoadSqliteLibraryTest, ReportsTheLinkedLibraryAndAFailureWithItsNumber)
{
    EXPECT_EQ(LoadSqliteLibrary(QString()), 0);
    EXPECT_EQ(LoadSqliteLibrary(QStringLiteral("/no/such/folder")), 0); // already usable: nothing to do
    EXPECT_EQ(store::LoadErrorNumber(), 0);

    store::SetLoadFailureForTest(126);
    EXPECT_EQ(LoadSqliteLibrary(QString()), 1);
    EXPECT_EQ(store::LoadErrorNumber(), 126);
    store::SetLoadFailureForTest(0);
    EXPECT_EQ(LoadSqliteLibrary(QString()), 0);
    EXPECT_EQ(store::LoadErrorNumber(), 0);
}

TEST(OpenDBTest, AFolderInPlaceOfTheFileCannotBeOpened)
{
    testsupport::TempInstall inst(false);
    ASSERT_TRUE(QDir().mkpath(inst.dbPath()));
    sqlite3* h = nullptr;
    EXPECT_EQ(OpenDB(inst.dbPath(), h), SQLITE_CANTOPEN);
    sqlite3_close(h);
}

TEST(OpenDBTest, AFileTheUserMayNotReadCannotBeOpened)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::TempInstall inst;
    ASSERT_TRUE(QFile::setPermissions(inst.dbPath(), QFileDevice::Permissions()));
    testsupport::OpenForOthers(inst.root(), {"db"});
    EXPECT_EXIT(
        {
            testsupport::DropPrivileges();
            sqlite3* h = nullptr;
            std::fprintf(stderr, "rc=%d\n", OpenDB(inst.dbPath(), h));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "rc=14");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

TEST(OpenDBTest, APathWithJapaneseFoldersOpens)
{
    testsupport::TempInstall inst(false);
    const QString path = inst.path(QStringLiteral("データ 1/記録.sqlite3"));
    ASSERT_TRUE(QDir().mkpath(inst.path(QStringLiteral("データ 1"))));
    ASSERT_TRUE(testsupport::MakeDatabase(path));
    sqlite3* h = nullptr;
    ASSERT_EQ(OpenDB(path, h), 0);
    gDbHandle = h;
    QStringList rows;
    SQLite3Query("SELECT count(*) AS n FROM t_tobira", rows);
    EXPECT_EQ(rows, (QStringList{"n", "0"}));
    EXPECT_EQ(SQLite3Close(h), 0);
    EXPECT_EQ(gDbHandle, nullptr);
}

TEST_F(StoreTest, ValuesReadByTheirStorageClass)
{
    MsgRecorder rec;
    QStringList rows;
    SQLite3Query("SELECT 7 AS i, 2.5 AS f, 'あ😀' AS t, x'414243' AS b, NULL AS n, -1 AS neg,"
                 " 4294967301 AS big, 2147483648 AS over",
                 rows);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], "i\tf\tt\tb\tn\tneg\tbig\tover");
    // NULL in the middle leaves two tabs side by side; integers keep their low 32 bits.
    EXPECT_EQ(rows[1], QStringLiteral("7\t2.5\tあ😀\tABC\t\t-1\t5\t-2147483648"));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, RowsComeInOrderAndNoRowLeavesAnEmptyHeader)
{
    MsgRecorder rec;
    QStringList rows;
    SQLite3Query("SELECT column1 AS a, column2 AS b FROM (VALUES (1,'x'),(2,'y'),(3,'z'))", rows);
    EXPECT_EQ(rows, (QStringList{"a\tb", "1\tx", "2\ty", "3\tz"}));

    SQLite3Query("SELECT ymd_sta FROM t_tobira", rows);
    EXPECT_EQ(rows, QStringList{""});

    SQLite3Query("SELECT count(*) AS c, max(ymd_sta) AS m FROM t_tobira", rows);
    EXPECT_EQ(rows, (QStringList{"c\tm", "0\t"}));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, ParametersTravelUnchangedAndNeverBecomeSql)
{
    MsgRecorder rec;
    const QStringList texts = {"O'Brien",      "a\\b",  "100%", "x;y", "'); DELETE FROM t_tobira; --",
                               "名前 with 空白", "🐱学習", "",     "_%"};
    for (const QString& t : texts) {
        QStringList rows;
        SQLite3Query("SELECT ? AS v, typeof(?) AS ty", rows, {t, t});
        ASSERT_EQ(rows.size(), 2) << t.toStdString();
        EXPECT_EQ(rows[1], t + "\ttext") << t.toStdString();
    }
    // A null string is the empty text, not NULL; numbers bind as numbers.
    QStringList rows;
    SQLite3Query("SELECT typeof(?), typeof(?), typeof(?), typeof(?)", rows, {QString(), 12, 1.5, QVariant()});
    EXPECT_EQ(rows[1], "text\tinteger\treal\tnull");
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, NonQuerySucceedsWithoutAMessage)
{
    MsgRecorder rec;
    EXPECT_EQ(SQLite3NonQuery("INSERT INTO t_tobira (ymd_sta, user_name) VALUES (?, ?)", {"2024/01/01", "u"}), 0);
    QStringList rows;
    SQLite3Query("SELECT ymd_sta, user_name FROM t_tobira", rows);
    EXPECT_EQ(rows, (QStringList{"ymd_sta\tuser_name", "2024/01/01\tu"}));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, ARejectedNonQueryShowsItsMessageReturnsTheCodeAndTheNextOneWorks)
{
    struct Case {
        const char* sql;
        QVariantList params;
        int code;
    };
    const Case cases[] = {
        {"INSRT INTO t_tobira VALUES (1)", {}, SQLITE_ERROR},                            // does not compile
        {"INSERT INTO t_nothing (a) VALUES (1)", {}, SQLITE_ERROR},                      // no such table
        {"INSERT INTO t_tobira (num_answer) VALUES (abs(?))", {qint64(INT64_MIN)}, SQLITE_ERROR}, // fails in the step
        {"INSERT INTO t_tobira (ymd_sta) VALUES (?)", {"a", "b"}, SQLITE_RANGE},         // one parameter too many
        {"SELECT 1", {}, SQLITE_ROW},                                                    // not a non-query
    };
    for (const Case& c : cases) {
        MsgRecorder rec;
        EXPECT_EQ(SQLite3NonQuery(c.sql, c.params), c.code) << c.sql;
        EXPECT_EQ(rec.texts(), QStringList{"Err:SQLite3 NonQuery"}) << c.sql;
        EXPECT_EQ(sqlite3_next_stmt(gDbHandle, nullptr), nullptr) << c.sql;
    }
    MsgRecorder rec;
    EXPECT_EQ(SQLite3NonQuery("INSERT INTO t_tobira (ymd_sta) VALUES (?)", {"2024/01/01"}), 0);
    QStringList rows;
    SQLite3Query("SELECT count(*) AS n FROM t_tobira", rows);
    EXPECT_EQ(rows[1], "1"); // the failed statements wrote nothing
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, ALockThatStopsThePrepareIsAnOrdinaryNonQueryFailure)
{
    // Our connection has not read the schema yet, so the lock already stops the prepare; only a lock
    // met by the step ends the program.
    OtherConnection other(inst.dbPath());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        MsgRecorder rec;
        EXPECT_EQ(SQLite3NonQuery("INSERT INTO t_tobira (ymd_sta) VALUES (?)", {"2024/01/01"}), SQLITE_BUSY);
        EXPECT_EQ(rec.texts(), QStringList{"Err:SQLite3 NonQuery"});
    }
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    MsgRecorder rec;
    EXPECT_EQ(SQLite3NonQuery("INSERT INTO t_tobira (ymd_sta) VALUES (?)", {"2024/01/01"}), 0);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM t_tobira"), "1");
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(StoreTest, GetColFromRowsFindsTheColumnOfARow)
{
    const QStringList rows = {"a\tb\tc", "1\t\t3", "", "x\ty\tz"};
    EXPECT_EQ(GetColFromRows(rows, 1, "a"), "1");
    EXPECT_EQ(GetColFromRows(rows, 1, "b"), "");
    EXPECT_EQ(GetColFromRows(rows, 1, "c"), "3");
    EXPECT_EQ(GetColFromRows(rows, 2, "c"), "");
    EXPECT_EQ(GetColFromRows(rows, 3, "b"), "y");
}

TEST_F(StoreDeathTest, AMissingColumnEndsTheProgram)
{
    const QStringList rows = {"sum_a", "5"};
    // Names are compared exactly: letter case matters.
    EXPECT_EXIT(
        {
            testsupport::PrintMsgBoxesToStderr();
            GetColFromRows(rows, 1, "SUM_A");
        },
        ::testing::ExitedWithCode(1), MsgBoxPattern("Error!\r\n  Cannot find col[SUM_A]\r\n  cols=[sum_a]"));
    // A result without rows names no column at all, not even the empty one.
    EXPECT_EXIT(
        {
            testsupport::PrintMsgBoxesToStderr();
            GetColFromRows(QStringList{""}, 1, "");
        },
        ::testing::ExitedWithCode(1), MsgBoxPattern("Error!\r\n  Cannot find col[]\r\n  cols=[]"));
}

TEST_F(StoreDeathTest, AQueryThatDoesNotCompileShowsTheStatementAndEnds)
{
    EXPECT_EXIT(
        {
            openInChild();
            QStringList rows;
            SQLite3Query("SELECT nothing FROM t_tobira", rows);
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(1),
        "^" + MsgBoxPattern("SELECT nothing FROM t_tobira\r\nSQLite3Step returned 21") + "\n$");
}

TEST_F(StoreDeathTest, AWriteOnADatabaseLockedByAnotherConnectionEnds)
{
    // The other connection takes its lock after ours has read the schema, as when another program
    // opens the file while the study tool runs.
    for (const char* lockSql : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE; INSERT INTO t_tobira (ymd_sta) VALUES ('x')"}) {
        EXPECT_EXIT(
            {
                openInChild();
                QStringList rows;
                SQLite3Query("SELECT count(*) FROM t_tobira", rows);
                OtherConnection other(inst.dbPath());
                if (other.exec(lockSql) != SQLITE_OK)
                    std::_Exit(8);
                SQLite3NonQuery("INSERT INTO t_tobira (ymd_sta) VALUES (?)", {"2024/01/01"});
                std::fprintf(stderr, "still running\n");
            },
            ::testing::ExitedWithCode(1), "^" + MsgBoxPattern("The database file is locked") + "\n$")
            << lockSql;
    }
}

TEST_F(StoreDeathTest, AReadOnADatabaseLockedForWritingEnds)
{
    EXPECT_EXIT(
        {
            openInChild();
            QStringList rows;
            SQLite3Query("SELECT count(*) FROM t_tobira", rows);
            OtherConnection other(inst.dbPath());
            if (other.exec("BEGIN EXCLUSIVE") != SQLITE_OK)
                std::_Exit(8);
            SQLite3Query("SELECT count(*) FROM t_tobira", rows);
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(1), "^" + MsgBoxPattern("SELECT count(*) FROM t_tobira\r\nSQLite3Step returned 5") + "\n$");
}

} // namespace
