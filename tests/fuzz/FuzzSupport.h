#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the invariant check, a private folder for the files the code under
// test reads and writes, and a message box that records instead of showing.

namespace fuzz {

// Prints the broken invariant and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* pWhat, const char* pFile, int pLine, const QString& pDetail);

// A folder of this process (under $TMPDIR), made at first use.
QString WorkDir();

// pPath replaced by exactly pBytes; aborts when the file cannot be written (the fuzz setup is broken).
void PutFile(const QString& pPath, const QByteArray& pBytes);
QByteArray GetFile(const QString& pPath); // empty when missing

// Messages the core showed with the platform message box since the last call.
QStringList TakeMessages();

// Bytes of an input split at its last LF: the part before it, and the text after it (UTF-8, so a
// typed name or value can hold any character). Without a LF the whole input is the first part.
void SplitAtLastLf(const uint8_t* pData, size_t pSize, QByteArray& oHead, QString& oTail);

// The text as the ANSI code page holds it (what reading back after writing gives).
QString SjisForm(const QString& pText);

// Readable form of a text for a failure report: non-printable units as \uXXXX.
QString Show(const QString& pText);

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                         \
    do {                                                                                                 \
        if (!(cond))                                                                                     \
            ::fuzz::Fail(#cond, __FILE__, __LINE__, (detail));                                           \
    } while (0)
