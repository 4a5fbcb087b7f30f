// splash.png: the 200 x 150 title card shown at start.
#include "Motifs.h"
#include "Paint.h"
#include "Sheets.h"

#include <QLineF>
#include <QLinearGradient>
#include <QList>
#include <QRadialGradient>
#include <cmath>

namespace artgen {


// Paints the card at four times its size through supersample, then writes it without alpha to the
// images folder, plus a threefold enlargement when a preview folder is set.
void makeSplash(const Targets &t)
{
    const QImage art = supersample(QSize(200, 150), 4, [](QPainter &p) {
        // Night-blue velvet with a swirl of light behind the title.
        QRadialGradient bg(QPointF(100, 45), 150);
        bg.setColorAt(0.0, QColor(48, 70, 140));
        bg.setColorAt(0.5, QColor(22, 32, 78));
        bg.setColorAt(1.0, QColor(8, 10, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRect(QRectF(0, 0, 200, 150));
        // Sixteen rays 22.5 degrees apart cover the full turn, all starting at the gradient's
        // centre (100, 45).
        for (int k = 0; k < 16; ++k) {
            QPainterPath ray;
            const qreal a = k * 22.5 * M_PI / 180.0;
            ray.moveTo(100, 45);
            // The control point sits 0.6 rad past the ray's start angle and the end 1.1 rad past
            // it, so every ray bends the same way and together they read as a swirl.
            ray.quadTo(QPointF(100, 45) + QPointF(std::cos(a + 0.6), std::sin(a + 0.6)) * 70,
                       QPointF(100, 45) + QPointF(std::cos(a + 1.1), std::sin(a + 1.1)) * 160);
            p.setPen(QPen(QColor(140, 170, 255, 22), 6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ray);
        }

        // Title: gold, outlined, with a drop shadow.
        QFont title = pixelFont(QStringLiteral("P052"), 48, true);
        QPainterPath tp;
        // The text is laid out at the origin only to measure it; at.x = 100 - centre moves it to
        // the middle, e.g. bounds 2..150 give a centre of 76 and x = 24.
        tp.addText(0, 0, title, QStringLiteral("Quirlo"));
        const QRectF tb = tp.boundingRect();
        const QPointF at(100 - tb.center().x(), 58);
        // Runs from 36 above the baseline at 58 to 8 below it, so the stops map onto the glyph
        // height.
        QLinearGradient gold(0, 58 - 36, 0, 58 + 8);
        gold.setColorAt(0.0, QColor(255, 248, 200));
        gold.setColorAt(0.42, QColor(250, 200, 70));
        gold.setColorAt(0.5, QColor(200, 130, 20));
        gold.setColorAt(1.0, QColor(255, 214, 110));
        embossedText(p, at, QStringLiteral("Quirlo"), title, gold, QColor(50, 24, 0), 2.4,
                     QPointF(2.5, 3), QColor(0, 0, 0, 150));
        QFont ver = pixelFont(QStringLiteral("Liberation Sans"), 11, true);
        QPainterPath vp;
        vp.addText(0, 0, ver, QStringLiteral("V1.2"));
        // Right-aligns the version 2 px inside the title's right edge, on baseline 72.
        embossedText(p, QPointF(at.x() + tb.right() - vp.boundingRect().width() - 2, 72),
                     QStringLiteral("V1.2"), ver, QColor(235, 240, 255), QColor(10, 14, 40), 1.6,
                     QPointF(1, 1.2), QColor(0, 0, 0, 140));

        // A gold rule, then the four puzzles in a row.
        QLinearGradient rule(10, 0, 190, 0);
        rule.setColorAt(0.0, QColor(230, 180, 60, 0));
        rule.setColorAt(0.5, QColor(240, 200, 90, 230));
        rule.setColorAt(1.0, QColor(230, 180, 60, 0));
        p.setPen(QPen(QBrush(rule), 1.2));
        p.drawLine(QPointF(10, 82), QPointF(190, 82));

        // The four motifs sit about 50 px apart, centred at x 26, 75, 125 and 175.
        const qreal y = 114, r = 21;
        DialStyle dial;
        drawDial(p, QPointF(26, y), r, 60, dial);
        zeduziHint(p, QPointF(75, y), r + 0.5);
        rodeHint(p, QPointF(125, y), r);
        razidHint(p, QPointF(175, y), r);

        // A thin frame round the card.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 190, 90), 1.0));
        // Half-pixel offsets put each 1-px line on pixel centres, so the frames stay crisp.
        p.drawRect(QRectF(2.5, 2.5, 195, 145));
        p.setPen(QPen(QColor(0, 0, 0), 1.0));
        p.drawRect(QRectF(0.5, 0.5, 199, 149));
    });
    const QImage out = art.convertToFormat(QImage::Format_RGB888);
    saveImage(out, t.imagesDir + QStringLiteral("/splash.png"), "PNG");
    // FastTransformation keeps pixel edges hard in the enlargement.
    if (!t.previewDir.isEmpty())
        saveImage(out.scaled(out.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                  t.previewDir + QStringLiteral("/splash.png"), "PNG");
}

} // namespace artgen
