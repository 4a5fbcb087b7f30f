/*
 * Routes each question about press targets, by game index 0 to 3, to that puzzle's own functions,
 * and builds hint arrows and RAZID's pivots from the targets they return. Any other index gets no
 * targets, kNoTarget, an empty level zone and no pivots.
 */
#include "assist/PressMap.h"

namespace quirlo {

std::vector<PressTarget> pressTargets(int game, int level)
{
    switch (game) {
    case 0: return durev::pressTargets(level);
    case 1: return zeduzi::pressTargets(level);
    case 2: return rode::pressTargets(level);
    case 3: return razid::pressTargets(level);
    default: return {};
    }
}

int targetAt(int game, int level, int x, int y)
{
    switch (game) {
    case 0: return durev::targetAt(level, x, y);
    case 1: return zeduzi::targetAt(level, x, y);
    case 2: return rode::targetAt(level, x, y);
    case 3: return razid::targetAt(level, x, y);
    default: return kNoTarget;
    }
}

// The result points into `targets`, so the caller keeps that vector alive while using it, as the
// overlay does by holding the list in a local; the first target with the id wins.
const PressTarget *findTarget(const std::vector<PressTarget> &targets, int id)
{
    for (const PressTarget &t : targets)
        if (t.id == id)
            return &t;
    return nullptr;
}

QRect levelZone(int game)
{
    switch (game) {
    case 0: return durev::levelZone();
    case 1: return zeduzi::levelZone();
    case 2: return rode::levelZone();
    case 3: return razid::levelZone();
    default: return {};
    }
}

std::vector<TurnArrow> turnArrows(const PressTarget &target, int button)
{
    std::vector<TurnArrow> out;
    if (button != 0 && button != 1)
        return out;
    // The right button turns every piece the other way.
    auto clockwise = [button](int sense) { return (sense == kClockwise) == (button == 0); };
    // A target with its own sense turns its pieces as one: a single arrow round the spot, radius
    // 9, 270 degrees wide. For example, sense kClockwise pressed with button 1 gives clockwise
    // false. Otherwise each piece with a nonzero sense gets a 100-degree arrow 6 pixels inside its
    // outline.
    if (target.sense != 0) {
        out.push_back({QPointF(target.spot) + QPointF(0.5, 0.5), 9.0, 270.0, clockwise(target.sense)});
        return out;
    }
    // On the dial's bezel, clear of its pointer and inside the outline.
    for (const PieceShape &s : target.turns)
        if (s.sense != 0)
            out.push_back({s.bounds.center(), s.bounds.width() / 2 - 6, 100.0, clockwise(s.sense)});
    return out;
}

std::vector<QPoint> pivots(int game, int level)
{
    std::vector<QPoint> out;
    // Only RAZID has pivots, and each comes from one of its targets' spots, so the two lists
    // always agree.
    if (game == 3)
        for (const PressTarget &t : razid::pressTargets(level))
            out.push_back(t.spot);
    return out;
}

} // namespace quirlo
