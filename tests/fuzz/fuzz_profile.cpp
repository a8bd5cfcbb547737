// The profile functions and the settings file on a file of any bytes. The input is the file, a LF, and a
// value (UTF-8) for the editor key. Writing a value and reading it back gives the value as the file
// holds it; every other key keeps its value; a refused write leaves the file byte for byte. Reading the
// five settings, writing them (and the window position) and reading again gives the same settings without a message.
#include "FuzzSupport.h"

#include "common/Sjis.h"
#include "common/modFunction.h"
#include "platform/AppInfo.h"
#include "platform/Profile.h"
#include "settings/SettingsFile.h"

#include <utility>
#include <vector>

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

namespace {

const QString kMissing = QStringLiteral("<missing>");

// Keys the program uses, in its section and in others.
const std::vector<std::pair<QString, QString>>& probes()
{
    static const std::vector<std::pair<QString, QString>> p = {
        {"setting", "FontSize"}, {"setting", "LineSpace"}, {"setting", "FormLeft"},   {"setting", "TextEditor"},
        {"setting", "bolDispLineNum"}, {"other", "TextEditor"}, {"other", "FontSize"}, {"new", "TextEditor"},
    };
    return p;
}

std::vector<QString> readProbes(const QString& pFile)
{
    std::vector<QString> v;
    for (const auto& [section, key] : probes())
        v.push_back(GetPrivateProfileString(section, key, kMissing, 4096, pFile));
    return v;
}

bool holdsAsIs(const QString& pValue)
{
    // Blanks around a value and one pair of enclosing quotes are the format's, not the value's.
    const QByteArray b = ToSjis(pValue);
    if (b.isEmpty())
        return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(b.front()) || blank(b.back()))
        return false;
    if (b.size() >= 2 && (b.front() == '"' || b.front() == '\'') && b.back() == b.front())
        return false;
    return b.size() < 4096;
}

void checkWrite(const QString& pFile, const QByteArray& pOld, const QString& pSection, const QString& pValue)
{
    fuzz::PutFile(pFile, pOld);
    const std::vector<QString> before = readProbes(pFile);
    const bool written = WritePrivateProfileString(pSection, QStringLiteral("TextEditor"), pValue, pFile);
    const QByteArray now = fuzz::GetFile(pFile);
    const bool lineBreak = pValue.contains(QLatin1Char('\r')) || pValue.contains(QLatin1Char('\n'));
    FUZZ_CHECK(written == !lineBreak, fuzz::Show(pValue));
    if (!written) {
        FUZZ_CHECK(now == pOld, QStringLiteral("a refused write changed the file"));
        return;
    }
    const std::vector<QString> after = readProbes(pFile);
    for (size_t i = 0; i < probes().size(); ++i) {
        const auto& [section, key] = probes()[i];
        const QString what = section + QLatin1Char('/') + key + QStringLiteral(": ") + fuzz::Show(before[i]) +
                             QStringLiteral(" -> ") + fuzz::Show(after[i]) + QStringLiteral(" writing ") +
                             fuzz::Show(pValue) + QStringLiteral(" in ") + pSection;
        if (section == pSection && key == QLatin1String("TextEditor")) {
            if (holdsAsIs(pValue))
                FUZZ_CHECK(after[i] == fuzz::SjisForm(pValue), what);
        } else {
            FUZZ_CHECK(after[i] == before[i], what);
        }
    }
}

bool sameSettings(const SettingInfo& a, const SettingInfo& b)
{
    return a.FontSize == b.FontSize && a.LineSpace == b.LineSpace && a.FormLeft == b.FormLeft &&
           a.TextEditor == b.TextEditor && a.bolDispLineNum == b.bolDispLineNum;
}

QString showSettings(const SettingInfo& s)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(settings::SingleText(s.FontSize))
        .arg(s.LineSpace)
        .arg(s.FormLeft)
        .arg(fuzz::Show(s.TextEditor))
        .arg(s.bolDispLineNum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray old;
    QString value;
    fuzz::SplitAtLastLf(data, size, old, value);
    const QString file = fuzz::WorkDir() + QStringLiteral("/p.ini");
    checkWrite(file, old, QStringLiteral("setting"), value);
    checkWrite(file, old, QStringLiteral("new"), value);

    // The settings file as the program reads and writes it.
    static bool once = [] {
        platform::SetExeFolderForTest(fuzz::WorkDir(), QStringLiteral("sokutoku"));
        return true;
    }();
    (void)once;
    SettingInfo def, max;
    SetSettingDefault(def, max, 1920 * 15, 8535, 15);
    fuzz::PutFile(settings::IniFilePath(), old);
    SettingInfo first;
    ReadFileIniEx(def, max, first);
    fuzz::TakeMessages();
    // What the program writes: the settings, and the window's left edge when it closes.
    WriteFileIniEx(first);
    WriteFormLeft(first.FormLeft * 15.0, 15.0);
    SettingInfo again;
    ReadFileIniEx(def, max, again);
    const QStringList msgs = fuzz::TakeMessages();
    FUZZ_CHECK(msgs.isEmpty(), msgs.join(QStringLiteral(" | ")));
    FUZZ_CHECK(sameSettings(first, again), showSettings(first) + QStringLiteral(" read back as ") + showSettings(again));
    return 0;
}
