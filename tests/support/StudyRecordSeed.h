#pragma once
#include <QDate>
#include <QString>

namespace testsupport {

// The benchmarks' study history: pRecords (100,000 unless asked) records of 10 learners ("学習者01" …
// "学習者10") over the five years up to pToday, in time order as runs arrive; one in twenty never ended,
// one in twenty revealed nothing. The same records at every run. Added in one transaction to the
// installed database at pDbPath.
inline constexpr int kSeedRecords = 100000;
inline constexpr int kSeedLearners = 10;
QString SeedLearnerName(int pIndex); // 0-based
bool SeedStudyRecords(const QString& pDbPath, const QDate& pToday, int pRecords = kSeedRecords);

} // namespace testsupport
