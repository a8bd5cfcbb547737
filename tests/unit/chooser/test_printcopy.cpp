#include "chooser/PrintCopy.h"
#include "common/modFunction.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintCopy, BlanksBecomeUnderscoresOfTheSameWidth)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"首都は[東京]です。", u"首都は[＿＿]です。"},
        {u"2 + 3 = [5]", u"2 + 3 = [_]"},
        {u"[ab漢字]と[ｱ ]", u"[__＿＿]と[__]"},
        {u"no brackets", u"no brackets"},
        {u"［全角］", u"［全角］"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        const QString out = ConvBqToUnderline(in);
        EXPECT_EQ(out, QString::fromUtf16(c.out)) << in.toStdString();
        EXPECT_EQ(GetByteLen(out), GetByteLen(in));
    }
}

TEST(PrintCopy, LinesKeepBoundsAndEmptyFirstElement)
{
    QStringList out{"old"};
    ConvLinesToUnderline({"head", "a[b]", ""}, out);
    EXPECT_EQ(out, (QStringList{"", "a[_]", ""}));
    ConvLinesToUnderline({""}, out);
    EXPECT_EQ(out, QStringList{QString()});
}

} // namespace
