#include "quiz/frmText.h"

#include "app/AppContext.h"
#include "chooser/frmFile.h"
#include "common/modFunction.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/End.h"
#include "platform/MsgBox.h"
#include "platform/Path.h"
#include "platform/Shell.h"
#include "platform/gui/Window.h"
#include "question/TxtCheck.h"
#include "quiz/ExternalTools.h"
#include "quiz/PageInput.h"
#include "quiz/StudyRun.h"
#include "quiz/gui/PageDraw.h"
#include "quiz/gui/PicText.h"
#include "quiz/gui/WheelFilter.h"
#include "settings/SettingsFile.h"
#include "settings/frmIni.h"
#include "store/modDB_SQLite.h"
#include "support/frmMsg.h"
#include "support/modLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Inner size of the window as designed, twips.
constexpr int kScaleWidth = 8295;
constexpr int kScaleHeight = 9930;
// The scroll bar's maximum before a file sets it (the original control's default).
constexpr int kVScrollMaxDefault = 32767;

std::function<void()>& chooserHook()
{
    static std::function<void()> hook;
    return hook;
}

void trace(const char* pHandler) { WriteTraceLog(QStringLiteral("■frmText.") + QLatin1String(pHandler)); }

int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QLabel* makeLabel(QWidget* pParent, const char* pName, const QString& pCaption, int pLeft, int pTop, int pWidth,
                  int pHeight, Qt::Alignment pAlign = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(pCaption, pParent);
    l->setObjectName(QLatin1String(pName));
    l->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    l->setAlignment(pAlign);
    platform::PlaceTwips(l, pLeft, pTop, pWidth, pHeight);
    return l;
}

QPushButton* makeButton(QWidget* pParent, const char* pName, const QString& pCaption, int pLeft, int pTop,
                        int pWidth, int pHeight)
{
    auto* b = new QPushButton(pCaption, pParent);
    b->setObjectName(QLatin1String(pName));
    b->setFont(platform::DefaultFormFont());
    b->setAutoDefault(false);
    platform::PlaceTwips(b, pLeft, pTop, pWidth, pHeight);
    return b;
}

} // namespace

void SetFileChooserHook(std::function<void()> pHook) { chooserHook() = std::move(pHook); }

frmText* frmText::Instance()
{
    static QPointer<frmText> instance;
    if (!instance)
        instance = new frmText;
    return instance;
}

void ShowQuizWindow()
{
    frmText* f = frmText::Instance();
    // Laid out before it is first shown, as its first activation will lay it out: a window manager
    // frames a window at the position it was given before mapping, while a move or resize during the
    // mapping places the inner window instead, and the stored left edge would creep by the frame's
    // border at every start.
    gSetting.FormLeft = GetFormLeftCenter(platform::FormGeometryPx(f).width() * platform::TwipsPerPixelX());
    if (FileExists(settings::IniFilePath())) {
        int stored = 0;
        const bool ok = settings::ParseLong(
            ReadIniValue(QStringLiteral("setting"), QStringLiteral("FormLeft"), QString::number(gSettingDef.FormLeft)),
            stored);
        gSetting.FormLeft =
            ok && stored >= gSettingDef.FormLeft && stored <= gSettingMax.FormLeft ? stored : gSettingDef.FormLeft;
    }
    if (!gBolTxtChecked)
        f->SetFormSize(0, 0);
    platform::ShowForm(f);
}

