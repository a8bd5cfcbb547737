#include "common/AppContext.h"

QString gParentFolder;
QString gUserName;
QString gLogFileName;
QString gLogFilePath;
int gLogSeq = 0;
sqlite3* gDbHandle = nullptr;
