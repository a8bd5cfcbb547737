// Draws the program's icon (a question page whose middle line holds one framed blank) as PNG files, so
// the source tree holds no binary image.
#include "../ToolArgs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

const char kUsage[] =
    "usage: mkicon FOLDER\n"
    "Writes sokutoku-48.png and sokutoku-256.png, the program's icon, into FOLDER.\n"
    "Exit status: 0 written, 1 cannot be written, 2 usage error.\n";

// The design is laid out on a 64 x 64 grid.
QImage DrawIcon(int pSize)
{
    QImage img(pSize, pSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pSize / 64.0, pSize / 64.0);
    p.setPen(Qt::NoPen);

    p.setBrush(QColor(0x2f, 0x4f, 0x8f));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    QPainterPath page;
    page.moveTo(14, 9);
    page.lineTo(44, 9);
    page.lineTo(52, 17);
    page.lineTo(52, 55);
    page.quadTo(52, 57, 50, 57);
    page.lineTo(14, 57);
    page.quadTo(12, 57, 12, 55);
    page.lineTo(12, 11);
    page.quadTo(12, 9, 14, 9);
    p.setBrush(QColor(0xfd, 0xfd, 0xf6));
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(44, 9);
    fold.lineTo(44, 17);
    fold.lineTo(52, 17);
    fold.closeSubpath();
    p.setBrush(QColor(0xc9, 0xd3, 0xe6));
    p.drawPath(fold);

    // Lines of text, and the blank in the middle line.
    p.setBrush(QColor(0x6b, 0x77, 0x95));
    for (const QRectF& r : {QRectF(17, 19, 22, 3), QRectF(17, 31, 6, 3), QRectF(17, 43, 28, 3), QRectF(17, 49, 16, 3)})
        p.drawRoundedRect(r, 1.5, 1.5);
    const QColor red(0xd0, 0x34, 0x2c);
    p.setBrush(Qt::white);
    p.setPen(QPen(red, 2.4));
    p.drawRect(QRectF(26, 27, 20, 11));
    p.setPen(QPen(red, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(30.5, 30), QPointF(29, 30), QPointF(29, 35), QPointF(30.5, 35)}));
    p.drawPolyline(QPolygonF({QPointF(41.5, 30), QPointF(43, 30), QPointF(43, 35), QPointF(41.5, 35)}));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    if (const int rc = tools::ParseOneOperand(argc, argv, kUsage, folder); rc != tools::kContinue)
        return rc;
    for (int size : {48, 256}) {
        const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/sokutoku-%1.png").arg(size);
        if (!DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "mkicon: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
