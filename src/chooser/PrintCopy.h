#pragma once
#include <QString>
#include <QStringList>

// The line with every character between "[" and the next "]" replaced by an underscore of the same
// width ("_" or "＿"); brackets and the text outside them are kept.
QString ConvBqToUnderline(const QString& pTxt);

// oLines gets the same bounds as pLines; elements 1..N converted, element 0 left empty.
void ConvLinesToUnderline(const QStringList& pLines, QStringList& oLines);
