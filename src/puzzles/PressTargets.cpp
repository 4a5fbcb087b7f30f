#include "puzzles/PressTargets.h"

#include "puzzles/DinkerRules.h"
#include "puzzles/DurevRules.h"
#include "puzzles/RazidRules.h"
#include "puzzles/ZeduziRules.h"

namespace quirlo {

namespace {
// A ring of outline drawn just outside a piece's picture, so the picture itself stays clear.
PieceShape circleRound(int x, int y, int size, qreal margin)
{
    return {PieceShape::Circle, QRectF(x - margin, y - margin, size + 2 * margin, size + 2 * margin)};
}
} // namespace

namespace durev {

std::vector<int> turnedBy(int level, int clicked)
{
    std::vector<int> out;
    if (level < kMinLevel || level > kMaxLevel || clicked < 0 || clicked >= kGloggs)
        return out;
    for (int g = 0; g < kGloggs; ++g)
        if (kTurnTable[level][clicked][g] != 0)
            out.push_back(g);
    return out;
}

std::vector<PressTarget> pressTargets(int level)
{
    std::vector<PressTarget> out;
    for (int i = 0; i < kGloggs; ++i) {
        PressTarget t;
        t.id = i;
        t.spot = QPoint(dialX(i) + kDialSize / 2, dialY(i) + kDialSize / 2);
        t.hit = QRect(kOrigin + kPitch * (i % 3), kOrigin + kPitch * (i / 3), kPitch, kPitch);
        // A positive step moves the pointer to the next position, clockwise.
        for (const int g : turnedBy(level, i)) {
            t.turns.push_back(circleRound(dialX(g), dialY(g), kDialSize, 1));
            t.turns.back().sense = kTurnTable[level][i][g] > 0 ? kClockwise : kCounterClockwise;
        }
        out.push_back(std::move(t));
    }
    return out;
}

int targetAt(int, int x, int y)
{
    if (inLevelZone(x, y))
        return kNoTarget;
    return hitDurev(x, y);
}

QRect levelZone() { return QRect(QPoint(431, 126), QPoint(479, 174)); }

} // namespace durev

namespace zeduzi {

std::vector<PressTarget> pressTargets(int)
{
    std::vector<PressTarget> out;
    for (int r = 0; r < kRings; ++r) {
        const Ring &ring = kRingTable[r];
        PressTarget t;
        t.id = r;
        t.hit = QRect(ring.hit.x, ring.hit.y, kHitSize, kHitSize);
        t.spot = t.hit.center();
        t.sense = kCounterClockwise;   // the left button rolls the balls back, anticlockwise
        for (const int s : ring.seats)
            t.turns.push_back(circleRound(kSeatTable[s].x + kBallInset, kSeatTable[s].y + kBallInset, kBall, 2));
        out.push_back(std::move(t));
    }
    return out;
}

int targetAt(int, int x, int y)
{
    if (inLevelZone(x, y))
        return kNoTarget;
    return hitRing(x, y);
}

QRect levelZone() { return QRect(QPoint(401, 141), QPoint(449, 209)); }

} // namespace zeduzi

namespace rode {

namespace {
// The plate's picture: a hexagon with corners 34.8 pixels from the square's
// point (37, 37); the outline runs a pixel and a half outside it.
constexpr qreal kOutlineR = 36.3;
constexpr qreal kPlateCentre = 37.0;
} // namespace

std::vector<PressTarget> pressTargets(int level)
{
    std::vector<PressTarget> out;
    for (int p = 1; p <= plateCount(level) && p <= kPlates; ++p) {
        const Plate &pl = kPlateTable[p];
        PressTarget t;
        t.id = p;
        // hitPlate excludes both bounds: x + 11 .. x + 64.
        t.hit = QRect(QPoint(pl.x + 11, pl.y + 11), QPoint(pl.x + 64, pl.y + 64));
        t.spot = QPoint(pl.x + 37, pl.y + 37);
        t.sense = kCounterClockwise;   // rotate(.., 0): the top button goes to the upper left
        const qreal cx = pl.x + kPlateCentre, cy = pl.y + kPlateCentre;
        t.turns.push_back({PieceShape::Hexagon, QRectF(cx - kOutlineR, cy - kOutlineR, 2 * kOutlineR, 2 * kOutlineR)});
        out.push_back(std::move(t));
    }
    return out;
}

int targetAt(int level, int x, int y)
{
    if (inLevelZone(x, y))
        return kNoTarget;
    const int p = hitPlate(x, y, level);
    return p == 0 ? kNoTarget : p;
}

QRect levelZone() { return QRect(QPoint(421, 281), QPoint(479, 329)); }

} // namespace rode

namespace razid {

std::vector<PressTarget> pressTargets(int level)
{
    std::vector<PressTarget> out;
    for (const std::int32_t r : playableRings(level)) {
        const Ring &ring = kRingTable[r];
        PressTarget t;
        t.id = r;
        t.spot = QPoint(kCentreX + ring.hot.dx, kCentreY + ring.hot.dy);
        // Strictly inside +-11: 21 x 21 pixels.
        t.hit = QRect(t.spot.x() - kHotReach + 1, t.spot.y() - kHotReach + 1, 2 * kHotReach - 1, 2 * kHotReach - 1);
        t.sense = kCounterClockwise;   // the left button: turnBackward
        for (int k = 0; k < ring.length; ++k)
            t.turns.push_back(circleRound(discX(ring.places[k]), discY(ring.places[k]), kDisc, 1));
        out.push_back(std::move(t));
    }
    return out;
}

int targetAt(int level, int x, int y)
{
    if (inLevelCorner(x, y))
        return kNoTarget;
    return hitRing(level, x, y);
}

QRect levelZone() { return QRect(QPoint(kLevelPicX + 1, kLevelPicY + 1), QPoint(499, 332)); }

} // namespace razid

} // namespace quirlo
