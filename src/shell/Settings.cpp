/*
 * Reads the settings from the common section and writes them back. Loading clamps most numbers
 * into their ranges, while saving against the state at the run's start writes only what changed or
 * is missing from the store. The window position is kept as a seven-item comma record whose first
 * item must be 200. placeWindow puts a parsed corner back on the screen, or centres the window
 * when there is none.
 */
#include "shell/Settings.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace quirlo {

namespace {
// A value outside the range is pulled to its nearest end. A stored zoom of 12 becomes 4, and a
// missing key gives def.
std::int32_t readClamped(const SettingsStore &store, const char *name, int def, int lo, int hi)
{
    return std::clamp(store.readInteger(kCommon, QString::fromLatin1(name), def), lo, hi);
}
} // namespace

Settings loadSettings(const SettingsStore &store)
{
    Settings s;
    // Tongue and mode are taken as stored, with no range check.
    s.tongue = store.readInteger(kCommon, QStringLiteral("tongue"), -1);
    s.mode = store.readInteger(kCommon, QStringLiteral("mode"), 0);
    s.gmode = readClamped(store, "gmode", 1, 1, 9);
    s.hmode = readClamped(store, "hmode", 1, 1, 4);
    s.dmode = readClamped(store, "dmode", 1, 1, 4);
    s.pmode = readClamped(store, "pmode", 3, 2, 5);
    s.rmode = readClamped(store, "rmode", 1, 1, 10);
    s.sound = store.readBool(kCommon, QStringLiteral("sound"), true);
    s.music = store.readBool(kCommon, QStringLiteral("music"), true);
    s.zoom = readClamped(store, "zoom", 1, 1, 4);
    s.preview = store.readBool(kCommon, QStringLiteral("preview"), true);
    s.guide = readClamped(store, "guide", 0, 0, 15);
    return s;
}

void saveSettings(SettingsStore &store, const Settings &s, const Settings *was)
{
    // With no earlier state, put writes every key regardless, so these defaults are never
    // compared.
    const Settings none;
    const Settings &before = was ? *was : none;
    const auto put = [&](const char *key, int value, int old) {
        const QString name = QString::fromLatin1(key);
        // A key missing from the store reads back as this value, so it is written even when
        // unchanged. A stored int minimum counts as missing too.
        constexpr int kNone = std::numeric_limits<int>::min();
        // With was->zoom 2 and s.zoom 2, the key is written only if the store lacks it.
        if (!was || value != old || store.readInteger(kCommon, name, kNone) == kNone)
            store.writeInteger(kCommon, name, value);
    };
    put("mode", s.mode, before.mode);
    put("gmode", s.gmode, before.gmode);
    put("hmode", s.hmode, before.hmode);
    put("dmode", s.dmode, before.dmode);
    put("pmode", s.pmode, before.pmode);
    put("rmode", s.rmode, before.rmode);
    // Bools are stored as 1 or 0.
    put("sound", s.sound ? 1 : 0, before.sound ? 1 : 0);
    put("music", s.music ? 1 : 0, before.music ? 1 : 0);
    put("zoom", s.zoom, before.zoom);
    put("preview", s.preview ? 1 : 0, before.preview ? 1 : 0);
    put("guide", s.guide, before.guide);
    put("tongue", s.tongue, before.tongue);
}

std::optional<QPoint> parsePositionRecord(const QString &record)
{
    const QStringList items = record.split(QLatin1Char(','));
    // The record "200,0,1,10,20,510,386" gives QPoint(10, 20); items 1, 2, 5 and 6 are not
    // checked.
    if (items.size() != 7 || items[0] != QLatin1String("200"))
        return std::nullopt;
    bool okLeft = false, okTop = false;
    const int left = items[3].toInt(&okLeft);
    const int top = items[4].toInt(&okTop);
    if (!okLeft || !okTop)
        return std::nullopt;
    return QPoint(left, top);
}

QString makePositionRecord(int showState, const QRect &frame)
{
    // A 500 x 366 frame at (10, 20) with showState 1 gives "200,0,1,10,20,510,386". The right and
    // bottom are summed in 64 bits.
    return QStringLiteral("200,0,%1,%2,%3,%4,%5")
        .arg(showState)
        .arg(frame.left())
        .arg(frame.top())
        .arg(qint64(frame.left()) + frame.width())
        .arg(qint64(frame.top()) + frame.height());
}

namespace {
// One axis in 64 bits: a stored corner near the 32-bit limit must not wrap
// round when the window's size is added.
int placeOnAxis(qint64 pos, qint64 size, qint64 start, qint64 length)
{
    // On a screen from 0, 1920 wide, a corner at 1800 with size 500 moves to 1420. A window larger
    // than the screen then drops below start, and the max puts its left or top edge on the screen.
    if (pos + size > start + length)
        pos = start + length - size;
    // A record from a screen that lay further left or up (a second monitor
    // since unplugged) would otherwise leave the window out of reach.
    return static_cast<int>(std::max(pos, start));
}
} // namespace

QPoint placeWindow(const std::optional<QPoint> &stored, const QSize &frame, const QRect &screen)
{
    // Centred: a 500-wide frame on a 1920-wide screen at 0 gets left 710.
    if (!stored)
        return QPoint(screen.left() + (screen.width() - frame.width()) / 2,
                      screen.top() + (screen.height() - frame.height()) / 2);
    return QPoint(placeOnAxis(stored->x(), frame.width(), screen.left(), screen.width()),
                  placeOnAxis(stored->y(), frame.height(), screen.top(), screen.height()));
}

} // namespace quirlo
