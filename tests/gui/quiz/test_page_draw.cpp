// Pixels of the quiz page after drawing.
#include "QuizFixture.h"

#include "quiz/PageInput.h"
#include "quiz/gui/PageDraw.h"

#include <QImage>

using namespace quiztest;

namespace {

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kDarkBlue = 0x000080;

QRgb px(const QImage& pImg, int pX, int pY) { return pImg.pixel(pX, pY) & 0xFFFFFF; }

// Pixels of a colour in a rectangle (inclusive corners).
int Count(const QImage& pImg, int pX1, int pY1, int pX2, int pY2, QRgb pColor)
{
    int n = 0;
    for (int y = pY1; y <= pY2; ++y)
        for (int x = pX1; x <= pX2; ++x)
            n += px(pImg, x, y) == pColor;
    return n;
}

// The four sides of a frame are all pColor.
bool FrameIs(const QImage& pImg, int pX1, int pY1, int pX2, int pY2, QRgb pColor)
{
    const int w = pX2 - pX1 + 1, h = pY2 - pY1 + 1;
    return Count(pImg, pX1, pY1, pX2, pY1, pColor) == w && Count(pImg, pX1, pY2, pX2, pY2, pColor) == w &&
           Count(pImg, pX1, pY1, pX1, pY2, pColor) == h && Count(pImg, pX2, pY1, pX2, pY2, pColor) == h;
}

class PageDraw : public Quiz {
protected:
    // Frame of blank k on the current page (the drawing's rule for a character height other than 13).
    QRect Frame(int k)
    {
        const Document& d = gDocument;
        const int t = RowTop(d.gBqLine[k] - Top() + 1);
        return QRect(QPoint(d.gBqPosXSta[k] + 2, t - 1), QPoint(d.gBqPosXEnd[k] - 5, t + gSetting.CharHeight));
    }
    const QImage& Img() { return f->picText->Image(); }
};

TEST_F(PageDraw, BlankHiddenRevealedAndHiddenAgain)
{
    WriteTxt("a.txt", {QStringLiteral("首都は[東京]です"), QStringLiteral("A [don't] B")});
    Start("a.txt");
    ASSERT_EQ(gSetting.CharHeight, 14);
    for (int k = 1; k <= 2; ++k) {
        const QRect r = Frame(k);
        SCOPED_TRACE(k);
        EXPECT_TRUE(FrameIs(Img(), r.left(), r.top(), r.right(), r.bottom(), kBlack));
        EXPECT_EQ(Count(Img(), r.left() + 1, r.top() + 1, r.right() - 1, r.bottom() - 1, kWhite),
                  (r.width() - 2) * (r.height() - 2)); // empty
        EXPECT_EQ(px(Img(), r.left() - 1, r.top()), kWhite);
        EXPECT_EQ(px(Img(), r.left(), r.top() - 1), kWhite);

        ClickBq(k);
        EXPECT_TRUE(FrameIs(Img(), r.left(), r.top(), r.right(), r.bottom(), kGray));
        EXPECT_GT(Count(Img(), r.left() + 1, r.top() + 1, r.right() - 1, r.bottom() - 1, kBlack), 20);

        ClickBq(k);
        EXPECT_TRUE(FrameIs(Img(), r.left(), r.top(), r.right(), r.bottom(), kBlack));
        EXPECT_EQ(Count(Img(), r.left() + 1, r.top() + 1, r.right() - 1, r.bottom() - 1, kWhite),
                  (r.width() - 2) * (r.height() - 2)); // no dark pixel left
    }
    // The text is aliased: only palette colours on the page.
    const QImage& img = Img();
    int others = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = px(img, x, y);
            others += c != kBlack && c != kWhite && c != kGray && c != kDarkBlue;
        }
    EXPECT_EQ(others, 0);
}

