#include "platform/SystemInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace platform {
namespace {
int cpuInfoField(const QByteArray& pInfo, const char* pName)
{
    const QRegularExpression re(QStringLiteral("^%1\\s*:\\s*(\\d+)").arg(QLatin1String(pName)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromLatin1(pInfo));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

ProcessorInfo GetProcessorInfo()
{
    ProcessorInfo info;
    info.numberOfProcessors = QThread::idealThreadCount();
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        info.processorType = 8664;
    else if (arch == QLatin1String("i386"))
        info.processorType = 586;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        // The first processor's block is enough; all cores of a machine report the same.
        const QByteArray all = f.read(64 * 1024);
        const int end = all.indexOf("\n\n");
        const QByteArray first = end > 0 ? all.left(end) : all;
        info.processorLevel = cpuInfoField(first, "cpu family");
        info.processorRevision = cpuInfoField(first, "model") * 256 + cpuInfoField(first, "stepping");
    }
    return info;
}

bool GetOsVersion(int& oMajor, int& oMinor)
{
#ifdef Q_OS_UNIX
    utsname u{};
    if (uname(&u) != 0)
        return false;
    const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const auto m = re.match(QString::fromLatin1(u.release));
    if (!m.hasMatch())
        return false;
    oMajor = m.captured(1).toInt();
    oMinor = m.captured(2).toInt();
    return true;
#else
    const auto v = QOperatingSystemVersion::current();
    oMajor = v.majorVersion();
    oMinor = v.minorVersion();
    return true;
#endif
}

} // namespace platform
