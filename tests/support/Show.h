#pragma once
// Readable forms of boards and call records, so a failed comparison shows both sides.
#include <QRect>
#include <QString>
#include <QStringList>

namespace quirlo::test {

template <typename Numbers>
QString show(const Numbers &numbers)
{
    QStringList parts;
    for (const auto n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

template <typename Rects>
QString showRects(const Rects &rects)
{
    QStringList parts;
    for (const QRect &r : rects)
        parts << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(QStringLiteral("; "));
}

} // namespace quirlo::test