TEST_F(PageDraw, FrameTopByCharacterHeight)
{
    WriteTxt("a.txt", {QStringLiteral("xx[abc]yy")});
    Start("a.txt");
    const Document& d = gDocument;
    struct Case {
        int height;
        int above; // frame top above the text top
    };
    for (const Case c : {Case{13, 2}, Case{14, 1}, Case{15, 1}}) {
        SCOPED_TRACE(c.height);
        f->picText->Clear();
        const int row = 2, pitch = 18;
        const int t = (row - 1) * pitch + 5;
        DispBqOne(*f->picText, d, 1, row, pitch, c.height, d.gBqPosCSta[1], d.gBqPosXSta[1], d.gBqPosXEnd[1],
                  d.gBqAns[1], false);
        const int x1 = d.gBqPosXSta[1] + 2, x2 = d.gBqPosXEnd[1] - 5;
        EXPECT_TRUE(FrameIs(Img(), x1, t - c.above, x2, t + c.height, kBlack));
        EXPECT_EQ(Count(Img(), x1, t - c.above - 1, x2, t - c.above - 1, kWhite), x2 - x1 + 1);
        EXPECT_EQ(Count(Img(), x1, t + c.height + 1, x2, t + c.height + 1, kWhite), x2 - x1 + 1);
    }
}

TEST_F(PageDraw, LineNumberCellsAndSeparator)
{
    WriteTxt("a.txt", MakeLines(50, 1));
    Start("a.txt");
    const int w = GetLineNumWidth(gSetting);
    ASSERT_EQ(w, 36); // 7 × 4.5 + 4 = 35.5, half to even
    const int lpp = gSetting.LinesPerPage;
    ASSERT_LT(lpp, 50);

    // Row 2 clicked in the number column: white number on dark blue; the others gray on white.
    Click(10, RowTop(2) + 3);
    EXPECT_EQ(gDocument.gCurLine, 2);
    const int p = Pitch();
    EXPECT_EQ(Count(Img(), 2, p + 5, w - 1, 2 * p + 5, kDarkBlue) + Count(Img(), 2, p + 5, w - 1, 2 * p + 5, kWhite),
              (w - 2) * (p + 1));
    EXPECT_GT(Count(Img(), 2, p + 5, w - 1, 2 * p + 5, kWhite), 10);    // the digit
    EXPECT_EQ(Count(Img(), 2, 5, w - 1, p + 4, kDarkBlue), 0);            // row 1
    EXPECT_GT(Count(Img(), 2, 5, w - 1, p + 4, kGray), 5);                // its gray digit
    EXPECT_EQ(px(Img(), w - 1, p + 6), kDarkBlue);
    EXPECT_EQ(px(Img(), 1, p + 6), kWhite);
    EXPECT_EQ(px(Img(), w - 1 + 1, p + 6), kGray); // separator

    // Elsewhere: the highlight goes.
    Click(200, RowTop(3) + 3);
    EXPECT_EQ(gDocument.gCurLine, 0);
    EXPECT_EQ(Count(Img(), 2, 5, w - 1, Img().height() - 1, kDarkBlue), 0);

    // Near the end only the lines up to 50 are drawn; the separator ends under the last row.
    f->VScroll->setValue(45);
    const int rows = 6;
    EXPECT_EQ(Count(Img(), w, 5, w, rows * p + 5, kGray), rows * p + 1);
    EXPECT_EQ(Count(Img(), 0, rows * p + 6, Img().width() - 1, Img().height() - 1, kWhite),
              Img().width() * (Img().height() - rows * p - 6));
}

TEST_F(PageDraw, NoNumberColumnWhenSwitchedOff)
{
    WriteTxt("a.txt", {QStringLiteral("abc")});
    testsupport::WriteBytes(inst.path("bin/sokutoku.ini"), "[setting]\r\nbolDispLineNum=False\r\n");
    Start("a.txt");
    ASSERT_FALSE(gSetting.bolDispLineNum);
    EXPECT_EQ(gDocument.gTxtCharX[1][1], 5);
    EXPECT_EQ(Count(Img(), 0, 0, 4, Img().height() - 1, kWhite), 5 * Img().height());
    EXPECT_EQ(Count(Img(), 36, 0, 36, Img().height() - 1, kGray), 0);
}

