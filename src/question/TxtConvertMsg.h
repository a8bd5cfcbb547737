#pragma once
#include "question/TxtConvertFile.h"

#include <QString>

// What the learner is told about converting a question file. Line breaks are CR LF; pPath is the file's
// full path (the messages name it as the program's messages do, without folder and extension).

namespace question {

// "3行目 5文字目：é（U+00E9）" for one character without a code.
QString DescribeCharWithoutCode(const CharWithoutCode& pChar);

// The code and the line ends found: "UTF8，改行＝LF".
QString DescribeSourceForm(const TxtConversion& pConv);

// The question before converting a file that the routine can convert (Convertible).
QString MakeConvertOfferMsg(const QString& pPath, const TxtConversion& pConv);

// Why a file cannot be converted (NoCode, BadBytes, Misread, Unsupported); empty for the other results.
// At most ten characters are listed, then how many more there are.
QString MakeCannotConvertMsg(const QString& pPath, const TxtConversion& pConv);

// A file that needs nothing.
QString MakeNothingToConvertMsg(const QString& pPath);

// A conversion that was done: where the original is kept.
QString MakeConvertDoneMsg(const QString& pPath, const TxtFileConversion& pResult);

// A conversion that failed (ReadFailed, CopyFailed, WriteFailed): the paths, the cause, the system's reason.
QString MakeConvertFailedMsg(const QString& pPath, const TxtFileConversion& pResult);

} // namespace question
