// Speed of the quiz page, each figure a ratio measured in the same run:
//  - a full redraw (VScroll_Change and showing the picture) of a page of 60 lines × 100 characters with
//    300 blanks and line numbers, against the floor of drawing the same characters as one positioned
//    glyph run per line into an image of the same size;
//  - revealing one blank (DispBqOne and showing its rectangle), against that full redraw;
//  - one wheel notch (scroll and redraw), against that full redraw.
// The program's trace log is written as in a real run.
#include "common/AppContext.h"
#include "common/SettingInfo.h"
#include "question/Document.h"
#include "question/TxtCheck.h"
#include "quiz/frmText.h"
#include "quiz/gui/PageDraw.h"
#include "quiz/gui/PicText.h"
#include "support/TempInstall.h"
#include "support/TestEnv.h"
#include "support/modLog.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 100;   // the file
constexpr int kPageLines = 60; // the page

// Five blanks a line, 100 single-byte characters: "abcdefg [abcdefgh]xy" five times.
QStringList MakeLines()
{
    QStringList lines{QString()};
    for (int i = 1; i <= kLines; ++i) {
        QString l;
        for (int b = 0; b < 5; ++b)
            l += QStringLiteral("abcdefg [abcdefgh]xy");
        lines << l;
    }
    return lines;
}

struct Fixture {
    testsupport::TempInstall inst;
    frmText* f = nullptr;
    QStringList source;       // unmasked lines
    std::vector<QGlyphRun> runs; // the floor's glyph runs, one per page line
    QRawFont raw;
    QImage floorImage;

    Fixture()
    {
        inst.activate();
        WriteTraceLogStart();
        gUserName = QStringLiteral("bench");
        gBolTxtChecked = true; // no chooser on activation
        SetFileChooserHook([] {});
        f = frmText::Instance();
        f->show();
        QApplication::processEvents();

        source = MakeLines();
        gDocument.gTxtLines = source;
        gDocument.gTxtFilePath = inst.path("txt/bench.txt");
        gSetting = gSettingDef;
        gSetting.FontSize = 9.75f;
        gSetting.LineSpace = 4;
        gSetting.bolDispLineNum = true;
        f->picText->SetFontSize(gSetting.FontSize);
        bool std = false;
        MeasureFont(*f->picText, gSetting.CharWidthHalf, gSetting.CharWidthFull, gSetting.CharHeight, std);
        gSetting.LinesPerPage = kPageLines;
        f->LoadTxt();
        // A picture tall enough for the whole page.
        const int pitch = gSetting.LineSpace + gSetting.CharHeight;
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int w = gDocument.gTxtCharX[1][100] + 4 * gSetting.CharWidthHalf;
        f->resize(w + 20, kPageLines * pitch + 40);
        f->picText->setGeometry(0, 21, w, kPageLines * pitch + 10);
        f->VScroll->setMaximum(kLines);
        f->VScroll->show();
        gSetting.LinesPerPage = kPageLines;
        QApplication::processEvents();
        if (gDocument.NumBq() != 5 * kLines)
            std::abort();

        // The floor: the same characters, one glyph run per line with the page's x positions.
        raw = QRawFont::fromFont(f->picText->PageFont());
        floorImage = QImage(f->picText->size(), QImage::Format_RGB32);
        for (int i = 1; i <= kPageLines; ++i) {
            const QString& line = source.at(i);
            QVector<quint32> glyphs = raw.glyphIndexesForString(line);
            QVector<QPointF> pos;
            for (int c = 1; c <= line.size(); ++c)
                pos << QPointF(gDocument.gTxtCharX[i][c], (i - 1) * pitch + 5 + f->picText->Ascent());
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(pos);
            runs.push_back(run);
        }
    }
};

Fixture& fixture()
{
    static Fixture* fx = new Fixture; // lives until the process ends, like the program's window
    return *fx;
}

// Shows what was drawn: the picture's pending paint.
void Show(frmText* f) { QCoreApplication::sendPostedEvents(f, QEvent::UpdateRequest); }

void FloorOnce()
{
    Fixture& fx = fixture();
    QPainter p(&fx.floorImage);
    p.fillRect(fx.floorImage.rect(), Qt::white);
    p.setPen(Qt::black);
    for (const QGlyphRun& r : fx.runs)
        p.drawGlyphRun(QPointF(0, 0), r);
}

void FullRedrawOnce()
{
    Fixture& fx = fixture();
    fx.f->VScroll_Change();
    Show(fx.f);
}

double SecondsPer(const std::function<void()>& pOp, int pRounds)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < pRounds; ++i)
        pOp();
    return std::chrono::duration<double>(Clock::now() - t0).count() / pRounds;
}

void Report(benchmark::State& state, Clock::duration pOp, const std::function<void()>& pBase, const char* pName)
{
    const double op = std::chrono::duration<double>(pOp).count() / static_cast<double>(state.iterations());
    const double base = SecondsPer(pBase, 300);
    state.counters[std::string(pName) + "_us"] = base * 1e6;
    state.counters["op_us"] = op * 1e6;
    state.counters["ratio"] = op / base;
}

void BM_Floor_GlyphRunPerLine(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        FloorOnce();
}
BENCHMARK(BM_Floor_GlyphRunPerLine);

void BM_FullRedraw(benchmark::State& state)
{
    Fixture& fx = fixture();
    fx.f->VScroll->setValue(1);
    const auto t0 = Clock::now();
    for (auto _ : state)
        FullRedrawOnce();
    Report(state, Clock::now() - t0, FloorOnce, "floor");
}
BENCHMARK(BM_FullRedraw);

void BM_RevealOneBlank(benchmark::State& state)
{
    Fixture& fx = fixture();
    fx.f->VScroll->setValue(1);
    FullRedrawOnce();
    const Document& d = gDocument;
    const int k = 153; // in the middle of the page
    const int pitch = gSetting.LineSpace + gSetting.CharHeight;
    bool opened = false;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        opened = !opened;
        const QRect r = DispBqOne(*fx.f->picText, d, d.gBqLine[k], d.gBqLine[k], pitch, gSetting.CharHeight,
                                  d.gBqPosCSta[k], d.gBqPosXSta[k], d.gBqPosXEnd[k], d.gBqAns[k], opened);
        fx.f->picText->Refresh(r);
        Show(fx.f);
    }
    Report(state, Clock::now() - t0, FullRedrawOnce, "full_redraw");
}
BENCHMARK(BM_RevealOneBlank);

void BM_WheelNotch(benchmark::State& state)
{
    Fixture& fx = fixture();
    fx.f->VScroll->setValue(1);
    FullRedrawOnce();
    int angle = -120;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        QWheelEvent ev(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(fx.f->picText, &ev);
        Show(fx.f);
        angle = -angle; // down five lines, then up again: every page shows 60 lines
    }
    if (fx.f->VScroll->value() != 1 && fx.f->VScroll->value() != 6)
        state.SkipWithError("the wheel did not scroll");
    fx.f->VScroll->setValue(1);
    Report(state, Clock::now() - t0, FullRedrawOnce, "full_redraw");
}
BENCHMARK(BM_WheelNotch);

} // namespace

int main(int argc, char** argv)
{
    testsupport::PrepareTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0); // the window and its database stay as they are, as at the program's end
}
