#pragma once
// The press targets of the four games by game index, so the overlay, the
// pointer preview, the keyboard and the hints ask one place.
#include "puzzles/PressTargets.h"
#include <vector>

namespace quirlo {

std::vector<PressTarget> pressTargets(int game, int level);
// The target a press at (x, y) would turn, or kNoTarget.
int targetAt(int game, int level, int x, int y);
// The target with this id at the level, or null.
const PressTarget *findTarget(const std::vector<PressTarget> &targets, int id);
// The puzzle's own level zone, which acts as the level button.
QRect levelZone(int game);
// A hint's curved arrow: an arc round `centre` over the top, `span` degrees
// wide, with its head at the end the pieces move to.
struct TurnArrow {
    QPointF centre;
    qreal radius = 0;
    qreal span = 0;
    bool clockwise = false;   // on the screen
};
// The arrows of a press with `button` (0 left, 1 right) on `target`: one round
// the spot for pieces turning together, one on each dial turning by itself.
std::vector<TurnArrow> turnArrows(const PressTarget &target, int button);

// The centres of the rings a press can turn (RAZID's pivots); none for the other games.
std::vector<QPoint> pivots(int game, int level);

} // namespace quirlo
