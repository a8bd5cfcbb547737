// Creates the study record database of an installation. Does nothing when the file already exists.
#include <sqlite3.h>

#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdb DATABASE_FILE\n");
        return 2;
    }
    const char* path = argv[1];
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
