#include "store/modDB_SQLite.h"

#include "app/AppContext.h"
#include "common/modFunction.h"
#include "platform/Clock.h"
#include "platform/End.h"
#include "platform/MsgBox.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

bool gLibraryReady = false;
int gLoadErrorNumber = 0;
int gForcedLoadFailure = 0;

const QChar kTab = QLatin1Char('\t');
const QString kCrLf = QStringLiteral("\r\n");

// --- one SQLite call each ---

int SQLite3PrepareV2(sqlite3* pDb, const QString& pSql, sqlite3_stmt*& oStmt)
{
    oStmt = nullptr;
    // Length in bytes of the UTF-16 text.
    return sqlite3_prepare16_v2(pDb, pSql.utf16(), static_cast<int>(pSql.size() * 2), &oStmt, nullptr);
}

int SQLite3Step(sqlite3_stmt* pStmt)
{
    // A statement that did not compile has no handle; stepping it is a misuse, as SQLite itself says.
    return pStmt ? sqlite3_step(pStmt) : SQLITE_MISUSE;
}

int SQLite3Finalize(sqlite3_stmt* pStmt) { return sqlite3_finalize(pStmt); }

int SQLite3ColumnCount(sqlite3_stmt* pStmt) { return sqlite3_column_count(pStmt); }
int SQLite3ColumnType(sqlite3_stmt* pStmt, int pCol) { return sqlite3_column_type(pStmt, pCol); }
const char* SQLite3ColumnName(sqlite3_stmt* pStmt, int pCol) { return sqlite3_column_name(pStmt, pCol); }
int SQLite3ColumnInt(sqlite3_stmt* pStmt, int pCol) { return sqlite3_column_int(pStmt, pCol); }
double SQLite3ColumnDouble(sqlite3_stmt* pStmt, int pCol) { return sqlite3_column_double(pStmt, pCol); }
const char* SQLite3ColumnText(sqlite3_stmt* pStmt, int pCol)
{
    return reinterpret_cast<const char*>(sqlite3_column_text(pStmt, pCol));
}

// --- text of a result ---

QString Utf8PtrToString(const char* pUtf8)
{
    if (!pUtf8 || !*pUtf8)
        return QString();
    return QString::fromUtf8(pUtf8);
}

QString GetColValue(sqlite3_stmt* pStmt, int pCol)
{
    switch (SQLite3ColumnType(pStmt, pCol)) {
    case SQLITE_INTEGER:
        // Read through the 32-bit accessor: larger values keep their low 32 bits.
        return QString::number(SQLite3ColumnInt(pStmt, pCol));
    case SQLITE_FLOAT:
        return QString::number(SQLite3ColumnDouble(pStmt, pCol), 'g', 15);
    case SQLITE_TEXT:
        return Utf8PtrToString(SQLite3ColumnText(pStmt, pCol));
    case SQLITE_BLOB: {
        // Its bytes as UTF-8 text. Asking SQLite for text would reinterpret them in the connection's
        // encoding, which is UTF-16 until the schema has been read (the connection was opened by UTF-16 path).
        const char* p = static_cast<const char*>(sqlite3_column_blob(pStmt, pCol));
        const int n = sqlite3_column_bytes(pStmt, pCol);
        return p ? Utf8PtrToString(QByteArray(p, n).constData()) : QString();
    }
    default:
        return QString();
    }
}

