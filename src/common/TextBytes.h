#pragma once
#include <QString>
#include <QStringList>

// Strings and numbers: byte lengths in the ANSI code page, padding, counting, number and time texts.

// Length in bytes once converted to the ANSI code page (a double-byte character counts 2).
int GetByteLen(const QString& pTxt);

// Occurrences of pFind in pTxt; each search resumes one character after the previous find.
int CountStr(const QString& pTxt, const QString& pFind);

// pTxt cut or padded with half-width spaces to exactly pByteLen bytes (or one short when a
// double-byte character straddles the limit, then padded by one space).
QString PadStrByByte(const QString& pTxt, int pByteLen, bool pBolAlignRight);

// Decimal text of pNum right-aligned in pLen characters (only the last pLen kept).
QString FormatNumRight(qint64 pNum, int pLen);

// Not empty and every character is "0".."9".
bool IsAllDigits(const QString& pTxt);

// "1時間 2分 5秒" style total time text.
QString GetTimeStrFromSec(qint64 pSec);

// Copy of pArray with elements 1..N sorted ordinally; element 0 untouched.
void SortStrArray(const QStringList& pArray, bool pBolAscending, QStringList& oSorted);
