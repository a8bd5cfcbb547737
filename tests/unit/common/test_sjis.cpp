#include "common/Sjis.h"
#include "common/modFunction.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase {
    const char* name;
    const char16_t* text;
    int bytes;
};
// Failure reports name the case, not its bytes.
void PrintTo(const WidthCase& pCase, std::ostream* pOut) { *pOut << pCase.name; }

class ByteWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ByteWidth, MatchesCp932)
{
    const QString s = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(GetByteLen(s), GetParam().bytes) << s.toStdString();
    EXPECT_EQ(ToSjis(s).size(), GetParam().bytes) << s.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Chars, ByteWidth,
    ::testing::Values(WidthCase{"Empty", u"", 0}, WidthCase{"Ascii", u"abc", 3}, WidthCase{"HalfWidthKana", u"ｱｲｳ", 3},
                      WidthCase{"Hiragana", u"あ", 2}, WidthCase{"CircledDigit", u"①", 2},
                      WidthCase{"FullWidthTilde", u"～", 2}, WidthCase{"WaveDash", u"〜", 2},
                      WidthCase{"EuroHasNoCode", u"€", 1}, WidthCase{"Kanji", u"漢字", 4},
                      WidthCase{"BracketsAroundKana", u"A[あ]B", 6}, WidthCase{"EmojiHasNoCode", u"\U0001F600", 1},
                      WidthCase{"Yen", u"¥", 1}, WidthCase{"MinusSign", u"−", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sjis, KnownCodes)
{
    EXPECT_EQ(ToSjis(QStringLiteral("あ")), QByteArray("\x82\xa0"));
    EXPECT_EQ(ToSjis(QStringLiteral("ｱ")), QByteArray("\xb1"));
    EXPECT_EQ(ToSjis(QString::fromUtf16(u"〜")), QByteArray("\x81\x60"));
    EXPECT_EQ(ToSjis(QString::fromUtf16(u"～")), QByteArray("\x81\x60"));
    EXPECT_EQ(ToSjis(QString::fromUtf16(u"€x")), QByteArray("?x"));
    EXPECT_EQ(FromSjis(QByteArray("\x81\x60")), QString::fromUtf16(u"～"));
    EXPECT_EQ(FromSjis(QByteArray("\x82\xa0\x82\xa2")), QStringLiteral("あい"));
}

TEST(Sjis, UndefinedCodesDecodeWithoutInventingCharacters)
{
    // 85 5B is a lead/trail pair with no character: one "・", never "?" followed by a bracket.
    EXPECT_EQ(FromSjis(QByteArray("a\x85\x5b]")), QString::fromUtf16(u"a\u30FB]"));
    EXPECT_EQ(GetByteLen(FromSjis(QByteArray("\x85\x5b"))), 2);
    // A lead byte at the end, or one followed by a byte that cannot trail: one "?" for it.
    EXPECT_EQ(FromSjis(QByteArray("a\x82")), QStringLiteral("a?"));
    EXPECT_EQ(FromSjis(QByteArray("\x82\x0d")), QStringLiteral("?\r"));
}

TEST(Sjis, RoundTripOfJapaneseText)
{
    const QString s = QStringLiteral("鎌倉時代のまとめ：1185年，[源頼朝]ｶﾀｶﾅ①");
    EXPECT_EQ(FromSjis(ToSjis(s)), s);
}

TEST(Sjis, WidthClass)
{
    EXPECT_FALSE(IsDoubleByte(QLatin1Char('A')));
    EXPECT_FALSE(IsDoubleByte(QChar(0xFF71))); // half-width katakana
    EXPECT_TRUE(IsDoubleByte(QChar(0x3042)));
    EXPECT_TRUE(IsDoubleByte(QChar(0x3000)));
    EXPECT_FALSE(IsDoubleByte(QChar(0x20AC))); // no code: "?"
}

} // namespace
