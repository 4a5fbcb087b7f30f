/*
 * Turns a clock count of fifths of a second into text. Both functions double the count to tenths,
 * so secondsWithTenth can split whole seconds from the single tenth digit and join them with the
 * language's decimal sign.
 */
#include "language/ClockWords.h"

namespace quirlo {

namespace {

// Tenths of a second: a fifth is two tenths, so nothing is rounded.
QString secondsWithTenth(std::int64_t tenths, bool german)
{
    return QStringLiteral("%1%2%3").arg(tenths / 10).arg(QChar(german ? u',' : u'.')).arg(tenths % 10);
}

} // namespace

QString clockAsMinutes(std::int32_t fifths, bool german)
{
    // Negative counts show as zero. The 64-bit product keeps the largest 32-bit count from
    // overflowing when it is doubled.
    const std::int64_t tenths = std::int64_t(fifths < 0 ? 0 : fifths) * 2;
    const std::int64_t minutes = tenths / 600, rest = tenths % 600;
    QString seconds = secondsWithTenth(rest, german);
    // 349 fifths are 698 tenths: 1 minute and a rest of 98, which gives "9.8" and is padded to
    // "1:09.8".
    if (rest < 100)
        seconds.prepend(QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds);
}

QString clockInWords(std::int32_t fifths, bool german)
{
    const std::int32_t n = fifths < 0 ? 0 : fifths;
    const QString seconds = secondsWithTenth(std::int64_t(n) * 2, german);
    return german ? QStringLiteral("%1 (Minuten:Sekunden)\nDie Uhr zählt Fünftelsekunden: %2 Fünftel = %3 s")
                        .arg(clockAsMinutes(n, true), QString::number(n), seconds)
                  : QStringLiteral("%1 (minutes:seconds)\nThe clock counts fifths of a second: %2 fifths = %3 s")
                        .arg(clockAsMinutes(n, false), QString::number(n), seconds);
}

} // namespace quirlo