// A row's text being built: what GetColValue gives for each column, without a string of its own for
// text and whole numbers. The ASCII start of a text is widened as it is (an ASCII byte is always a whole
// character, so decoding the rest alone gives the same text).
class RowTextBuilder {
public:
    void append(const char16_t* pText, qsizetype pLen)
    {
        if (mLen + pLen > kCap) {
            flush();
            mLong.append(reinterpret_cast<const QChar*>(pText), pLen);
            return;
        }
        std::copy(pText, pText + pLen, mBuf + mLen);
        mLen += pLen;
    }
    void appendAscii(const char* pText, qsizetype pLen)
    {
        if (mLen + pLen > kCap) {
            flush();
            mLong.append(QLatin1String(pText, pLen));
            return;
        }
        for (qsizetype i = 0; i < pLen; ++i)
            mBuf[mLen + i] = static_cast<unsigned char>(pText[i]);
        mLen += pLen;
    }
    void appendCol(sqlite3_stmt* pStmt, int pCol)
    {
        // One call into the connection per value: the value's own accessors take no lock (the program
        // has one thread), where a type and then a text call on the statement would take two.
        sqlite3_value* v = sqlite3_column_value(pStmt, pCol);
        switch (sqlite3_value_type(v)) {
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!p)
                return;
            const char* q = p;
            while (*q && static_cast<unsigned char>(*q) < 0x80)
                ++q;
            // The decoder drops a byte order mark only at the start: one after ASCII stays in the text.
            if (q != p && std::strncmp(q, "\xEF\xBB\xBF", 3) == 0)
                q = p;
            appendAscii(p, q - p);
            if (*q) {
                const QString rest = QString::fromUtf8(q);
                append(reinterpret_cast<const char16_t*>(rest.utf16()), rest.size());
            }
            return;
        }
        case SQLITE_INTEGER: {
            // The 32-bit accessor, as GetColValue reads it.
            const qint64 n32 = sqlite3_value_int(v);
            char16_t digits[12];
            int n = 0;
            quint64 u = n32 < 0 ? 0 - static_cast<quint64>(n32) : static_cast<quint64>(n32);
            do {
                digits[11 - n++] = static_cast<char16_t>(u'0' + u % 10);
                u /= 10;
            } while (u);
            if (n32 < 0)
                digits[11 - n++] = u'-';
            append(digits + 12 - n, n);
            return;
        }
        case SQLITE_NULL:
            return;
        default: {
            const QString text = GetColValue(pStmt, pCol);
            append(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
            return;
        }
        }
    }
    QString text()
    {
        if (mLong.isEmpty())
            return QString(reinterpret_cast<const QChar*>(mBuf), mLen);
        flush();
        return mLong;
    }

private:
    void flush()
    {
        mLong.append(reinterpret_cast<const QChar*>(mBuf), mLen);
        mLen = 0;
    }
    static constexpr qsizetype kCap = 256;
    char16_t mBuf[kCap];
    qsizetype mLen = 0;
    QString mLong;
};

QString GetRowText(sqlite3_stmt* pStmt)
{
    const int n = SQLite3ColumnCount(pStmt);
    RowTextBuilder row;
    static const char16_t kTabChar = u'\t';
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            row.append(&kTabChar, 1);
        row.appendCol(pStmt, i);
    }
    return row.text();
}

void GetHeaderAndRowText(sqlite3_stmt* pStmt, QString& oHeader, QString& oRow)
{
    const int n = SQLite3ColumnCount(pStmt);
    oHeader.clear();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            oHeader += kTab;
        oHeader += Utf8PtrToString(SQLite3ColumnName(pStmt, i));
    }
    oRow = GetRowText(pStmt);
}

// --- parameters ---

