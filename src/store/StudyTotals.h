#pragma once
// Study records summed per day and per question file, for the chooser's chart, calendar and file tips.
// The same records as the history (a learner's rows with at least one answer), with its rules: a record's
// time is its end less its start as the time total reads them (nothing when either is no date), and it is
// one run when the history would list it.
#include <QDate>
#include <QString>
#include <QVector>

namespace store {

struct StudyTotal {
    qint64 secs = 0;    // study time
    qint64 answers = 0; // answers revealed
    int runs = 0;       // runs the history lists
};

struct DayTotal {
    QString ymd; // the day as the history heads it, "yyyy/mm/dd" (a record's first ten characters)
    StudyTotal total;
};

struct FileTotal {
    QString fileName; // as recorded: the question file's name without folder and extension
    QString lastSta;  // start of the latest record, "yyyy/mm/dd hh:nn:ss" as stored
    StudyTotal total;
};

// The days from pFirst to pLast of pUserName that hold records, oldest first: one grouped query.
void SelectDayTotals(const QDate& pFirst, const QDate& pLast, const QString& pUserName, QVector<DayTotal>& oDays);

// Every question file pUserName has records of: one grouped query.
void SelectFileTotals(const QString& pUserName, QVector<FileTotal>& oFiles);

// The days before pBefore on which pUserName has records, newest first, as "yyyy/mm/dd" texts.
void SelectStudyDaysBefore(const QDate& pBefore, const QString& pUserName, QStringList& oDays);

} // namespace store
