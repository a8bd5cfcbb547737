// Creates the study record database of an installation. Does nothing when the file already exists.
#include "../ToolArgs.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <cstdio>

namespace {
const char kUsage[] =
    "usage: mkdb DATABASE_FILE\n"
    "Creates the study record database (table t_tobira and its index) at DATABASE_FILE.\n"
    "An existing file is left as it is. Installation runs it for db/tobira.sqlite3.\n"
    "Exit status: 0 created or already there, 1 cannot be created, 2 usage error.\n";
} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    if (const int rc = tools::ParseOneOperand(argc, argv, kUsage, path); rc != tools::kContinue)
        return rc;
    if (QFileInfo::exists(QString::fromLocal8Bit(path))) {
        std::printf("mkdb: %s exists, left as it is\n", path);
        return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s: %s\n", path, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    const char* schema =
        "CREATE TABLE t_tobira ("
        " ymd_sta TEXT,"
        " user_name TEXT,"
        " hms_sta TEXT,"
        " file_name TEXT,"
        " dt_end TEXT,"
        " num_answer INTEGER);"
        // Serves the history queries: one learner, a range of start days, ordered by day and time.
        "CREATE INDEX ix_tobira_user_day ON t_tobira (user_name, ymd_sta, hms_sta);";
    char* err = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s\n", err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(path);
        return 1;
    }
    sqlite3_close(db);
    std::printf("mkdb: created %s\n", path);
    return 0;
}
