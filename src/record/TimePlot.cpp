/*
 * Draws solves as a scatter plot with a running-median line. setSolves stores the solves and
 * computes their median once. Each paintEvent then picks the solves to show and fits a rounded
 * vertical scale to them. It then draws the labels, the reference line, the points and the median.
 * The drawn counters reset on every paint, also when nothing is shown.
 */
#include "record/TimePlot.h"

#include "language/Language.h"
#include "window/Zoom.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quirlo {

TimePlot::TimePlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timePlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TimePlot::sizeHint() const
{
    return QSize(380, 170) * widgetZoom(window());
}

void TimePlot::setSolves(std::vector<SolvePoint> solves, std::int32_t fifthBest)
{
    solves_ = std::move(solves);
    // median_ is indexed like solves_, with -1 for practice solves, so paintEvent looks it up by
    // each shown solve's position.
    median_ = runningMedian(solves_);
    fifthBest_ = fifthBest;
    update();
}

void TimePlot::setShowPractice(bool on)
{
    showPractice_ = on;
    update();
}

void TimePlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const int z = widgetZoom(window());
    const QFontMetrics fm(font());
    // Leaves room on the left for a time label as wide as "0000 s" and below for the date line.
    const QRect area = rect().adjusted(fm.horizontalAdvance(QStringLiteral("0000 s")) + 6 * z, 6 * z, -8 * z,
                                       -(fm.height() + 6 * z));
    p.setPen(QPen(Qt::gray, z));
    p.drawRect(area);

    std::vector<std::size_t> shown;
    // Starting from the reference time keeps the dashed line inside the plot even when every solve
    // is faster.
    std::int32_t top = fifthBest_;
    for (std::size_t i = 0; i < solves_.size(); ++i)
        if (solves_[i].counted || showPractice_) {
            shown.push_back(i);
            top = std::max(top, solves_[i].clock);
        }
    drawnPoints_ = drawnMedian_ = 0;
    drawnReference_ = false;
    if (shown.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(area, Qt::AlignCenter, pick("Noch keine gelösten Runden.", "No solved deals yet."));
        return;
    }
    // The top a round number of seconds above the slowest time, halfway marked.
    const double slowest = (top + top / 10) / 5.0;
    double step = 1;
    for (const double s : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0, 3600.0})
        if (slowest / s <= 4) {
            step = s;
            break;
        }
    // Past four hours the step is a whole number of hours.
    if (slowest / step > 4)
        step = 3600.0 * std::ceil(slowest / 4 / 3600.0);
    // The max with 1 keeps top at one step when every time is 0, so y() never divides by zero.
    top = static_cast<std::int32_t>(std::max(1.0, std::ceil(slowest / step)) * step * 5);
    // Oldest on the left, one step per solve: the shape of the progress,
    // not the pauses between sessions.
    const double steps = std::max<double>(1, double(shown.size() - 1));
    const QRectF inner = QRectF(area).adjusted(6 * z, 0, -6 * z, 0);
    // Points are spaced by their rank among the shown solves. A lone point sits in the middle.
    const auto x = [&](std::size_t k) { return inner.left() + inner.width() * (shown.size() == 1 ? 0.5 : k / steps); };
    const auto y = [&](std::int32_t clock) { return area.bottom() - area.height() * double(clock) / top; };

    p.setPen(Qt::black);
    p.drawText(QRect(0, area.top() - fm.height() / 2, area.left() - 3 * z, fm.height()), Qt::AlignRight,
               secondsText(top) + QStringLiteral(" s"));
    p.drawText(QRect(0, area.bottom() - fm.height() / 2, area.left() - 3 * z, fm.height()), Qt::AlignRight,
               QStringLiteral("0 s"));
    p.setPen(QPen(QColor(225, 225, 225), z));
    p.drawLine(QPointF(area.left() + z, y(top / 2)), QPointF(area.right() - z, y(top / 2)));
    p.setPen(Qt::black);
    p.drawText(QRect(0, int(y(top / 2)) - fm.height() / 2, area.left() - 3 * z, fm.height()), Qt::AlignRight,
               secondsText(top / 2) + QStringLiteral(" s"));
    const auto day = [](std::int64_t ms) {
        // These are the local calendar dates of the first and last shown solves, placed at the two
        // ends of the time axis.
        return QDateTime::fromMSecsSinceEpoch(ms).date().toString(Qt::ISODate);
    };
    p.drawText(QRect(area.left(), area.bottom() + 2 * z, area.width(), fm.height()), Qt::AlignLeft,
               day(solves_[shown.front()].when));
    p.drawText(QRect(area.left(), area.bottom() + 2 * z, area.width(), fm.height()), Qt::AlignRight,
               day(solves_[shown.back()].when));

    // A fifthBest of 0 means the list's fifth row is empty, so no line is drawn.
    if (fifthBest_ > 0) {
        p.setPen(QPen(QColor(200, 40, 40), z, Qt::DashLine));
        const double fy = y(fifthBest_);
        p.drawLine(QPointF(area.left(), fy), QPointF(area.right(), fy));
        p.drawText(QRectF(area.left() + 3 * z, fy - fm.height(), area.width() - 6 * z, fm.height()), Qt::AlignRight,
                   pick("5. Bestzeit", "5th best time"));
        drawnReference_ = true;
    }

    // Many points: single dots, so the window opens quickly on a long history.
    const bool dense = shown.size() > 2000;
    const double r = 2.5 * z;
    // Crisp dots in their exact colours; the median line is smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const SolvePoint &s = solves_[shown[k]];
        const QPointF at(x(k), y(s.clock));
        if (s.counted) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 30, 30));
        } else {
            p.setPen(QPen(QColor(150, 150, 150), z));
            p.setBrush(Qt::NoBrush);
        }
        // Dense plots use z-sized squares from fillRect, which ignores the pen and brush just set.
        // Practice points become grey squares instead of rings.
        if (dense)
            p.fillRect(QRectF(at.x(), at.y(), z, z), s.counted ? QColor(30, 30, 30) : QColor(150, 150, 150));
        else
            p.drawEllipse(at, r, r);
        ++drawnPoints_;
    }

    QPainterPath line;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Practice solves carry -1 and are skipped, so the line joins the counted medians straight
        // across them.
        const std::int32_t m = median_[shown[k]];
        if (m < 0)
            continue;
        const QPointF at(x(k), y(m));
        if (line.elementCount() == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
        ++drawnMedian_;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(30, 90, 200), 1.5 * z));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}

} // namespace quirlo