frmText::frmText(QWidget* pParent)
    : QWidget(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(QStringLiteral("ソクトク"));
    setFont(platform::DefaultFormFont());
    resize(platform::TwipsToPixelsX(kScaleWidth), platform::TwipsToPixelsY(kScaleHeight));

    cmdDispHowToUse = makeButton(this, "cmdDispHowToUse", QStringLiteral("ﾍﾙﾌﾟ(F1)"), 0, 0, 915, 315);
    cmdFile = makeButton(this, "cmdFile", QStringLiteral("ﾌｧｲﾙ(&F)"), 960, 0, 915, 315);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    lblMinN = makeLabel(this, "lblMinN", QStringLiteral("0"), 1980, 60, 255, 195, right);
    lblMin = makeLabel(this, "lblMin", QStringLiteral("分"), 2280, 60, 195, 195);
    lblSecN = makeLabel(this, "lblSecN", QStringLiteral("10"), 2460, 60, 255, 195, right);
    lblSec = makeLabel(this, "lblSec", QStringLiteral("秒"), 2760, 60, 195, 195);
    lblNum = makeLabel(this, "lblNum", QStringLiteral("0"), 3060, 60, 435, 195, right);
    Label1 = makeLabel(this, "Label1", QStringLiteral("個"), 3540, 60, 255, 195);
    chkSpeak = new QCheckBox(QStringLiteral("発音"), this);
    chkSpeak->setObjectName(QStringLiteral("chkSpeak"));
    chkSpeak->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    platform::PlaceTwips(chkSpeak, 3900, 60, 735, 195);
    cmdIni = makeButton(this, "cmdIni", QStringLiteral("設定(&O)"), 4740, 0, 825, 315);
    cmdEdit = makeButton(this, "cmdEdit", QStringLiteral("編集(&E)"), 5580, 0, 825, 315);
    cmdReRead = makeButton(this, "cmdReRead", QStringLiteral("再読(&R)"), 6420, 0, 840, 315);

    picText = new PicText(this);
    platform::PlaceTwips(picText, 0, 360, 7935, 9555);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setRange(1, kVScrollMaxDefault);
    VScroll->setSingleStep(1);
    VScroll->setValue(1);
    // While the box is dragged the page follows through VScroll_Scroll; the change comes on release.
    VScroll->setTracking(false);
    VScroll->installEventFilter(this);
    platform::PlaceTwips(VScroll, 7920, 360, 375, 9555);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(cmdDispHowToUse, &QPushButton::clicked, this, [this] { cmdDispHowToUse_Click(); });
    connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
    connect(cmdIni, &QPushButton::clicked, this, [this] { cmdIni_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdReRead, &QPushButton::clicked, this, [this] { cmdReRead_Click(); });
    connect(chkSpeak, &QCheckBox::clicked, this, [this] { chkSpeak_Click(); });
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { VScroll_Change(); });
    connect(VScroll, &QScrollBar::sliderMoved, this, [this] { VScroll_Scroll(); });
    connect(picText, &PicText::KeyDown, this, [this](int k, int s) { picText_KeyDown(k, s); });
    connect(picText, &PicText::MouseDown, this,
            [this](int b, int s, double x, double y) { picText_MouseDown(b, s, x, y); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    platform::SetActivateHandler(this, [this] { Form_Activate(); });

    Form_Load();
}

// --- Lifecycle ---------------------------------------------------------------------------------------

void frmText::Form_Load()
{
    trace("Form_Load");
    const int tpp = platform::TwipsPerPixelX();
    SetSettingDefault(gSettingDef, gSettingMax, platform::ScreenWidthTwips(),
                      double(platform::FormGeometryPx(this).width()) * tpp, tpp);
    SetLSpaceRange(frmIni::Instance(), gSettingDef, gSettingMax);
    cmdIni->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdReRead->setEnabled(false);
    chkSpeak->setEnabled(false);
    lblMinN->hide();
    lblMin->hide();
    lblSecN->hide();
    lblSec->hide();
    picText->unsetCursor();
    HookWheel(this, [this](int d, int f) { WheelWindowProc(d, f); });
}

void frmText::Form_Activate()
{
    trace("Form_Activate");
    if (FileExists(settings::IniFilePath())) {
        ReadFileIniEx(gSettingDef, gSettingMax, gSetting);
    } else {
        gSetting = gSettingDef;
        gSetting.FormLeft = GetFormLeftCenter(platform::FormGeometryPx(this).width() * platform::TwipsPerPixelX());
    }
    GetDependentItem();
    if (!gBolFontSizeStd) {
        picText->SetFontSize(9.6f);
        frmIni* dlg = frmIni::Instance();
        dlg->FrameFontSize->setEnabled(false);
        for (QRadioButton* o : dlg->optFontsize)
            o->setEnabled(false);
    }
    if (y() != 0)
        platform::SetFormPosPx(this, x(), 0);
    if (!gBolTxtChecked) {
        SetFormSize(0, 0);
        cmdFile_Click();
    }
}

void frmText::Form_Resize() {}

void frmText::Form_Unload()
{
    trace("Form_Unload");
    UnhookWheel();
    EndStudyRun();
    const int tpp = platform::TwipsPerPixelX();
    WriteFormLeft(double(x()) * tpp, tpp);
    SQLite3Close(gDbHandle);
    platform::EndProgram();
}

void frmText::closeEvent(QCloseEvent* pEvent)
{
    // Closing the window by its frame is the closing procedure; it ends the program.
    pEvent->accept();
    Form_Unload();
}

void frmText::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    Form_Resize();
}

bool frmText::eventFilter(QObject* pObj, QEvent* pEvent)
{
    if (pObj == VScroll && pEvent->type() == QEvent::FocusIn)
        VScroll_GotFocus();
    return QWidget::eventFilter(pObj, pEvent);
}

// --- Font and geometry -------------------------------------------------------------------------------

void MeasureFont(PicText& pPic, int& oCharWidthHalf, int& oCharWidthFull, int& oCharHeight, bool& oBolStd)
{
    const float size = pPic.FontSize();
    oBolStd = size == 9.75f || size == 11.25f || size == 12.75f;
    const QFontMetrics fm(pPic.PageFont());
    oCharWidthHalf = fm.horizontalAdvance(QLatin1Char('0'));
    // One more than the advance, so that placing glyphs at (maximum − 1) lands them exactly.
    oCharWidthFull = fm.horizontalAdvance(QChar(0x3042)) + 1;
    oCharHeight = fm.height();
}

void frmText::GetDependentItem()
{
    WriteTraceLog(QStringLiteral("frmText.GetDependentItem"));
    picText->SetFontSize(gSetting.FontSize);
    MeasureFont(*picText, gSetting.CharWidthHalf, gSetting.CharWidthFull, gSetting.CharHeight, gBolFontSizeStd);
    gSetting.PicHeight = picText->height();
    const int pitch = gSetting.LineSpace + gSetting.CharHeight;
    gSetting.LinesPerPage = pitch > 0 ? (gSetting.PicHeight - 10) / pitch : 0;
}

int GetFormLeftCenter(int pFormWidthTwips)
{
    const int tpp = platform::TwipsPerPixelX();
    return (platform::ScreenWidthTwips() - pFormWidthTwips) / 2 / tpp;
}

FormMetrics frmText::CurrentMetrics() const
{
    const int tx = platform::TwipsPerPixelX();
    const int ty = platform::TwipsPerPixelY();
    FormMetrics m;
    m.TwipsPerPixelX = tx;
    m.ScreenHeight = platform::ScreenHeightTwips();
    m.FormScaleWidth = width() * tx;
    m.FormScaleHeight = height() * ty;
    m.CmdIniHeight = cmdIni->height() * ty;
    const QRect outer = platform::FormGeometryPx(this);
    FormGeometry& g = m.Current;
    g.FormLeft = outer.x() * tx;
    g.FormTop = outer.y() * ty;
    g.FormWidth = outer.width() * tx;
    g.FormHeight = outer.height() * ty;
    const QRect p = picText->geometry();
    g.PicLeft = p.x() * tx;
    g.PicTop = p.y() * ty;
    g.PicWidth = p.width() * tx;
    g.PicHeight = p.height() * ty;
    const QRect v = VScroll->geometry();
    g.VScrollLeft = v.x() * tx;
    g.VScrollTop = v.y() * ty;
    g.VScrollWidth = v.width() * tx;
    g.VScrollHeight = v.height() * ty;
    g.VScrollVisible = !VScroll->isHidden();
    return m;
}

void frmText::ApplyFormGeometry(const FormGeometry& pGeometry)
{
    const double tx = platform::TwipsPerPixelX();
    const double ty = platform::TwipsPerPixelY();
    auto px = [tx](int v) { return roundEven(v / tx); };
    auto py = [ty](int v) { return roundEven(v / ty); };
    const FormGeometry& g = pGeometry;
    // Only what changes is set: the window manager may still be framing a window just shown.
    if (pos() != QPoint(px(g.FormLeft), py(g.FormTop)))
        platform::SetFormPosPx(this, px(g.FormLeft), py(g.FormTop));
    const QMargins frame = platform::FormFrame();
    const QSize inner(std::max(1, px(g.FormWidth) - frame.left() - frame.right()),
                      std::max(1, py(g.FormHeight) - frame.top() - frame.bottom()));
    if (inner != size() || minimumSize() != inner || maximumSize() != inner)
        setFixedSize(inner); // the learner cannot drag it wider
    picText->setGeometry(px(g.PicLeft), py(g.PicTop), px(g.PicWidth), py(g.PicHeight));
    VScroll->setGeometry(px(g.VScrollLeft), py(g.VScrollTop), px(g.VScrollWidth), py(g.VScrollHeight));
    VScroll->setVisible(g.VScrollVisible);
}

void frmText::SetFormSize(int pMaxX, int pNumLine)
{
    ApplyFormGeometry(ComputeFormSize(gSetting, gSettingDef, pMaxX, pNumLine, CurrentMetrics()));
}

bool frmText::LoadTxt()
{
    picText->setCursor(Qt::WaitCursor);
    picText->update();
    const LoadTxtResult r = LoadTxtModel(gDocument, gSetting, gSettingDef, CurrentMetrics());
    ApplyFormGeometry(r.Form);
    if (r.bolSetScrollMax)
        VScroll->setMaximum(r.NumLine);
    cmdIni->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdReRead->setEnabled(true);
    chkSpeak->setEnabled(true);
    setWindowTitle(r.Caption);
    picText->unsetCursor();
    return true;
}

int frmText::TopLine() const { return VScroll->sliderPosition(); }

// --- Page --------------------------------------------------------------------------------------------

void frmText::VScroll_Change()
{
    trace("VScroll_Change");
    const int top = TopLine();
    DispTxt(*picText, gDocument, gSetting, top, true);
    const QString err = DispBq(*picText, gDocument, gSetting, top);
    if (!err.isEmpty())
        platform::MsgBox(QStringLiteral("DispBq:") + err);
    if (gSetting.bolDispLineNum)
        DispLineNum(*picText, gDocument.NumLine(), top, gSetting, gDocument.gCurLine);
    VScroll->setPageStep(std::max(gSetting.LinesPerPage - 1, 1));
    if (isVisible())
        picText->setFocus();
    picText->Refresh();
}

void frmText::VScroll_Scroll() { VScroll_Change(); }

void frmText::VScroll_GotFocus()
{
    if (isVisible())
        picText->setFocus();
}

void frmText::DrawBq(int pBq)
{
    const Document& d = gDocument;
    if (pBq < 1 || pBq > d.NumBq())
        return;
    const int pitch = gSetting.LineSpace + gSetting.CharHeight;
    const QRect r = DispBqOne(*picText, d, d.gBqLine.at(pBq), d.gBqLine.at(pBq) - TopLine() + 1, pitch,
                              gSetting.CharHeight, d.gBqPosCSta.at(pBq), d.gBqPosXSta.at(pBq), d.gBqPosXEnd.at(pBq),
                              d.gBqAns.at(pBq), d.gBolBqOpened.at(pBq));
    picText->Refresh(r);
}

void frmText::ShowAnswerCount() { lblNum->setText(QString::number(gNumAnswer)); }

void frmText::RevealBq(int pBq)
{
    gDocument.gBolBqOpened[pBq] = !gDocument.gBolBqOpened.at(pBq);
    DrawBq(pBq);
    ++gNumAnswer;
    ShowAnswerCount();
    lblNum->repaint();
}

void frmText::GoNextPage()
{
    const int top = TopLine();
    if (VScroll->isHidden() || top + gSetting.LinesPerPage - 1 >= gDocument.NumLine()) {
        std::fill(gDocument.gBolBqOpened.begin() + 1, gDocument.gBolBqOpened.end(), false);
        if (top == 1)
            VScroll_Change();
        else
            VScroll->setValue(1);
        return;
    }
    VScroll->setValue(std::min(top + VScroll->pageStep(), VScroll->maximum()));
}

void frmText::picText_KeyDown(int pKeyCode, int /*pShift*/)
{
    const Document& d = gDocument;
    switch (pKeyCode) {
    case 13:
    case 27: {
        if (d.gTxtFilePath.isEmpty())
            return;
        const int m = d.NumBq();
        if (m == 0) {
            GoNextPage();
            return;
        }
        const int top = TopLine();
        int first = 0;
        int last = 0;
        GetPageBqRange(d, gSetting, top, first, last);
        const int k = GetFirstClosedBq(d, first, last);
        if (k > 0) {
            RevealBq(k);
            return;
        }
        if (m >= 20 && IsAllBqOpened(d) && top + gSetting.LinesPerPage - 1 >= d.NumLine()) {
            const int ans = DispFrmMsg(this,
                                       QString::number(m) + QStringLiteral("個の正解をすべて表示しました。\r\n") +
                                           QStringLiteral("学習を続けますか？"),
                                       4, QStringLiteral("tada.wav"));
            if (ans == 2)
                Form_Unload();
        }
        GoNextPage();
        return;
    }
    case 38:
    case 40: {
        if (VScroll->isHidden())
            return;
        const int v = VScroll->value() + (pKeyCode == 38 ? -VScroll->singleStep() : VScroll->singleStep());
        if (v >= VScroll->minimum() && v <= VScroll->maximum())
            VScroll->setValue(v);
        return;
    }
    case 112:
        cmdDispHowToUse_Click();
        return;
    default:
        return;
    }
}

void frmText::picText_MouseDown(int pButton, int /*pShift*/, double pX, double pY)
{
    Document& d = gDocument;
    if (pButton != 1 || d.gTxtFilePath.isEmpty())
        return;
    const int top = TopLine();
    const int k = GetBqAtPoint(d, gSetting, pX, pY, top);
    if (k > 0) {
        d.gBolBqOpened[k] = !d.gBolBqOpened.at(k);
        DrawBq(k);
        if (d.gBolBqOpened.at(k)) {
            ++gNumAnswer;
            ShowAnswerCount();
        }
    }
    if (chkSpeak->isChecked()) {
        const QString w = GetWordAtPoint(d, gSetting, pX, pY, top);
        if (!w.isEmpty())
            SpeakText(w);
    }
    if (gSetting.bolDispLineNum) {
        d.gCurLine = IsInLineNumColumn(gSetting, pX) ? GetClickedLine(gSetting, pY, top) : 0;
        DispLineNum(*picText, d.NumLine(), top, gSetting, d.gCurLine);
        picText->Refresh(QRect(0, 0, GetLineNumWidth(gSetting) + 1, picText->height()));
    }
}

void frmText::WheelWindowProc(int pDistance, int pKeyFlags)
{
    if (VScroll->isHidden())
        return;
    const int v = GetWheelScrollValue(VScroll->value(), VScroll->minimum(), VScroll->maximum(), pDistance, pKeyFlags);
    if (!VScroll->isHidden())
        VScroll->setValue(v);
}

// --- Clock -------------------------------------------------------------------------------------------

void frmText::Timer1_Timer()
{
    const ClockDisplay c = GetClockDisplay(GetElapsedSeconds(gTimeSta, platform::Now()));
    if (!c.bolChange)
        return;
    lblSecN->setText(QString::number(c.Sec));
    if (c.bolMinutes) {
        lblMinN->show();
        lblMinN->setText(QString::number(c.Min));
        lblMinN->repaint();
        lblMin->show();
    } else {
        lblSecN->show();
        lblSec->show();
        lblMinN->hide();
        lblMin->hide();
    }
}

// --- Commands ----------------------------------------------------------------------------------------

void frmText::cmdFile_Click()
{
    trace("cmdFile_Click");
    const int tpp = platform::TwipsPerPixelX();
    WriteFormLeft(double(x()) * tpp, tpp);
    if (!gDocument.gTxtFilePath.isEmpty()) {
        EndStudyRun();
        WriteYmdLog(MakeStudyRunEndLog(platform::Now()));
    }
    const QString txtFolder = platform::JoinPath(gParentFolder, QStringLiteral("txt"));
    if (!FolderExists(txtFolder)) {
        platform::MsgBox(QStringLiteral("次のフォルダが見つかりません。\r\n  ") + txtFolder +
                         QStringLiteral("\r\n\r\n上のフォルダを作成してください。"));
        return;
    }
    if (chooserHook())
        chooserHook()();
    else
        platform::ShowModal(frmFile::Instance());

    if (!gFrmFileHaveSelected) {
        picText->setFocus();
        return;
    }
    BeginStudyRun(gDocument.gTxtFilePath);
    lblNum->setText(QStringLiteral("0"));
    LoadTxt();
    if (!isVisible())
        platform::ShowForm(this);
    GetDependentItem();
    if (gDocument.NumLine() >= 1) {
        if (VScroll->value() == 1)
            VScroll_Change();
        else
            VScroll->setValue(1);
    }
    gTimeSta = platform::Now();
    lblMinN->setText(QString());
    lblSecN->setText(QString());
    lblMin->hide();
    lblSec->hide();
    Timer1->start();
    picText->setFocus();
}

void frmText::cmdReRead_Click()
{
    trace("cmdReRead_Click");
    Document& d = gDocument;
    const QVector<bool> opened = d.gBolBqOpened;
    const int top = TopLine();
    const int curLine = d.gCurLine;

    // Checked into a separate list: a refused file leaves the document on screen in force.
    QString msg;
    int errLine = 0;
    CheckTxtFileKeep(d.gTxtFilePath, 100, 100, d.gTxtLines, msg, errLine);
    if (!msg.isEmpty()) {
        if (DispFrmMsg(this, msg + QStringLiteral("\r\n\r\nこのファイルを編集しますか？"), 1,
                       QStringLiteral("notify.wav")) == 1)
            OpenTextEditor(gSetting.TextEditor, d.gTxtFilePath, errLine);
        return;
    }
    LoadTxt();
    const int n = std::min(static_cast<int>(opened.size()), static_cast<int>(d.gBolBqOpened.size()));
    for (int k = 1; k < n; ++k)
        d.gBolBqOpened[k] = opened.at(k);
    d.gCurLine = curLine;
    {
        // Drawn once below.
        const QSignalBlocker block(VScroll);
        VScroll->setValue(std::min(top, d.NumLine()));
    }
    if (d.NumLine() >= 1)
        VScroll_Change();
}

void frmText::cmdEdit_Click()
{
    trace("cmdEdit_Click");
    const int line = gDocument.gCurLine != 0 ? gDocument.gCurLine : TopLine();
    cmdReRead->setFocus();
    OpenTextEditor(gSetting.TextEditor, gDocument.gTxtFilePath, line);
}

void frmText::cmdIni_Click()
{
    trace("cmdIni_Click");
    frmIni* dlg = frmIni::Instance();
    SetSubFormPos(dlg, this);
    SetIniDialog(dlg, gSetting);
    dlg->gLineSpaceMin = gSettingDef.LineSpace;
    dlg->gLineSpaceMax = gSettingMax.LineSpace;
    platform::ShowModal(dlg);
    if (!dlg->gBolChangeSetting) {
        picText->setFocus();
        return;
    }
    GetIniDialog(dlg, gSetting);
    WriteFileIniEx(gSetting);
    GetDependentItem();
    if (gDocument.NumLine() >= gSetting.LinesPerPage)
        VScroll->setMaximum(gDocument.NumLine());
    if (!gDocument.gTxtFilePath.isEmpty()) {
        const LoadTxtResult r = RelayoutDocument(gDocument, gSetting, gSettingDef, CurrentMetrics());
        ApplyFormGeometry(r.Form);
        VScroll_Change();
    }
}

void frmText::cmdDispHowToUse_Click()
{
    trace("cmdDispHowToUse_Click");
    const QString page =
        platform::JoinPath(platform::JoinPath(GetParentFolder(platform::ExeFolder()), QStringLiteral("htm")),
                           QStringLiteral("index.htm"));
    if (FileExists(page))
        platform::ShellOpen(page);
    else
        platform::MsgBox(page + QStringLiteral("が見つかりません。"));
}

void frmText::chkSpeak_Click() { picText->setFocus(); }

// --- Settings dialog exchange ------------------------------------------------------------------------

void SetLSpaceRange(frmIni* pDlg, const SettingInfo& pDef, const SettingInfo& pMax)
{
    pDlg->lblLSpaceRange->setText(QLatin1Char('(') + QString::number(pDef.LineSpace) + QLatin1Char('-') +
                                  QString::number(pMax.LineSpace) + QLatin1Char(')'));
}

void SetIniDialog(frmIni* pDlg, const SettingInfo& pSetting)
{
    if (pSetting.FontSize == 9.75f)
        pDlg->optFontsize[0]->setChecked(true);
    else if (pSetting.FontSize == 11.25f)
        pDlg->optFontsize[1]->setChecked(true);
    else if (pSetting.FontSize == 12.75f)
        pDlg->optFontsize[2]->setChecked(true);
    pDlg->txtLineSpace->setText(QString::number(pSetting.LineSpace));
    pDlg->txtTextEditor->setText(pSetting.TextEditor);
    pDlg->chkDispLineNum->setChecked(pSetting.bolDispLineNum);
}

void GetIniDialog(const frmIni* pDlg, SettingInfo& oSetting)
{
    if (pDlg->optFontsize[0]->isChecked())
        oSetting.FontSize = 9.75f;
    else if (pDlg->optFontsize[1]->isChecked())
        oSetting.FontSize = 11.25f;
    else
        oSetting.FontSize = 12.75f;
    oSetting.LineSpace = pDlg->txtLineSpace->text().trimmed().toInt();
    oSetting.TextEditor = pDlg->txtTextEditor->text();
    oSetting.bolDispLineNum = pDlg->chkDispLineNum->isChecked();
}

void SetSubFormPos(QWidget* pDlg, const QWidget* pParent)
{
    const double tx = platform::TwipsPerPixelX();
    const double ty = platform::TwipsPerPixelY();
    const QRect p = platform::FormGeometryPx(pParent);
    const QRect d = platform::FormGeometryPx(pDlg);
    const double left = p.x() * tx + (p.width() * tx - d.width() * tx) / 2;
    const double top = p.y() * ty + (p.height() * ty - d.height() * ty) / 12;
    platform::SetFormPosPx(pDlg, roundEven(left / tx), roundEven(top / ty));
}
