#include "common/modFunction.h"

#include "common/Sjis.h"
#include "platform/Path.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int GetByteLen(const QString& pTxt)
{
    int n = 0;
    const quint8* width = SjisByteLenTable();
    const QChar* d = pTxt.constData();
    const qsizetype len = pTxt.size();
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t u = d[i].unicode();
        if (u < 0x80) {
            ++n;
        } else if (QChar::isHighSurrogate(u) && i + 1 < len && d[i + 1].isLowSurrogate()) {
            ++n; // the pair has no code and becomes one "?"
            ++i;
        } else {
            n += width[u];
        }
    }
    return n;
}

int CountStr(const QString& pTxt, const QString& pFind)
{
    if (pFind.isEmpty())
        return 0;
    int n = 0;
    qsizetype pos = pTxt.indexOf(pFind);
    while (pos >= 0) {
        ++n;
        pos = pTxt.indexOf(pFind, pos + 1);
    }
    return n;
}

QString PadStrByByte(const QString& pTxt, int pByteLen, bool pBolAlignRight)
{
    QString s = pTxt;
    int len = GetByteLen(s);
    while (len > pByteLen && !s.isEmpty()) {
        s.chop(1);
        len = GetByteLen(s);
    }
    if (len < pByteLen) {
        const QString pad(pByteLen - len, QLatin1Char(' '));
        s = pBolAlignRight ? pad + s : s + pad;
    }
    return s;
}

QString FormatNumRight(qint64 pNum, int pLen)
{
    if (pLen <= 0)
        return QString();
    const QString s = QString(pLen - 1, QLatin1Char(' ')) + QString::number(pNum);
    return s.right(pLen);
}

