#pragma once
// RAZID without pictures: 36 places in three rings round a centre, the small
// rings of three, four or six places a player turns, the nine fixed patterns,
// the set-up with its exact order of random draws, turning and the solved
// test. Everything works on plain arrays, so it is tested without a bitmap.
#include "platform/system/Random.h"
#include "puzzles/Move.h"
#include <array>
#include <cstdint>
#include <span>

namespace quirlo::razid {

constexpr int kPlaces = 36;     // 1..6 inner ring, 7..18 middle, 19..36 outer
constexpr int kRings = 37;      // 0..36
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 10;
constexpr int kRandomLevel = 10; // its pattern is drawn anew at every set-up
constexpr int kColours = 6;
constexpr int kVariants = 3;
constexpr int kSmallDiscs = 18;  // levels 1..4 use places 1..18 only

// colour * 10 + variant: colour 1..6, variant 0..2 (one of three faces).
// 0 is an empty place; 99 fills the stored pattern of the random level.
using DiscCode = std::uint8_t;
constexpr DiscCode kEmpty = 0;
constexpr DiscCode kUnset = 99;
constexpr int colourOf(DiscCode c) { return c / 10; }
constexpr int variantOf(DiscCode c) { return c % 10; }

// Indexed by place 1..36; slot 0 is unused and stays 0, so every table below
// is read with the numbers a player would count on the board.
using Board = std::array<DiscCode, kPlaces + 1>;
using Pattern = Board;
// Sprite row 0..5 of each colour 1..6 (slot 0 unused): a new permutation at
// every set-up, so a level shows in other colours each time.
using ColourMap = std::array<std::int32_t, kColours + 1>;

struct Offset {
    std::int32_t dx, dy;   // pixels from the board centre, screen axes
};

struct Ring {
    std::uint8_t length;                 // 3, 4 or 6
    std::array<std::uint8_t, 7> places;  // clockwise, then the first once more, rest 0
    Offset hot;                          // where the player clicks to turn it
};

struct GuideLine {
    std::uint8_t from, to;
};

extern const std::array<Offset, kPlaces + 1> kPlaceOffsets;          // slot 0 unused
extern const std::array<Ring, kRings> kRingTable;
extern const std::array<Pattern, kMaxLevel + 1> kLevelPatterns;      // row 0 unused
extern const std::array<std::int32_t, kMaxLevel + 1> kLevelDiscCounts; // slot 0 unused
extern const std::array<std::int32_t, 13> kSmallRingList;
extern const std::array<std::int32_t, 31> kLargeRingList;
extern const std::array<GuideLine, 30> kSmallGuideLines;
extern const std::array<GuideLine, 48> kLargeGuideLines;

// Level 0 or beyond 10 reads as level 1, so no caller can index outside a table.
constexpr int checkedLevel(int level) { return level < kMinLevel || level > kMaxLevel ? kMinLevel : level; }
int discCount(int level);
bool isSmallLayout(int level);   // the one test every choice of layout makes
std::span<const std::int32_t> playableRings(int level);
std::span<const GuideLine> guideLines(int level);

// Everything one game of RAZID holds between two set-ups.
struct Game {
    Board board{};
    ColourMap colours{};
    Pattern randomPattern = [] {
        Pattern p{};
        for (int place = 1; place <= kPlaces; ++place)
            p[place] = kUnset;
        return p;
    }();
};

// The level's pattern: the fixed row, or the game's own for the random level.
const Pattern &pattern(const Game &game, int level);

// The clockwise turn: every disc to the next place of the ring, the last to the first.
void turnForward(Board &board, int ring);
// The counter-clockwise turn: every disc to the previous place, the first to the last.
void turnBackward(Board &board, int ring);

// New colours, a new random pattern, the level's pattern on the board, then
// 5000 random turns. The draws, in this order: 1000 pairs a = random(6),
// b = random(6) swapping two colours; per place 1..36 a colour random(6) and
// a variant random(3); per shuffle step a ring index random(13 or 31) and
// n = random(ring length), turning that ring forward n + 1 times. A shuffle
// that happens to land on the pattern is left as it is.
void setUp(Game &game, int level, RandomSource &random);

// The board equals the level's pattern on places 1..disc count, faces included.
bool isSolved(const Game &game, int level);

// A kept game: its colours one order of the six, its random pattern made of
// real discs, and its board the level's pattern with the discs moved about
// within the layout (no turn makes, loses or moves a disc beyond it).
bool possible(const Game &game, int level);
// A turn as the player presses it (a playable ring of the level, the left
// button counter-clockwise); false, and nothing turned, for one it has not.
bool play(Board &board, int level, Move m);

// Geometry on the playing area.
constexpr int kCentreX = 170;
constexpr int kCentreY = 167;
constexpr int kDisc = 25;          // a disc's square
constexpr int kSmallDisc = 12;     // a disc in the pattern picture
constexpr int kPatternX = 400;     // centre of the pattern picture
constexpr int kPatternY = 100;
constexpr int kLevelPicX = 430;
constexpr int kLevelPicY = 270;
constexpr int kHotReach = 11;      // a hot spot answers strictly inside +-11

int discX(int place);              // top-left of the disc on place
int discY(int place);

// The level picture's corner acts as the Option button.
constexpr bool inLevelCorner(int x, int y) { return x > kLevelPicX && y > kLevelPicY; }

// The playable ring whose hot spot holds (x, y) at this level, or -1; the list
// is walked in order and a later hit replaces an earlier one.
int hitRing(int level, int x, int y);

} // namespace quirlo::razid
