#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A temporary installation: <root>/bin and the data folders, optionally with a database made by mkdb.
class TempInstall {
public:
    explicit TempInstall(bool pWithDb = true,
                         const QStringList& pFolders = {"db", "db_backup", "log", "rec", "txt", "print", "wav", "htm"});
    QString root() const { return mDir.path(); }
    QString bin() const { return mDir.path() + "/bin"; }
    QString path(const QString& pRelative) const { return mDir.path() + "/" + pRelative; }
    QString dbPath() const { return path("db/tobira.sqlite3"); }
    // Points the program's folder (platform::ExeFolder) at bin/ and sets gParentFolder to the root.
    void activate() const;
    bool isValid() const { return mDir.isValid(); }

private:
    QTemporaryDir mDir;
};

// Runs tools/mkdb on pPath; true when it succeeded.
bool MakeDatabase(const QString& pPath);

// Writes raw bytes to a file, creating folders as needed.
bool WriteBytes(const QString& pPath, const QByteArray& pBytes);
QByteArray ReadBytes(const QString& pPath);

// Files of a folder, sorted by name.
QStringList ListFiles(const QString& pFolder);

} // namespace testsupport
