#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// The benchmarks' question files: pCount files "問題0000.txt" … of pLines lines each (Shift_JIS, CR LF),
// every line 40 to 100 bytes of Japanese text around one to three blanks, so every file passes the
// checks. The same files at every run. False when one could not be written.
bool WriteQuestionFiles(const QString& pFolder, int pCount, int pLines = 100, QStringList* oPaths = nullptr);

} // namespace testsupport