int BindParams(sqlite3_stmt* pStmt, const QVariantList& pParams)
{
    if (!pStmt)
        return SQLITE_OK; // nothing compiled; the step reports it
    for (int i = 0; i < pParams.size(); ++i) {
        const QVariant& v = pParams.at(i);
        const int pos = i + 1;
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(pStmt, pos);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(pStmt, pos, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(pStmt, pos, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(pStmt, pos, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A null QString is still the empty text, never NULL.
            const QString s = v.toString();
            static const char16_t kEmpty[] = u"";
            const void* p = s.isNull() ? static_cast<const void*>(kEmpty) : static_cast<const void*>(s.utf16());
            rc = sqlite3_bind_text16(pStmt, pos, p, static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// --- study record helpers ---

const QString kFmtYmd = QStringLiteral("yyyy/MM/dd");
const QString kFmtHms = QStringLiteral("HH:mm:ss");

QString FormatYmd(const QDate& pDate) { return pDate.toString(kFmtYmd); }
QString FormatYmd(const QDateTime& pDate) { return pDate.toString(kFmtYmd); }
QString FormatHms(const QDateTime& pDate) { return pDate.toString(kFmtHms); }

// Wall-clock seconds of a date text, free of time zones, so that differences are plain calendar
// arithmetic. Hand-edited records hold other forms of the same dates ("2024/3/3 9:01:00",
// "2024-03-03 09:01:00"), read as the date conversion reads them. False when the text is no date.
// For stored text (QString) and for a row's bytes read in place (QLatin1String).
template <class Text>
bool WallClockSecs(const Text& pText, qint64& oSecs)
{
    QDate d;
    int secOfDay = 0;
    if (!ParseDateText(pText, d, secOfDay))
        return false;
    oSecs = d.toJulianDay() * 86400 + secOfDay;
    return true;
}

// A value of a time total's row as the record list shows it, as bytes: text up to a NUL as stored, any
// other storage class through its shown text (a date is ASCII, so nothing else can read as one).
QLatin1String ColDateBytes(sqlite3_stmt* pStmt, int pCol, QByteArray& ioScratch)
{
    if (SQLite3ColumnType(pStmt, pCol) == SQLITE_TEXT) {
        const char* p = SQLite3ColumnText(pStmt, pCol);
        return p ? QLatin1String(p, static_cast<qsizetype>(std::strlen(p))) : QLatin1String();
    }
    ioScratch = GetColValue(pStmt, pCol).toLatin1();
    return QLatin1String(ioScratch.constData(), ioScratch.size());
}

// Start (ymd_sta, a space and hms_sta) and end (dt_end) of the current row of the time total's query.
bool RowSpanSecs(sqlite3_stmt* pStmt, qint64& oSta, qint64& oEnd)
{
    QByteArray s0, s1, s2;
    const QLatin1String ymd = ColDateBytes(pStmt, 0, s0);
    const QLatin1String hms = ColDateBytes(pStmt, 1, s1);
    const QLatin1String end = ColDateBytes(pStmt, 2, s2);
    if (ymd.contains(QLatin1Char('\t')) || hms.contains(QLatin1Char('\t')) || end.contains(QLatin1Char('\t'))) {
        // A value holding a tab: the row text splits as the record rows do.
        const QStringList rows{QStringLiteral("ymd_sta\thms_sta\tdt_end"), GetRowText(pStmt)};
        const QString sta = GetColFromRows(rows, 1, QStringLiteral("ymd_sta")) + QLatin1Char(' ') +
                            GetColFromRows(rows, 1, QStringLiteral("hms_sta"));
        return WallClockSecs(sta, oSta) && WallClockSecs(GetColFromRows(rows, 1, QStringLiteral("dt_end")), oEnd);
    }
    char buf[64];
    QByteArray longSta;
    QLatin1String sta;
    if (ymd.size() + 1 + hms.size() <= static_cast<qsizetype>(sizeof buf)) {
        std::memcpy(buf, ymd.data(), ymd.size());
        buf[ymd.size()] = ' ';
        std::memcpy(buf + ymd.size() + 1, hms.data(), hms.size());
        sta = QLatin1String(buf, ymd.size() + 1 + hms.size());
    } else {
        longSta = QByteArray(ymd.data(), ymd.size()) + ' ' + QByteArray(hms.data(), hms.size());
        sta = QLatin1String(longSta.constData(), longSta.size());
    }
    return WallClockSecs(sta, oSta) && WallClockSecs(end, oEnd);
}

// The common condition of the three history queries; its three parameters come from RangeParams.
const QString kWhereRange =
    QStringLiteral(" FROM t_tobira WHERE ymd_sta BETWEEN ? AND ? AND user_name = ? AND num_answer >= 1");

QVariantList RangeParams(const QDateTime& pDateEnd, int pDays, const QString& pUserName)
{
    const QDate last = pDateEnd.date();
    const QDate first = last.addDays(-(static_cast<qint64>(pDays) - 1));
    return {FormatYmd(first), FormatYmd(last), pUserName};
}

} // namespace

// --- access layer -------------------------------------------------------------------------------

int LoadSqliteLibrary([[maybe_unused]] const QString& pFolder)
{
    // SQLite is linked into the program, so there is nothing to find in pFolder: the library is
    // usable when it answers as SQLite 3 and initialises.
    if (gLibraryReady)
        return 0;
    if (gForcedLoadFailure != 0) {
        gLoadErrorNumber = gForcedLoadFailure;
        return 1;
    }
    const int rc = sqlite3_initialize();
    if (rc != SQLITE_OK) {
        gLoadErrorNumber = rc;
        return 1;
    }
    if (sqlite3_libversion_number() / 1000000 != 3) {
        gLoadErrorNumber = SQLITE_ERROR;
        return 1;
    }
    gLibraryReady = true;
    return 0;
}

int OpenDB(const QString& pPath, sqlite3*& oHandle)
{
    oHandle = nullptr;
    // The database is installed, never made here: opening a missing file would create an empty one
    // without the study record table.
    if (!QFileInfo(pPath).isFile())
        return SQLITE_CANTOPEN;
    // No busy time-out: a locked database is reported at once.
    return sqlite3_open16(pPath.utf16(), &oHandle);
}

int SQLite3Close(sqlite3* pHandle)
{
    const int rc = sqlite3_close(pHandle);
    // The one connection must not be used once it is gone.
    if (rc == SQLITE_OK && pHandle == gDbHandle)
        gDbHandle = nullptr;
    return rc;
}

int SQLite3NonQuery(const QString& pSql, const QVariantList& pParams)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLite3PrepareV2(gDbHandle, pSql, stmt);
    if (rc == SQLITE_OK)
        rc = BindParams(stmt, pParams);
    if (rc == SQLITE_OK) {
        rc = SQLite3Step(stmt);
        if (rc == SQLITE_BUSY) {
            platform::MsgBox(QStringLiteral("The database file is locked"));
            platform::EndProgram(platform::kEndFailure);
        }
        if (rc == SQLITE_DONE) {
            rc = SQLite3Finalize(stmt);
            stmt = nullptr;
            if (rc == SQLITE_OK)
                return 0;
        }
    }
    // Nothing stays prepared, also after a failure.
    if (stmt)
        SQLite3Finalize(stmt);
    platform::MsgBox(QStringLiteral("Err:SQLite3 NonQuery"));
    return rc;
}

namespace {

// Prepares, binds and steps pSql, handing each row to pOnRow; a failure is reported (and ends the
// program) the same way for every query.
template <class OnRow>
void StepQuery(const QString& pSql, const QVariantList& pParams, OnRow pOnRow)
{
    sqlite3_stmt* stmt = nullptr;
    SQLite3PrepareV2(gDbHandle, pSql, stmt);
    // Parameters that cannot be bound leave a statement that cannot run: reported as its step.
    const int bindRc = BindParams(stmt, pParams);
    for (;;) {
        const int rc = bindRc != SQLITE_OK ? bindRc : SQLite3Step(stmt);
        if (rc == SQLITE_ROW) {
            pOnRow(stmt);
            continue;
        }
        if (rc == SQLITE_DONE) {
            const int fin = SQLite3Finalize(stmt);
            if (fin != SQLITE_OK)
                platform::MsgBox(QStringLiteral("Err:SQLite3 Query ErrCode=") + QString::number(fin));
            return;
        }
        platform::MsgBox(pSql + kCrLf + QStringLiteral("SQLite3Step returned ") + QString::number(rc));
        platform::EndProgram(platform::kEndFailure);
    }
}

} // namespace

void SQLite3Query(const QString& pSql, QStringList& oRows, const QVariantList& pParams)
{
    oRows = QStringList{QString()};
    int numRows = 0;
    StepQuery(pSql, pParams, [&](sqlite3_stmt* pStmt) {
        if (numRows == 0) {
            QString header;
            QString row;
            GetHeaderAndRowText(pStmt, header, row);
            oRows[0] = header;
            oRows.append(row);
        } else {
            oRows.append(GetRowText(pStmt));
        }
        ++numRows;
    });
}

QString GetColFromRows(const QStringList& pRows, int pRow, const QString& pColName)
{
    const QString header = pRows.isEmpty() ? QString() : pRows.at(0);
    // An empty header line names no column at all.
    const QStringList names = header.isEmpty() ? QStringList() : header.split(kTab);
    const qsizetype col = names.indexOf(pColName);
    if (col < 0) {
        platform::MsgBox(QStringLiteral("Error!") + kCrLf + QStringLiteral("  Cannot find col[") + pColName +
                         QStringLiteral("]") + kCrLf + QStringLiteral("  cols=[") + header + QStringLiteral("]"));
        platform::EndProgram(platform::kEndFailure);
    }
    if (pRow < 0 || pRow >= pRows.size() || pRows.at(pRow).isEmpty())
        return QString();
    const QStringList fields = pRows.at(pRow).split(kTab);
    return col < fields.size() ? fields.at(col) : QString();
}

// --- study records ------------------------------------------------------------------------------

void DBInsRecTobira(const QDateTime& pDateSta, const QString& pUserName, const QString& pFileName)
{
    // A failure has already shown its message; the study run goes on.
    SQLite3NonQuery(QStringLiteral("INSERT INTO t_tobira (ymd_sta, user_name, hms_sta, file_name) VALUES (?, ?, ?, ?)"),
                    {FormatYmd(pDateSta), pUserName, FormatHms(pDateSta), pFileName});
}

void DBUpdRecTobira(const QDateTime& pDateSta, const QString& pUserName, int pNumAnswer)
{
    const QString end = platform::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    SQLite3NonQuery(QStringLiteral("UPDATE t_tobira SET dt_end = ?, num_answer = ?"
                                   " WHERE ymd_sta = ? AND user_name = ? AND hms_sta = ?"),
                    {end, pNumAnswer, FormatYmd(pDateSta), pUserName, FormatHms(pDateSta)});
}

void DBSelRecTobira(const QDateTime& pDateEnd, int pDays, const QString& pUserName, QStringList& oRows,
                    bool pBolAsc)
{
    const QString sql = QStringLiteral("SELECT ymd_sta, hms_sta, file_name, dt_end, num_answer") + kWhereRange +
                        (pBolAsc ? QStringLiteral(" ORDER BY ymd_sta ASC, hms_sta ASC")
                                 : QStringLiteral(" ORDER BY ymd_sta DESC, hms_sta ASC"));
    SQLite3Query(sql, oRows, RangeParams(pDateEnd, pDays, pUserName));
}

int DBSelSumTimeTobira(const QDateTime& pDateEnd, int pDays, const QString& pUserName)
{
    // Each row's values are read as the record list would show them (ymd_sta, hms_sta, dt_end) and
    // parsed straight from SQLite's bytes: a year of history holds thousands of rows.
    qint64 total = 0;
    StepQuery(QStringLiteral("SELECT ymd_sta, hms_sta, dt_end") + kWhereRange, RangeParams(pDateEnd, pDays, pUserName),
              [&](sqlite3_stmt* pStmt) {
                  qint64 staSecs = 0;
                  qint64 endSecs = 0;
                  // A span that is no date and time adds nothing; one that ends before it starts subtracts.
                  if (RowSpanSecs(pStmt, staSecs, endSecs))
                      total += endSecs - staSecs;
              });
    return static_cast<int>(total);
}

int DBSelSumAnsTobira(const QDateTime& pDateEnd, int pDays, const QString& pUserName)
{
    QStringList rows;
    SQLite3Query(QStringLiteral("SELECT IFNULL(SUM(num_answer), 0) AS sum_a") + kWhereRange, rows,
                 RangeParams(pDateEnd, pDays, pUserName));
    return GetColFromRows(rows, 1, QStringLiteral("sum_a")).toInt();
}

namespace store {

bool SumTimeOfRecordRows(const QStringList& pRows, int& oSecs)
{
    qint64 total = 0;
    for (qsizetype i = 1; i < pRows.size(); ++i) {
        const QStringView row = pRows.at(i);
        qsizetype tabs[4];
        int n = 0;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row.at(c) != kTab)
                continue;
            if (n == 4)
                return false;
            tabs[n++] = c;
        }
        if (n != 4)
            return false;
        // ymd_sta, a space and hms_sta: the start as the total reads it.
        const QStringView ymd = row.first(tabs[0]);
        const QStringView hms = row.sliced(tabs[0] + 1, tabs[1] - tabs[0] - 1);
        const QStringView end = row.sliced(tabs[2] + 1, tabs[3] - tabs[2] - 1);
        QDate d0, d1;
        int s0 = 0, s1 = 0;
        if (ParseDateText(ymd, hms, d0, s0) && ParseDateText(end, d1, s1))
            total += (d1.toJulianDay() * 86400 + s1) - (d0.toJulianDay() * 86400 + s0);
    }
    oSecs = static_cast<int>(total);
    return true;
}

int LoadErrorNumber() { return gLoadErrorNumber; }

void SetLoadFailureForTest(int pErrorNumber)
{
    gForcedLoadFailure = pErrorNumber;
    gLibraryReady = false;
    gLoadErrorNumber = 0;
}

} // namespace store
