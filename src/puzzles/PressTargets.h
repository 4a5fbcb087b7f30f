#pragma once
// What a press on the playing area would turn, answered by each puzzle from
// its own hit tables. The shell outlines the answer (pointer preview,
// keyboard cursor, hints); the puzzles draw none of it. Ids are the numbers
// the rules use: the clicked DUREV 0..8, the ZEDUZI ring 0..2, the RODE plate
// 1..22 and the RAZID ring 0..36.
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <vector>

namespace quirlo {

constexpr int kNoTarget = -1;

// The way a left press turns something, as the player sees it on the screen;
// a right press turns it the other way.
constexpr int kClockwise = 1;
constexpr int kCounterClockwise = -1;

// One piece a press moves, outlined round its picture.
struct PieceShape {
    enum Kind { Circle, Hexagon };   // hexagon: flat top, corners left and right
    Kind kind;
    QRectF bounds;                   // playing-area pixels
    int sense = 0;                   // a piece turning about its own centre (a dial): its way; 0 otherwise
};

struct PressTarget {
    int id = kNoTarget;
    QPoint spot;                     // a press here hits the target (the keyboard presses here)
    QRect hit;                       // where a press hits it
    std::vector<PieceShape> turns;   // what a left press there turns
    int sense = 0;                   // pieces turning together about the spot: their way; 0 otherwise
};

namespace durev {
// The durevs a left press on `clicked` turns at `level`, ascending.
std::vector<int> turnedBy(int level, int clicked);
std::vector<PressTarget> pressTargets(int level);
// The durev a press at (x, y) turns gloggs for, or kNoTarget (a miss or the level zone).
int targetAt(int level, int x, int y);
QRect levelZone();
} // namespace durev

namespace zeduzi {
std::vector<PressTarget> pressTargets(int level);
int targetAt(int level, int x, int y);
QRect levelZone();
} // namespace zeduzi

namespace rode {
std::vector<PressTarget> pressTargets(int level);
int targetAt(int level, int x, int y);
QRect levelZone();
} // namespace rode

namespace razid {
std::vector<PressTarget> pressTargets(int level);
int targetAt(int level, int x, int y);
QRect levelZone();
} // namespace razid

} // namespace quirlo
