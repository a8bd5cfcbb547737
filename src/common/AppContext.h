#pragma once
#include <QString>

struct sqlite3;

// Process-wide context, owned by start-up.
extern QString gParentFolder; // data root: the program folder's parent, no trailing separator
extern QString gUserName;     // the signed-in learner
extern QString gLogFileName;  // current trace log's file name
extern QString gLogFilePath;  // current trace log's full path
extern int gLogSeq;           // number of the last trace log line written
extern sqlite3* gDbHandle;    // the one database connection
