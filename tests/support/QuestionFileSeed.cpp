#include "support/QuestionFileSeed.h"

#include "common/Sjis.h"
#include "common/modFunction.h"
#include "support/TempInstall.h"

#include <random>

namespace testsupport {

bool WriteQuestionFiles(const QString& pFolder, int pCount, int pLines, QStringList* oPaths)
{
    const QString parts[] = {QStringLiteral("鎌倉幕府を開いたのは"), QStringLiteral("[源頼朝]"), QStringLiteral("である。"),
                             QStringLiteral("承久の乱の後に"), QStringLiteral("[六波羅探題]"), QStringLiteral("が置かれ"),
                             QStringLiteral(" 1192 [年] "), QStringLiteral("執権政治")};
    std::mt19937 rng(7);
    for (int f = 0; f < pCount; ++f) {
        QByteArray bytes;
        for (int l = 0; l < pLines; ++l) {
            QString line;
            const int target = 40 + static_cast<int>(rng() % 50);
            while (GetByteLen(line) < target) {
                const QString& part = parts[rng() % 8];
                if (GetByteLen(line) + GetByteLen(part) <= 100)
                    line += part;
            }
            bytes += ToSjis(line) + "\r\n";
        }
        const QString path = pFolder + QStringLiteral("/問題%1.txt").arg(f, 4, 10, QLatin1Char('0'));
        if (!WriteBytes(path, bytes))
            return false;
        if (oPaths)
            *oPaths << path;
    }
    return true;
}

} // namespace testsupport