bool IsAllDigits(const QString& pTxt)
{
    if (pTxt.isEmpty())
        return false;
    for (QChar c : pTxt)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString GetTimeStrFromSec(qint64 pSec)
{
    QString s;
    const qint64 sec = pSec > 0 ? pSec : 0;
    const qint64 h = sec / 3600;
    const qint64 m = (sec % 3600) / 60;
    const qint64 r = sec % 60;
    if (h > 0)
        s += QString::number(h) + QStringLiteral("時間");
    if (m > 0)
        s += FormatNumRight(m, 2) + QStringLiteral("分");
    if (r > 0)
        s += FormatNumRight(r, 2) + QStringLiteral("秒");
    else
        s += QStringLiteral(" 0秒");
    return s;
}

QString GetParentFolder(const QString& pPath)
{
    for (qsizetype i = pPath.size() - 2; i >= 0; --i)
        if (platform::IsPathSep(pPath.at(i)))
            return pPath.left(i);
    return QString();
}

void SortStrArray(const QStringList& pArray, bool pBolAscending, QStringList& oSorted)
{
    oSorted = pArray;
    if (oSorted.size() <= 2)
        return;
    // Ordinal (UTF-16 unit) order; equal texts are indistinguishable, so a plain sort gives the same result.
    if (pBolAscending)
        std::sort(oSorted.begin() + 1, oSorted.end(), [](const QString& a, const QString& b) { return a < b; });
    else
        std::sort(oSorted.begin() + 1, oSorted.end(), [](const QString& a, const QString& b) { return b < a; });
}

void GetFileNames(const QString& pFolder, const QString& pExt, QStringList& oFiles)
{
    oFiles = QStringList{QString()};
    if (pFolder.isEmpty())
        return;
    QDir dir(pFolder);
    if (!dir.exists())
        return;
    // Like the platform's listing: extension compared without regard to letter case, hidden files skipped.
    dir.setNameFilters({QStringLiteral("*.") + pExt});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    const QStringList names = dir.entryList();
    for (const QString& n : names)
        oFiles.append(n);
}

bool FileExists(const QString& pPath)
{
    if (pPath.isEmpty())
        return false;
    const QFileInfo fi(pPath);
    return fi.exists() && fi.isFile();
}

bool FolderExists(const QString& pPath)
{
    if (pPath.isEmpty())
        return false;
    return QFileInfo::exists(pPath);
}

bool ReadFileBytes(const QString& pPath, QByteArray& oBytes)
{
    oBytes.clear();
    QFile f(pPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    oBytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

void SplitTextLines(const QString& pText, QStringList& oLines)
{
    oLines = QStringList{QString()};
    const qsizetype n = pText.size();
    const QChar* d = pText.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            oLines.append(QString(d + start, i - start));
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        oLines.append(QString(d + start, n - start));
}

bool ReadLinesFromFile(const QString& pPath, QStringList& oLines)
{
    QByteArray bytes;
    if (!ReadFileBytes(pPath, bytes)) {
        oLines = QStringList{QString()};
        return false;
    }
    SplitTextLines(FromSjis(bytes), oLines);
    return true;
}

bool WriteLinesToFile(const QStringList& pLines, const QString& pPath, int pIdxSta, QString* oReason)
{
    QByteArray data;
    for (qsizetype i = std::max(0, pIdxSta); i < pLines.size(); ++i) {
        data += ToSjis(pLines.at(i));
        data += "\r\n";
    }
    return WriteFileBytes(pPath, data, oReason);
}

namespace {

// write() until every byte is out; false with errno set at the first failure.
bool writeAll(int pFd, const char* pData, qsizetype pSize)
{
    while (pSize > 0) {
        const ssize_t n = ::write(pFd, pData, static_cast<size_t>(pSize));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        pData += n;
        pSize -= n;
    }
    return true;
}

// Writes every byte and closes pFd; false with the cause in oErrno. Some file systems report a failed
// write only when the file is closed, so the close counts too.
bool writeAllAndClose(int pFd, const QByteArray& pBytes, int& oErrno)
{
    bool ok = writeAll(pFd, pBytes.constData(), pBytes.size());
    if (!ok)
        oErrno = errno;
    if (::close(pFd) != 0 && ok) {
        ok = false;
        oErrno = errno;
    }
    return ok;
}

// Over the existing file itself, for a folder where no temporary file can be made beside it (a
// read-only program folder holding a writable settings file). The new bytes are flushed to the disk
// before success is reported; when they cannot all be written, the old bytes are put back.
bool writeInPlace(const QString& pPath, const QByteArray& pBytes)
{
    QByteArray old;
    if (!ReadFileBytes(pPath, old))
        return false;
    const int fd = ::open(QFile::encodeName(pPath).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto put = [fd](const QByteArray& pData) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, pData.constData(), pData.size()) &&
               ::ftruncate(fd, pData.size()) == 0 && ::fsync(fd) == 0;
    };
    const bool ok = put(pBytes);
    if (!ok)
        put(old);
    return ::close(fd) == 0 && ok;
}
} // namespace

bool WriteFileBytes(const QString& pPath, const QByteArray& pBytes, QString* oReason)
{
    QSaveFile f(pPath);
    auto fail = [&] {
        if (oReason)
            *oReason = f.errorString();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly)) {
        // No temporary file beside it: an existing file is still written, in place.
        if (QFileInfo(pPath).isFile() && writeInPlace(pPath, pBytes))
            return true;
        return fail();
    }
    if (f.write(pBytes) != pBytes.size()) {
        const bool r = fail();
        f.cancelWriting();
        return r;
    }
    if (!f.commit())
        return fail();
    return true;
}

bool AppendBytesToFile(const QString& pPath, const QByteArray& pBytes, int& oErrno)
{
    oErrno = 0;
    const QByteArray path = QFile::encodeName(pPath);
    bool created = false;
    int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        oErrno = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        oErrno = errno;
        ::close(fd);
        return false;
    }
    const off_t oldSize = st.st_size;
    const bool ok = writeAllAndClose(fd, pBytes, oErrno);
    if (!ok) {
        // Never a cut-off line: the next line would run into it.
        if (created)
            ::unlink(path.constData());
        else
            ::truncate(path.constData(), oldSize);
    }
    return ok;
}

bool WriteFirstBytesToFile(const QString& pPath, const QByteArray& pBytes, int& oErrno)
{
    oErrno = 0;
    const QByteArray path = QFile::encodeName(pPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        oErrno = errno;
        return false;
    }
    const bool ok = writeAllAndClose(fd, pBytes, oErrno);
    if (!ok)
        ::truncate(path.constData(), 0);
    return ok;
}

QString DescribeFileErrno(int pErrno)
{
    switch (pErrno) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("パスが見つかりません。");
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return QStringLiteral("書き込みできません。");
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return QStringLiteral("パス名が無効です。");
    default:
        return QStringLiteral("ファイルのアクセス中にエラーが発生しました。");
    }
}

bool AppendLineToFile(const QString& pPath, const QString& pText)
{
    int err = 0;
    return AppendBytesToFile(pPath, ToSjis(pText) + "\r\n", err);
}

bool AppendLineToFile(const QString& pPath, const QString& pText, QString& oError)
{
    int err = 0;
    const bool ok = AppendBytesToFile(pPath, ToSjis(pText) + "\r\n", err);
    oError = DescribeFileErrno(err);
    return ok;
}

bool WriteFirstLineToFile(const QString& pPath, const QString& pText)
{
    int err = 0;
    return WriteFirstBytesToFile(pPath, ToSjis(pText) + "\r\n", err);
}

