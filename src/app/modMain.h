#pragma once
#include <QString>

// The entry procedure: the start-up sequence. Returns when the first window is up (or, when a
// step fails, never: the program ends inside).
void Main();

// Start-up helpers.
bool IsFolder(const QString& pPath);
void ChkFolderExist(const QString& pFolders);
QString GetCpuInfoText();
QString GetOsVersionText();
void WriteBuildFlags();

// Steps 1 to 11: everything before the database is opened. Used by Main and by the start-up benchmark.
void RunStartupBeforeDatabase();

// Steps 12 and 13: SQLite and the one database connection.
void OpenStudyDatabase();
