#pragma once
#include <QString>

namespace platform {

// The profile (INI) file functions. Files are in the ANSI code page (CP932). Section and key names are
// matched without regard to letter case, surrounding blanks ignored; the first matching section, and the
// first matching key in it, wins. Lines before the first section and lines without "=" hold no key.

// The value of pKey in pSection, or pDefault when the file, the section or the key is missing (a key
// present with an empty value gives ""). A value enclosed in a pair of " or ' loses them. The result is
// cut to at most pSize - 1 bytes, never inside a double-byte character, as the caller's buffer would be.
QString GetPrivateProfileString(const QString& pSection, const QString& pKey, const QString& pDefault, int pSize,
                                const QString& pFileName);

// Sets pKey in pSection to pValue. Creates the file and the section when missing (the section is added
// at the end). An existing key's line is replaced in place, keeping its key spelling; a new key goes after
// the section's last entry. All other lines stay byte for byte. The file is replaced as a whole, so a
// failed write leaves the old file. False when it could not be written, or when a name or the value holds
// a line break (the format cannot carry one, and it would forge other entries); the cause of a failed
// write in *oReason when given.
bool WritePrivateProfileString(const QString& pSection, const QString& pKey, const QString& pValue,
                               const QString& pFileName, QString* oReason = nullptr);

} // namespace platform