namespace {
// "yyyy/mm/dd" into pOut (10 characters) for years 1..9999; false for any other date.
bool putYmd(const QDate& pDate, char16_t* pOut)
{
    const int y = pDate.year();
    if (!pDate.isValid() || y < 1 || y > 9999)
        return false;
    const int m = pDate.month();
    const int d = pDate.day();
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'/',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),    u'/',
                               char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10)};
    std::copy(text, text + 10, pOut);
    return true;
}
} // namespace

QString FormatYmdText(const QDate& pDate)
{
    // By hand: a year of history headings formats hundreds of these at once.
    char16_t text[10];
    if (!putYmd(pDate, text))
        return pDate.toString(QStringLiteral("yyyy/MM/dd"));
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString FormatYmdWithWeekday(const QDate& pDate)
{
    static const char16_t kDays[] = u"月火水木金土日";
    char16_t text[13];
    if (!putYmd(pDate, text))
        return pDate.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') + QChar(kDays[pDate.dayOfWeek() - 1]) +
               QLatin1Char(')');
    text[10] = u'(';
    text[11] = kDays[pDate.dayOfWeek() - 1];
    text[12] = u')';
    return QString(reinterpret_cast<const QChar*>(text), 13);
}

namespace {

// Reads 1..pMaxDigits decimal digits at ioPos; pAt(i) is the character at i.
template <class At>
bool readNumber(const At& pAt, qsizetype pEnd, qsizetype& ioPos, int pMaxDigits, int& oValue)
{
    int v = 0;
    int n = 0;
    while (ioPos < pEnd && n < pMaxDigits) {
        const char16_t c = pAt(ioPos);
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
        ++ioPos;
        ++n;
    }
    oValue = v;
    return n > 0;
}

// Read by hand, without allocating: the history reads two of these per record.
template <class At>
bool parseDateText(const At& pAt, qsizetype pLen, QDate& oDate, int& oSecOfDay)
{
    qsizetype pos = 0;
    qsizetype end = pLen;
    auto isChar = [&](qsizetype p, char16_t c) { return p < end && pAt(p) == c; };
    while (isChar(pos, u' '))
        ++pos;
    while (end > pos && pAt(end - 1) == u' ')
        --end;

    auto isDateSep = [&](qsizetype p) { return isChar(p, u'/') || isChar(p, u'-'); };
    int y = 0, m = 0, d = 0;
    const qsizetype yearStart = pos;
    if (!readNumber(pAt, end, pos, 4, y) || pos - yearStart != 4 || !isDateSep(pos))
        return false;
    ++pos;
    if (!readNumber(pAt, end, pos, 2, m) || !isDateSep(pos))
        return false;
    ++pos;
    if (!readNumber(pAt, end, pos, 2, d))
        return false;
    if (!QDate::isValid(y, m, d))
        return false;

    int h = 0, n = 0, s = 0;
    if (pos < end) {
        if (!isChar(pos, u' '))
            return false;
        while (isChar(pos, u' '))
            ++pos;
        if (!readNumber(pAt, end, pos, 2, h) || !isChar(pos, u':'))
            return false;
        ++pos;
        if (!readNumber(pAt, end, pos, 2, n))
            return false;
        if (pos < end) {
            if (!isChar(pos, u':'))
                return false;
            ++pos;
            if (!readNumber(pAt, end, pos, 2, s) || pos != end)
                return false;
        }
        if (h > 23 || n > 59 || s > 59)
            return false;
    }
    oDate = QDate(y, m, d);
    oSecOfDay = h * 3600 + n * 60 + s;
    return true;
}

} // namespace

bool ParseDateText(QStringView pText, QDate& oDate, int& oSecOfDay)
{
    const char16_t* t = pText.utf16();
    return parseDateText([t](qsizetype i) { return t[i]; }, pText.size(), oDate, oSecOfDay);
}

bool ParseDateText(QLatin1String pText, QDate& oDate, int& oSecOfDay)
{
    // Bytes as unsigned, so that no byte of a multi-byte character reads as an ASCII one.
    const uchar* t = reinterpret_cast<const uchar*>(pText.data());
    return parseDateText([t](qsizetype i) { return char16_t(t[i]); }, pText.size(), oDate, oSecOfDay);
}

bool ParseDateText(QStringView pDate, QStringView pTime, QDate& oDate, int& oSecOfDay)
{
    const char16_t* a = pDate.utf16();
    const char16_t* b = pTime.utf16();
    const qsizetype na = pDate.size();
    auto at = [=](qsizetype i) { return i < na ? a[i] : i == na ? u' ' : b[i - na - 1]; };
    return parseDateText(at, na + 1 + pTime.size(), oDate, oSecOfDay);
}
