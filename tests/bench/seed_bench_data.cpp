// Fills an installation for the benchmark scripts: study records into its database and question files
// into its txt folder, the same as the in-process benchmarks use.
//   seed_bench_data ROOT RECORDS FILES
#include "support/QuestionFileSeed.h"
#include "support/StudyRecordSeed.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okRecords = false, okFiles = false;
    const int records = args.value(2).toInt(&okRecords);
    const int files = args.value(3).toInt(&okFiles);
    if (args.size() != 4 || !okRecords || !okFiles) {
        std::fprintf(stderr, "usage: seed_bench_data ROOT RECORDS FILES\n");
        return 2;
    }
    const QString root = args.at(1);
    if (records > 0 && !testsupport::SeedStudyRecords(root + "/db/tobira.sqlite3", QDate::currentDate(), records)) {
        std::fprintf(stderr, "seed_bench_data: cannot fill the database\n");
        return 1;
    }
    if (files > 0 && !testsupport::WriteQuestionFiles(root + "/txt", files)) {
        std::fprintf(stderr, "seed_bench_data: cannot write the question files\n");
        return 1;
    }
    return 0;
}
