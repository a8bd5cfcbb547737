#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// The one place that converts between text and the ANSI code page (Microsoft CP932, "Shift_JIS").
// A character CP932 lacks becomes "?" (one byte); best-fit mappings follow the platform's converter.
QByteArray ToSjis(const QString& pTxt);
QString FromSjis(const QByteArray& pBytes);

// True for a byte that starts a CP932 double-byte code (81–9F, E0–FC), and for one that can follow it.
bool IsSjisLeadByte(quint8 b);
bool IsSjisTrailByte(quint8 b);

// True when the character's CP932 code has two bytes.
bool IsDoubleByte(QChar c);

// CP932 byte length of one UTF-16 unit (1 or 2). A surrogate counts 1: its pair becomes one "?".
int SjisByteLenOf(QChar c);

// The same table for loops over many characters: element u is the byte length (1 or 2) of unit u.
const quint8* SjisByteLenTable();

// The characters of pTxt that have no CP932 code (each once, in order of first appearance); they would
// be written as "?".
QString CharsWithoutSjisCode(const QString& pTxt);
