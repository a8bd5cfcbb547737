#pragma once
#include "question/TxtGrid.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

// Blanks of one line, left to right: answer text and column (1-based) of its "[". Both outputs start
// over with only element 0. A "[" without a later "]" or an empty pair shows the line with a message
// and ends the program (a last defence: the file check refuses such lines before they are loaded).
void GetBqInfoFromLine(const QString& pTxt, QStringList& oBqAns, QVector<int>& oBqPosCSta);

// Blank table of lines 1..N: blanks numbered across lines in file order, and per line the first
// and last blank number (0 when the line has none).
void GetBqInfoFromTxt(const QStringList& pLines, QStringList& oBqAns, QVector<int>& oBqLine,
                      QVector<int>& oBqPosCSta, QVector<int>& oLineBqSta, QVector<int>& oLineBqEnd);

// The message for a line whose brackets hold no blank: the line, and under it that its brackets are wrong.
QString MakeMalformedBlankMsg(const QString& pTxt);

// Masks every blank, brackets included, in the lines and in the character grid, keeping each
// character's width class.
void HideBqInTxt(QStringList& pLines, const QStringList& pBqAns, const QVector<int>& pBqLine,
                 const QVector<int>& pBqPosCSta, TxtGrid<QChar>& pChar);

// Copy of pTxt with columns pPosSta..pPosEnd (1-based, inclusive) replaced by a space of the same
// width: half-width for a single-byte character, U+3000 for a double-byte one.
QString ReplaceWithSpace(const QString& pTxt, int pPosSta, int pPosEnd);
