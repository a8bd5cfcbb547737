#pragma once
// Shared by the store tests: a temporary installation with its database made by mkdb.
#include "common/AppContext.h"
#include "platform/MsgBox.h"
#include "store/modDB_SQLite.h"
#include "support/MsgRecorder.h"
#include "support/TempInstall.h"

#include <QFileInfo>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace storetest {

// A regular expression that matches pText literally (POSIX extended syntax, as EXPECT_EXIT uses).
inline std::string Literal(const QString& pText)
{
    std::string out;
    for (const char c : pText.toUtf8().toStdString()) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// What PrintMsgBoxesToStderr writes for one message box.
inline std::string MsgBoxPattern(const QString& pText) { return Literal("MSGBOX[" + pText + "]"); }

// A second connection of the kind another program holds.
class OtherConnection {
public:
    explicit OtherConnection(const QString& pPath)
    {
        EXPECT_EQ(sqlite3_open_v2(pPath.toUtf8().constData(), &mDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(mDb); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    int exec(const char* pSql) { return sqlite3_exec(mDb, pSql, nullptr, nullptr, nullptr); }
    // The first column of the first row, as text ("" when there is no row).
    QString scalar(const char* pSql)
    {
        sqlite3_stmt* st = nullptr;
        QString v;
        if (sqlite3_prepare_v2(mDb, pSql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* mDb = nullptr;
};

// Installation with a database; the fixture opens gDbHandle unless told not to.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inst.isValid());
        ASSERT_TRUE(QFileInfo::exists(inst.dbPath())) << "mkdb made no database";
        ASSERT_EQ(LoadSqliteLibrary(QString()), 0);
        ASSERT_EQ(OpenDB(inst.dbPath(), gDbHandle), 0);
    }
    void TearDown() override
    {
        if (gDbHandle) {
            EXPECT_EQ(sqlite3_next_stmt(gDbHandle, nullptr), nullptr) << "a statement stayed prepared";
            EXPECT_EQ(SQLite3Close(gDbHandle), 0);
        }
        gDbHandle = nullptr;
    }

    testsupport::TempInstall inst;
};

// Death tests fork without re-running the test ("fast"), so the child works in this test's
// installation and the parent removes it afterwards. Everything SQLite does happens in the child.
class StoreDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(QFileInfo::exists(inst.dbPath())) << "mkdb made no database";
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // In the child: messages to stderr, the database open.
    void openInChild()
    {
        testsupport::PrintMsgBoxesToStderr();
        if (LoadSqliteLibrary(QString()) != 0 || OpenDB(inst.dbPath(), gDbHandle) != 0)
            std::_Exit(7);
    }

    testsupport::TempInstall inst;
};

} // namespace storetest
