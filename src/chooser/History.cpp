#include "chooser/History.h"

#include "common/modFunction.h"

#include <QHash>
#include <QVector>

namespace {

const QChar kTab = QLatin1Char('\t');

// Seconds since an epoch of a row's start or end; false when the text is no date.
bool wallClock(const QString& pText, qint64& oSecs, int* oSecOfDay = nullptr)
{
    QDate d;
    int sec = 0;
    if (!ParseDateText(pText, d, sec))
        return false;
    oSecs = d.toJulianDay() * 86400 + sec;
    if (oSecOfDay)
        *oSecOfDay = sec;
    return true;
}

// The run line of one record row, or an empty text when the row is left out.
QString runLineOfRow(const QString& pRow)
{
    const QStringList v = pRow.split(kTab);
    for (const QString& s : v)
        if (s.isEmpty())
            return QString();
    if (v.size() < 5)
        return QString();
    // ymd_sta, hms_sta, file_name, dt_end, num_answer; a file name holding a tab still leaves the end
    // and the answers last.
    const QString& ymd = v.at(0);
    const QString& hms = v.at(1);
    const QString& end = v.at(v.size() - 2);
    const QString& num = v.at(v.size() - 1);
    const QString file = v.mid(2, v.size() - 4).join(kTab);
    qint64 sta = 0;
    qint64 fin = 0;
    int staSecOfDay = 0;
    if (!wallClock(ymd + QLatin1Char(' ') + hms, sta, &staSecOfDay) || !wallClock(end, fin))
        return QString();
    return MakeRunLine(staSecOfDay, fin - sta, num, file);
}

} // namespace

QString MakeRunLine(int pStaSecOfDay, qint64 pDurationSecs, const QString& pNumAnswer, const QString& pFileName)
{
    const int hh = pStaSecOfDay / 3600;
    const int nn = (pStaSecOfDay / 60) % 60;
    QString s = FormatNumRight(hh, 2).replace(QLatin1Char(' '), QLatin1Char('0')) + QLatin1Char(':') +
                FormatNumRight(nn, 2).replace(QLatin1Char(' '), QLatin1Char('0')) + QStringLiteral(" ") +
                QStringLiteral("  ");
    const qint64 minutes = pDurationSecs / 60;
    const qint64 seconds = pDurationSecs % 60;
    if (minutes > 0)
        s += FormatNumRight(minutes, 3) + QStringLiteral("分");
    else
        s += QStringLiteral("   　");
    s += FormatNumRight(seconds, 2) + QStringLiteral("秒");
    s += (QStringLiteral("   ") + pNumAnswer).right(4) + QStringLiteral("問 ");
    s += pFileName;
    return s;
}

void AddRecordLinesOfDay(const QStringList& pRecords, const QString& pYmd, QStringList& ioLines)
{
    for (qsizetype i = 1; i < pRecords.size(); ++i) {
        const QString& row = pRecords.at(i);
        if (row.left(10) != pYmd)
            continue;
        const QString line = runLineOfRow(row);
        if (!line.isEmpty())
            ioLines.append(line);
    }
}

void MakeRecordLines(const QStringList& pRecords, const QDateTime& pDateEnd, int pDays, QStringList& oLines,
                     bool pBolAscending)
{
    // Each day takes the rows whose first ten characters are its date, in query order: grouped once here
    // rather than scanning every row for every day.
    QHash<QString, QVector<qsizetype>> byDay;
    for (qsizetype i = 1; i < pRecords.size(); ++i)
        byDay[pRecords.at(i).left(10)].append(i);

    QStringList out{QString()};
    const QDate end = pDateEnd.date();
    for (int n = 0; n < pDays; ++n) {
        const int k = pBolAscending ? pDays - 1 - n : n;
        const QDate day = end.addDays(-k);
        out.append(FormatYmdWithWeekday(day));
        const auto it = byDay.constFind(day.toString(QStringLiteral("yyyy/MM/dd")));
        if (it == byDay.cend())
            continue;
        for (qsizetype i : *it) {
            const QString line = runLineOfRow(pRecords.at(i));
            if (!line.isEmpty())
                out.append(line);
        }
    }
    oLines = std::move(out);
}

namespace chooser {

int WeekNOfText(const QString& pText)
{
    if (!IsAllDigits(pText))
        return 0;
    // Leading zeros count for nothing; anything longer than the bound's digits is above it.
    qsizetype i = 0;
    while (i < pText.size() - 1 && pText.at(i) == QLatin1Char('0'))
        ++i;
    const QString digits = pText.mid(i);
    if (digits.size() > 9)
        return 0;
    const int v = digits.toInt();
    return v >= 1 && v <= kMaxWeekN ? v : 0;
}

QDate EndDateOfText(const QString& pText)
{
    QDate d;
    int sec = 0;
    return ParseDateText(pText, d, sec) ? d : QDate();
}

bool IsRangeValid(const QDate& pEnd, int pWeekN)
{
    if (!pEnd.isValid() || pWeekN < 1)
        return false;
    const QDate first = pEnd.addDays(-(static_cast<qint64>(pWeekN) * 7 - 1));
    return first.isValid() && first.year() >= 1;
}

} // namespace chooser
