#pragma once
#include <QByteArray>
#include <QString>

// Character-code classes of the detector; the numbers are shown nowhere, the names are.
enum CharCodeKind {
    kCodeNone = 0,
    kCodeAscii = 1,
    kCodeSjis = 2,
    kCodeEuc = 3,
    kCodeJis = 4,
    kCodeUtf16Le = 5,
    kCodeUtf16Be = 6,
    kCodeUtf8 = 7,
    kCodeUtf8Bom = 8,
    kCodeUtf7 = 9,
};

// Classifies the file's bytes (the terminating zero byte the scanners expect is added internally).
int DetectCharCode(const QByteArray& pBytes);

// "NONE", "ASCII", "SJIS", … for DetectCharCode(pBytes).
QString GetCharCodeName(const QByteArray& pBytes);

// The name of a class the detector gave ("UTF8" for kCodeUtf8).
QString CharCodeNameOf(int pCode);

// Name of the code of a whole file; an empty string when the file cannot be opened or read, or is
// too large for a question file.
QString GetCharCodeOfFile(const QString& pPath);

// True for ASCII and SJIS files. Otherwise oErrMsg gets the refusal (or, for a file that cannot
// be read or is too large, that message) and the result is False; on acceptance oErrMsg is untouched.
bool ChkCharCode(const QString& pPath, QString& oErrMsg);

// The same test on bytes already read (the file checks read the file only once); pPath names the file
// in the message.
bool ChkCharCodeOfBytes(const QString& pPath, const QByteArray& pBytes, QString& oErrMsg);

// The message for a file that cannot be opened or read.
QString MakeUnreadableErrMsg(const QString& pPath);
