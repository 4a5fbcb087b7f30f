// backdrop.png: the 320 x 200 ground of the message and best-times dialogs.
// Light and calm, so black bold text reads anywhere on it.
#include "Paint.h"
#include "Sheets.h"

#include <QRadialGradient>
#include <cmath>

namespace artgen {

void makeBackdrop(const Targets &t)
{
    QImage img(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Laid paper: faint horizontal laid lines and soft fibre clouds.
            const double cloud = fractalNoise(x * 0.03, y * 0.03, 31, 4);
            const double fibre = fractalNoise(x * 0.5, y * 0.08, 32, 2);
            const double laid = 0.5 + 0.5 * std::sin(y * 2.0 * M_PI / 4.0);
            const double t0 = 0.55 * cloud + 0.3 * fibre + 0.15 * laid;
            img.setPixel(x, y, mix(QColor(232, 222, 198), QColor(252, 248, 236), t0).rgb());
        }

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Embossed swirl rosettes on a staggered grid: the whisk the game is named after.
    auto rosette = [&](QPointF c, QColor col, qreal width) {
        for (int k = 0; k < 6; ++k) {
            QPainterPath arc;
            const qreal a0 = k * 60.0;
            arc.arcMoveTo(QRectF(c.x() - 13, c.y() - 13, 26, 26), a0);
            const qreal rad = (a0 + 60.0) * M_PI / 180.0;
            arc.quadTo(c + QPointF(std::cos(rad) * 7, -std::sin(rad) * 7), c);
            p.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
        }
        p.setPen(QPen(col, width));
        p.drawEllipse(c, 13, 13);
    };
    for (int row = -1; row < 7; ++row)
        for (int col = -1; col < 10; ++col) {
            const QPointF c(col * 40 + (row % 2 ? 20 : 0) + 10, row * 34 + 14);
            rosette(c + QPointF(-0.6, -0.6), QColor(150, 130, 95, 50), 1.0);
            rosette(c + QPointF(0.7, 0.7), QColor(255, 255, 255, 170), 1.0);
            rosette(c, QColor(205, 190, 160, 60), 0.8);
        }
    // A soft vignette gives the page some depth without darkening the middle.
    QRadialGradient v(QPointF(160, 100), 200);
    v.setColorAt(0.55, QColor(120, 90, 50, 0));
    v.setColorAt(1.0, QColor(120, 90, 50, 55));
    p.setPen(Qt::NoPen);
    p.setBrush(v);
    p.drawRect(img.rect());
    p.end();
    saveImage(img.convertToFormat(QImage::Format_RGB888), t.imagesDir + QStringLiteral("/backdrop.png"), "PNG");

    if (!t.previewDir.isEmpty()) {
        // The message-dialog view: bottom 125 rows at 250 wide, with its outlines and text.
        QImage dlg = img.copy(0, 75, 250, 125);
        QPainter q(&dlg);
        q.setPen(Qt::black);
        q.drawRect(0, 0, 249, 124);
        q.drawRect(8, 8, 232, 44);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        f.setPixelSize(15);
        q.setFont(f);
        q.drawText(QRect(40, 13, 169, 37), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Willst du wirklich aufgeben?"));
        q.end();
        saveImage(dlg.scaled(dlg.size() * 3), t.previewDir + QStringLiteral("/dialog.png"), "PNG");
        saveImage(img.scaled(img.size() * 2), t.previewDir + QStringLiteral("/backdrop.png"), "PNG");
    }
}

} // namespace artgen
