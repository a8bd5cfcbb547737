#include "chooser/StudyProgress.h"

#include "chooser/RecordExport.h"
#include "common/modFunction.h"
#include "question/Document.h"

#include <QHash>
#include <algorithm>

namespace chooser {

QDate CalendarFirstDay(const QDate& pLast) { return pLast.addDays(-(pLast.dayOfWeek() - 1) - 52 * 7); }

QVector<StudyDay> MakeStudyDays(const QVector<store::DayTotal>& pTotals, const QDate& pFirst, const QDate& pLast)
{
    QVector<StudyDay> days;
    const qint64 n = pFirst.daysTo(pLast) + 1;
    if (n <= 0)
        return days;
    days.resize(n);
    for (qint64 i = 0; i < n; ++i)
        days[i].date = pFirst.addDays(i);
    for (const store::DayTotal& t : pTotals) {
        // The day a record is listed under: its first ten characters, as the history heads days.
        const QDate d = QDate::fromString(t.ymd, QStringLiteral("yyyy/MM/dd"));
        const qint64 i = d.isValid() ? pFirst.daysTo(d) : -1;
        if (i < 0 || i >= n)
            continue;
        days[i].studied = true;
        days[i].total.secs += t.total.secs;
        days[i].total.answers += t.total.answers;
        days[i].total.runs += t.total.runs;
    }
    return days;
}

Progress MakeProgress(const QVector<store::DayTotal>& pTotals, const QDate& pLast, int pWeekN, int pStudyDaysBefore)
{
    Progress p;
    p.last = pLast;
    const QDate yearFirst = CalendarFirstDay(pLast);
    const qint64 rangeDays = static_cast<qint64>(pWeekN) * 7;
    const int chartDays = static_cast<int>(std::min<qint64>(rangeDays, kMaxChartDays));
    p.chartCut = rangeDays > kMaxChartDays;
    const QDate chartFirst = pLast.addDays(-(chartDays - 1));
    const QVector<StudyDay> all = MakeStudyDays(pTotals, std::min(yearFirst, chartFirst), pLast);
    p.chart = all.mid(all.size() - chartDays);
    p.year = all.mid(all.size() - (yearFirst.daysTo(pLast) + 1));

    // Runs of study days; the first one goes on before the calendar.
    int run = 0;
    for (qsizetype i = 0; i < p.year.size(); ++i) {
        if (!p.year.at(i).studied) {
            run = 0;
            continue;
        }
        run = (run == 0 && i == 0) ? 1 + pStudyDaysBefore : run + 1;
        p.longest = std::max(p.longest, run);
    }
    // A day without study yet keeps the streak of the day before.
    const qsizetype n = p.year.size();
    if (n > 0 && p.year.at(n - 1).studied)
        p.streak = run;
    else if (n > 1 && p.year.at(n - 2).studied) {
        int k = 0;
        for (qsizetype i = n - 2; i >= 0 && p.year.at(i).studied; --i)
            ++k;
        p.streak = k == n - 1 ? k + pStudyDaysBefore : k;
    }
    return p;
}

int CountStudyDaysBefore(const QStringList& pDaysNewestFirst, const QDate& pBefore)
{
    int count = 0;
    QDate want = pBefore.addDays(-1);
    for (const QString& ymd : pDaysNewestFirst) {
        const QDate d = QDate::fromString(ymd, QStringLiteral("yyyy/MM/dd"));
        if (!d.isValid() || d > want)
            continue; // not a day the history heads, or one counted already
        if (d < want)
            break;
        ++count;
        want = want.addDays(-1);
    }
    return count;
}

Progress LoadProgress(const QDate& pLast, int pWeekN, const QString& pUserName)
{
    const QDate yearFirst = CalendarFirstDay(pLast);
    const QDate first = std::min(yearFirst, pLast.addDays(-(std::min(pWeekN * 7, kMaxChartDays) - 1)));
    QVector<store::DayTotal> totals;
    store::SelectDayTotals(first, pLast, pUserName, totals);
    const QString yearFirstYmd = FormatYmdText(yearFirst);
    int before = 0;
    const bool reachesBack = std::any_of(totals.cbegin(), totals.cend(),
                                         [&](const store::DayTotal& t) { return t.ymd == yearFirstYmd; });
    if (reachesBack) {
        QStringList days;
        store::SelectStudyDaysBefore(yearFirst, pUserName, days);
        before = CountStudyDaysBefore(days, yearFirst);
    }
    return MakeProgress(totals, pLast, pWeekN, before);
}

int ShadeLevel(const StudyDay& pDay)
{
    if (!pDay.studied)
        return 0;
    const qint64 s = pDay.total.secs;
    if (s < 15 * 60)
        return 1;
    if (s < 30 * 60)
        return 2;
    if (s < 60 * 60)
        return 3;
    return 4;
}

QString StudyTimeText(qint64 pSecs)
{
    if (pSecs < 0)
        return QLatin1Char('-') + StudyTimeText(-pSecs);
    const qint64 m = pSecs / 60;
    const qint64 s = pSecs % 60;
    if (m == 0)
        return QString::number(s) + QStringLiteral("秒");
    return QString::number(m) + QStringLiteral("分") + FormatNumRight(s, 2) + QStringLiteral("秒");
}

namespace {

QString totalLines(const store::StudyTotal& pTotal)
{
    return QStringLiteral("学習時間 ") + StudyTimeText(pTotal.secs) + QStringLiteral("\n回答数 ") +
           QString::number(pTotal.answers) + QStringLiteral("問\n学習回数 ") + QString::number(pTotal.runs) +
           QStringLiteral("回");
}

} // namespace

QString DayTipText(const StudyDay& pDay) { return FormatYmdWithWeekday(pDay.date) + QLatin1Char('\n') + totalLines(pDay.total); }

QString StreakText(int pStreak, int pLongest)
{
    return QStringLiteral("連続学習 ") + QString::number(pStreak) + QStringLiteral("日　この1年の最長 ") +
           QString::number(pLongest) + QStringLiteral("日");
}

QString FileTipText(const store::FileTotal* pTotal)
{
    if (!pTotal)
        return QStringLiteral("まだ学習していません");
    QDate d;
    int sec = 0;
    const QString last = ParseDateText(QStringView(pTotal->lastSta), d, sec)
                             ? FormatYmdWithWeekday(d) + QLatin1Char(' ') + QTime(0, 0).addSecs(sec).toString(QStringLiteral("HH:mm"))
                             : pTotal->lastSta;
    return QStringLiteral("最後の学習 ") + last + QLatin1Char('\n') + totalLines(pTotal->total);
}

FileTips MakeFileTips(const QStringList& pNames, const QVector<store::FileTotal>& pTotals)
{
    QHash<QString, const store::FileTotal*> byName;
    byName.reserve(pTotals.size());
    for (const store::FileTotal& t : pTotals)
        byName.insert(t.fileName, &t);
    FileTips out;
    out.tips.reserve(pNames.size());
    const store::FileTotal* latest = nullptr;
    for (qsizetype i = 0; i < pNames.size(); ++i) {
        // A run records the name as the quiz window takes it from the path.
        const store::FileTotal* t = byName.value(GetFileNameNoExt(QStringLiteral("txt/") + pNames.at(i)));
        out.tips.append(FileTipText(t));
        // Of the files still listed, the one studied last.
        if (t && (!latest || t->lastSta > latest->lastSta)) {
            latest = t;
            out.lastRow = static_cast<int>(i);
        }
    }
    return out;
}

QString MakeRecordImageName(const QString& pUserName, const QDate& pToday, int pWeekN)
{
    QString name = MakeRecordFileName(pUserName, pToday, pWeekN);
    name.chop(4); // ".txt"
    return name + QStringLiteral(".png");
}

} // namespace chooser
