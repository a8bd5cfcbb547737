#include "signin/UserList.h"

#include "common/modFunction.h"
#include "platform/AppInfo.h"
#include "platform/Path.h"

#include <QFile>

namespace signin {

QString UserListPath() { return platform::JoinPath(platform::ExeFolder(), QStringLiteral("ListUserName.txt")); }

bool ReadUserList(QStringList& oNames) { return ReadLinesFromFile(UserListPath(), oNames); }

bool AppendUserName(const QString& pName)
{
    const QString path = UserListPath();
    QFile f(path);
    if (f.exists() && f.size() > 0) {
        if (!f.open(QIODevice::ReadWrite))
            return false;
        // A line ends at CR or CR LF, as the list is read; a lone LF does not end one.
        const qint64 n = f.size();
        if (!f.seek(n >= 2 ? n - 2 : 0))
            return false;
        const QByteArray tail = f.read(2);
        const bool ended = tail.endsWith('\r') || tail.endsWith("\r\n");
        if (!ended) {
            if (!f.seek(f.size()) || f.write("\r\n", 2) != 2)
                return false;
        }
        f.close();
    }
    return AppendLineToFile(path, pName);
}

} // namespace signin
