#include "platform/ErrorText.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString FileErrorDescription(QFileDevice::FileError pError, const QString& pPath)
{
    const QFileInfo fi(pPath);
    switch (pError) {
    case QFileDevice::OpenError:
    case QFileDevice::WriteError:
        if (!fi.absoluteDir().exists())
            return QStringLiteral("パスが見つかりません。");
        if (fi.exists() && !fi.isWritable())
            return QStringLiteral("書き込みできません。");
        return QStringLiteral("パス名が無効です。");
    case QFileDevice::ReadError:
        return QStringLiteral("ファイルを読み込めません。");
    case QFileDevice::ResourceError:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case QFileDevice::PermissionsError:
        return QStringLiteral("書き込みできません。");
    case QFileDevice::NoError:
        return QString();
    default:
        return QStringLiteral("ファイルのアクセス中にエラーが発生しました。");
    }
}

} // namespace platform
