#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// Question files written elsewhere (UTF-8 from a Linux editor, UTF-16, EUC-JP, ISO-2022-JP, or Shift_JIS
// with LF line ends) brought into the one form the program reads: Shift_JIS with CR LF. Lines are not
// changed otherwise; a character without an exact Shift_JIS code stops the conversion.

namespace question {

// Kinds of line end found in a file, as flags.
enum LineEndFlag { kEndCrLf = 1, kEndLf = 2, kEndCr = 4 };

struct CharWithoutCode {
    char32_t code = 0; // the character
    int line = 0;      // 1..
    int column = 0;    // in characters from the start of the line, 1..
    bool operator==(const CharWithoutCode&) const = default;
};

struct TxtConversion {
    enum Status {
        Fine,        // Shift_JIS or ASCII with CR LF line ends (or none): nothing to do
        Convertible, // bytes holds the file as Shift_JIS with CR LF
        NoCode,      // characters without an exact Shift_JIS code, every one in missing
        BadBytes,    // bytes that are not characters of the code found, first on badLine
        Misread,     // the converted file would be taken for another code (readAs)
        Unsupported, // a code that is not converted (UTF7, NONE, FF FF or FE FE at the start)
    };
    Status status = Fine;
    int sourceCode = 0; // the detector's class of the file (kCodeUtf8 …)
    int lineEnds = 0;   // LineEndFlag bits of the file
    QByteArray bytes;   // Convertible: the new content of the file
    QVector<CharWithoutCode> missing;
    int badLine = 0;
    int readAs = 0;
};

// Looks at a file's bytes and, where it can, gives them as Shift_JIS with CR LF.
TxtConversion ConvertTxtBytes(const QByteArray& pBytes);

// "LF", "CR", "CR LF", "CR LF・LF" … for LineEndFlag bits; "なし" for none.
QString LineEndsName(int pLineEnds);

} // namespace question