TEST_F(PageDraw, ShortFileFullLineAndRowsBelowWhite)
{
    const QString full(100, QLatin1Char('W'));
    WriteTxt("a.txt", {QStringLiteral("one"), full});
    Start("a.txt");
    const Document& d = gDocument;
    const int xLast = d.gTxtCharX[2][100];
    // The 100th character has its pixels in its cell.
    EXPECT_GT(Count(Img(), xLast, RowTop(2), xLast + gSetting.CharWidthHalf - 1, RowTop(2) + gSetting.CharHeight - 1,
                    kBlack),
              3);
    // Below the second row everything is white.
    const int y = 2 * Pitch() + 6;
    EXPECT_EQ(Count(Img(), 0, y, Img().width() - 1, Img().height() - 1, kWhite),
              Img().width() * (Img().height() - y));
}

TEST_F(PageDraw, FailedBlankDrawingIsReportedAndThePageGoesOn)
{
    WriteTxt("a.txt", {QStringLiteral("[a] [b]"), QStringLiteral("[c]")});
    Start("a.txt");
    // A model no check produces: line 1 claims a blank the table does not hold.
    gDocument.gLineBqSta[1] = 9;
    gDocument.gLineBqEnd[1] = 9;
    f->VScroll_Change();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("DispBq:インデックスが有効範囲にありません。")});
    // No blank after it was drawn; the text and the line numbers were.
    EXPECT_EQ(px(Img(), gDocument.gBqPosXSta[1] + 2, RowTop(1) - 1), kWhite);
    EXPECT_EQ(px(Img(), gDocument.gBqPosXSta[3] + 2, RowTop(2) - 1), kWhite);
    EXPECT_GT(Count(Img(), 2, RowTop(2), 35, RowTop(3) - 1, kGray), 5);
}

// A redraw prints no hidden answer (white on a page just cleared): the page must be the very image of one
// that prints them, whatever the glyphs around and inside the blanks, at every font size, hidden and revealed.
TEST_F(PageDraw, RedrawWithoutHiddenAnswersIsTheSameImage)
{
    const QStringList lines{QStringLiteral("Wj[gjpqy_]W|[「東京」]@（括弧）[ｶﾀｶﾅ]ｱ"),
                            QStringLiteral("j[WMW]g[漢字〜かな]_[…―]y"), QStringLiteral("[ÿ]|[＿￣]|[|]q[Ｗ]Ｗ")};
    WriteTxt("a.txt", lines + lines + lines);
    for (const char* size : {"9.75", "11.25", "12.75"}) {
        SCOPED_TRACE(size);
        testsupport::WriteBytes(inst.path("bin/sokutoku.ini"),
                                QByteArray("[setting]\r\nFontSize=") + size + "\r\nLineSpace=4\r\n");
        delete f;
        f = nullptr;
        gDocument = Document{};
        gBolTxtChecked = false;
        Start("a.txt");
        ASSERT_EQ(QString::number(gSetting.FontSize), QString::fromLatin1(size));
        const Document& d = gDocument;
        // Most answers are left out of the redraw; the overline reaches above its cell into the frame.
        EXPECT_TRUE(f->picText->InkInCells(d.gBqAns[1].constData(), static_cast<int>(d.gBqAns[1].size())));
        const QChar overline(0xFFE3);
        EXPECT_FALSE(f->picText->InkInCells(&overline, 1));
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) // every other blank revealed
                for (int k = 1; k <= d.NumBq(); k += 2)
                    ClickBq(k);
            f->VScroll_Change();
            const QImage drawn = Img().copy();
            DispTxt(*f->picText, d, gSetting, Top(), true);
            ASSERT_TRUE(DispBq(*f->picText, d, gSetting, Top(), false).isEmpty());
            DispLineNum(*f->picText, d.NumLine(), Top(), gSetting, d.gCurLine);
            f->picText->Refresh();
            ASSERT_EQ(drawn.size(), Img().size());
            int differ = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    differ += drawn.pixel(x, y) != Img().pixel(x, y);
            EXPECT_EQ(differ, 0) << "pass " << pass;
        }
    }
}

} // namespace
