#pragma once
#include <QFileDevice>
#include <QString>

namespace platform {

// The platform's description of a file error, in the user's language (what the original runtime showed).
QString FileErrorDescription(QFileDevice::FileError pError, const QString& pPath);

} // namespace platform
