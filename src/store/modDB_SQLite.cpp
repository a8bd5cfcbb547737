#include "store/modDB_SQLite.h"

#include "common/AppContext.h"
#include "platform/End.h"
#include "platform/MsgBox.h"
#include "store/Statement.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace {

bool gLibraryReady = false;
int gLoadErrorNumber = 0;
int gForcedLoadFailure = 0;

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

namespace store::detail {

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

static_assert(kSqliteOk == SQLITE_OK && kSqliteRow == SQLITE_ROW && kSqliteDone == SQLITE_DONE);

} // namespace store::detail

using namespace store::detail;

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
    const int rc = sqlite3_open16(pPath.utf16(), &oHandle);
    // Another program reading the file (a database browser left open, a backup tool) holds its lock for
    // a moment: a write waits for it rather than ending the program and losing the run. Only a lock
    // held longer is reported as locked.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(oHandle, store::kBusyTimeoutMs);
    return rc;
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

namespace store {

int LoadErrorNumber() { return gLoadErrorNumber; }

void SetLoadFailureForTest(int pErrorNumber)
{
    gForcedLoadFailure = pErrorNumber;
    gLibraryReady = false;
    gLoadErrorNumber = 0;
}

} // namespace store
