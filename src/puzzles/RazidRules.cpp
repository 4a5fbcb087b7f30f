/*
 * Holds RAZID's rules: the place offsets, the rings, the playable-ring lists, the guide lines and
 * the level patterns are built from text at compile time, and any slip throws during constant
 * evaluation, so the build fails. Each table is then copied into the public constants the painting
 * and hit code read. At run time the same tables drive the turns, the shuffle in setUp, the solved
 * and consistency checks, the replay of stored moves through play, and the mapping between places,
 * pixels and hot spots. A ring stores its places with the first repeated after the last, and every
 * turn only permutes the discs on its places.
 */
#include "puzzles/RazidRules.h"

#include "puzzles/TableReader.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quirlo::razid {

namespace {

// The tables are written the way the designers list them and read at compile
// time; a slip (a place out of range, a ring of the wrong length, a hot spot
// away from its ring, a pattern ring with too few discs) stops the build.
constexpr bool validPlace(int p) { return p >= 1 && p <= kPlaces; }
// Local helper so the hot-spot check in ring() can run during constant evaluation.
constexpr int abs(int v) { return v < 0 ? -v : v; }

// ---- Places ---------------------------------------------------------------

constexpr std::array<Offset, kPlaces + 1> kBuiltOffsets = [] {
    // clang-format off
    const std::array<Offset, kPlaces + 1> t{{
        {0, 0},
        /*  1 */ {34, 20},   /*  2 */ {0, 40},     /*  3 */ {-34, 20},
        /*  4 */ {-34, -20}, /*  5 */ {0, -40},    /*  6 */ {34, -20},
        /*  7 */ {74, 20},   /*  8 */ {54, 54},    /*  9 */ {20, 74},
        /* 10 */ {-20, 74},  /* 11 */ {-54, 54},   /* 12 */ {-74, 20},
        /* 13 */ {-74, -20}, /* 14 */ {-54, -54},  /* 15 */ {-20, -74},
        /* 16 */ {20, -74},  /* 17 */ {54, -54},   /* 18 */ {74, -20},
        /* 19 */ {114, 20},  /* 20 */ {94, 54},    /* 21 */ {74, 88},
        /* 22 */ {40, 108},  /* 23 */ {0, 108},    /* 24 */ {-40, 108},
        /* 25 */ {-74, 88},  /* 26 */ {-94, 54},   /* 27 */ {-114, 20},
        /* 28 */ {-114, -20},/* 29 */ {-94, -54},  /* 30 */ {-74, -88},
        /* 31 */ {-40, -108},/* 32 */ {0, -108},   /* 33 */ {40, -108},
        /* 34 */ {74, -88},  /* 35 */ {94, -54},   /* 36 */ {114, -20},
    }};
    // clang-format on
    for (const Offset &o : t)
        if (o.dx % 2 != 0 || o.dy % 2 != 0)
            throw "place offsets: the pattern picture halves them, so they must be even";
    // Reached in a constant-evaluated initialiser, so an odd offset becomes a compile error rather
    // than a run-time failure.
    return t;
}();

// ---- Rings ----------------------------------------------------------------

// "places clockwise", hot spot. The hot spot must lie at the centre of its
// places; rings 34 and 35 sit a pixel off the mirror images of 16 and 15,
// and those values stand as they are, so the check allows a pixel and a half.
struct NumberedRing {
    // The ring's own number, since the table below is not listed in number order.
    int number;
    Ring ring;
};

// Parses one ring's place list, rejecting unknown or repeated places and more than six. It also
// checks the length the ring number requires and that the hot spot sits within a pixel and a half
// of the places' mean. Ring 1 "1 6 18 7" has dx 34+34+74+74 = 216, a mean of 54, so hx = 54
// passes.
constexpr NumberedRing ring(int number, std::string_view placeList, int hx, int hy)
{
    Ring r{};
    TableReader in(placeList);
    int sumX = 0, sumY = 0;
    while (!in.atEnd()) {
        const int p = in.number();
        if (!validPlace(p))
            throw "ring table: no such place";
        for (int k = 0; k < r.length; ++k)
            if (r.places[k] == p)
                throw "ring table: place named twice";
        if (r.length == 6)
            throw "ring table: more than six places";
        r.places[r.length++] = std::uint8_t(p);
        sumX += kBuiltOffsets[p].dx;
        sumY += kBuiltOffsets[p].dy;
    }
    // Ring 0 needs six places, ring 7 (odd) four, and ring 8 (even) three.
    const int expected = number == 0 ? 6 : number % 2 == 1 ? 4 : 3;
    if (r.length != expected)
        throw "ring table: ring 0 has six places, odd rings four, even rings three";
    // The first place copied after the last lets a reader take places[k + 1] at the last k without
    // wrapping, as AnimateTurn does; Ring's array must therefore hold length + 1 entries.
    r.places[r.length] = r.places[0];
    r.hot = Offset{hx, hy};
    // The test is done in integers by scaling with the length. Ring 34 "17 34 35" has dy sum -196
    // and hy -64, so |3·(-64) + 196| = 4; 2·4 = 8 is not above 3·3 = 9, so it passes.
    if (2 * abs(r.length * hx - sumX) > 3 * r.length || 2 * abs(r.length * hy - sumY) > 3 * r.length)
        throw "ring table: hot spot away from the centre of its places";
    return {number, r};
}

// clang-format off
constexpr std::array<NumberedRing, kRings> kBuiltRings{{
    ring( 0, "1 2 3 4 5 6",   0,   0),
    ring( 1, "1 6 18 7",     54,   0),   ring(19, "2 9 23 10",     0,  74),
    ring( 2, "1 7 8",        54,  31),   ring(20, "10 23 24",    -20,  96),
    ring( 3, "1 8 9 2",      27,  47),   ring(21, "10 24 25 11", -47,  81),
    ring( 4, "2 9 10",        0,  62),   ring(22, "11 25 26",    -74,  65),
    ring( 5, "2 10 11 3",   -27,  47),   ring(23, "3 11 26 12",  -64,  37),
    ring( 6, "3 11 12",     -54,  31),   ring(24, "12 26 27",    -94,  31),
    ring( 7, "3 12 13 4",   -54,   0),   ring(25, "12 27 28 13", -94,   0),
    ring( 8, "4 13 14",     -54, -31),   ring(26, "13 28 29",    -94, -31),
    ring( 9, "4 14 15 5",   -27, -47),   ring(27, "4 13 29 14",  -64, -37),
    ring(10, "5 15 16",       0, -62),   ring(28, "14 29 30",    -74, -65),
    ring(11, "5 16 17 6",    27, -47),   ring(29, "14 30 31 15", -47, -81),
    ring(12, "6 17 18",      54, -31),   ring(30, "15 31 32",    -20, -96),
    ring(13, "7 18 36 19",   94,   0),   ring(31, "5 15 32 16",    0, -74),
    ring(14, "7 19 20",      94,  31),   ring(32, "16 32 33",     20, -96),
    ring(15, "1 7 20 8",     64,  37),   ring(33, "16 33 34 17",  47, -81),
    ring(16, "8 20 21",      74,  65),   ring(34, "17 34 35",     74, -64),
    ring(17, "8 21 22 9",    47,  81),   ring(35, "6 17 35 18",   65, -37),
    ring(18, "9 22 23",      20,  96),   ring(36, "18 35 36",     94, -31),
}};
// clang-format on

// Written in two columns like the designers' sheet; put back in ring order here.
constexpr std::array<Ring, kRings> kOrderedRings = [] {
    // There are as many slots as entries and a number may appear only once, so passing the check
    // proves each ring number 0..kRings-1 is present.
    std::array<Ring, kRings> t{};
    std::array<bool, kRings> seen{};
    for (const NumberedRing &r : kBuiltRings) {
        if (r.number < 0 || r.number >= kRings || seen[r.number])
            throw "ring table: every ring 0..36 exactly once";
        seen[r.number] = true;
        t[r.number] = r.ring;
    }
    return t;
}();

// ---- Playable rings and guide lines ---------------------------------------

constexpr std::array<std::int32_t, 13> kBuiltSmallRings{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Leaves out the even rings 2..12 of the small list; the larger board moves through the other 31.
constexpr std::array<std::int32_t, 31> kBuiltLargeRings{0,  1,  3,  5,  7,  9,  11, 13, 14, 15, 16,
                                                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                                        28, 29, 30, 31, 32, 33, 34, 35, 36};

// Reads exactly N "a-b" pairs separated by commas. Each end must be a place 1..places and the two
// ends must differ; trailing text beyond N pairs throws.
template <std::size_t N>
constexpr std::array<GuideLine, N> lines(std::string_view text, int places)
{
    std::array<GuideLine, N> t{};
    TableReader in(text);
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            in.expect(',');
        const int a = in.number();
        in.expect('-');
        const int b = in.number();
        if (a < 1 || a > places || b < 1 || b > places || a == b)
            throw "guide lines: place outside the layout";
        t[i] = GuideLine{std::uint8_t(a), std::uint8_t(b)};
    }
    if (!in.atEnd())
        throw "guide lines: more lines than counted";
    return t;
}

// The 18-place layout: the inner hexagon, spokes to the middle ring and the middle ring's own
// circle.
constexpr auto kBuiltSmallLines = lines<30>(
    "1-2, 2-3, 3-4, 4-5, 5-6, 6-1, "
    "1-7, 1-8, 2-9, 2-10, 3-11, 3-12, 4-13, 4-14, 5-15, 5-16, 6-17, 6-18, "
    "7-8, 8-9, 9-10, 10-11, 11-12, 12-13, 13-14, 14-15, 15-16, 16-17, 17-18, 18-7",
    kSmallDiscs);

// The 36-place layout has its own spokes and outer circle, so it is not the small set plus extra
// lines.
constexpr auto kBuiltLargeLines = lines<48>(
    "1-2, 2-3, 3-4, 4-5, 5-6, 6-1, "
    "1-19, 1-21, 2-22, 2-24, 3-25, 3-27, 4-28, 4-30, 5-31, 5-33, 6-34, 6-36, "
    "7-20, 8-20, 9-23, 10-23, 11-26, 12-26, 13-29, 14-29, 15-32, 16-32, 17-35, 18-35, "
    "19-21, 21-22, 22-24, 24-25, 25-27, 27-28, 28-30, 30-31, 31-33, 33-34, 34-36, 36-19, "
    "8-9, 10-11, 12-13, 14-15, 16-17, 18-7",
    kPlaces);

// Every place of a layout can be moved, and no playable ring leaves it.
template <std::size_t N>
constexpr bool coversLayout(const std::array<std::int32_t, N> &list, int places)
{
    // Fails on a ring that reaches past the layout's last place, and on any place that no listed
    // ring touches.
    std::array<bool, kPlaces + 1> covered{};
    for (const std::int32_t r : list) {
        const Ring &g = kOrderedRings[r];
        for (int k = 0; k < g.length; ++k) {
            if (g.places[k] > places)
                return false;
            covered[g.places[k]] = true;
        }
    }
    for (int p = 1; p <= places; ++p)
        if (!covered[p])
            return false;
    return true;
}
// With the check below, this proves that shuffling an 18-disc level never moves the untouched
// outer places, since only small-list rings are turned.
static_assert(coversLayout(kBuiltSmallRings, kSmallDiscs));
static_assert(coversLayout(kBuiltLargeRings, kPlaces));

// ---- Levels ---------------------------------------------------------------

constexpr std::array<std::int32_t, kMaxLevel + 1> kBuiltDiscCounts{0, 18, 18, 18, 18, 36, 36, 36, 36, 36, 36};

// "inner | middle | outer": 6, 12 and 18 codes; an 18-disc level stops after
// the middle ring and keeps 0 on the outer places.
constexpr Pattern patternRow(std::string_view text, int discs)
{
    // Fills places ring by ring (1..6, 7..18, 19..36), with '|' between rings. For 18 discs the
    // loop stops once place reaches 19, so no outer ring is read and those places stay 0.
    Pattern p{};
    TableReader in(text);
    constexpr int ringEnd[] = {6, 18, 36};
    int place = 1;
    for (int r = 0; r < 3 && place <= discs; ++r) {
        if (r > 0)
            in.expect('|');
        for (; place <= ringEnd[r]; ++place) {
            const int code = in.number();
            if (colourOf(code) < 1 || colourOf(code) > kColours || variantOf(code) >= kVariants)
                throw "patterns: a disc is colour 1..6 times ten plus face 0..2";
            p[place] = DiscCode(code);
        }
    }
    // Catches a row with fewer rings than the disc count needs, and text left over after the last
    // ring read.
    if (place != discs + 1 || !in.atEnd())
        throw "patterns: wrong number of discs on a ring";
    return p;
}

// The random level's fixed row; pattern() never returns it, because that level reads
// game.randomPattern instead.
constexpr Pattern unsetRow()
{
    Pattern p{};
    for (int place = 1; place <= kPlaces; ++place)
        p[place] = kUnset;
    return p;
}

// clang-format off
constexpr std::array<Pattern, kMaxLevel + 1> kBuiltPatterns{{
    Pattern{},
    /*  1 */ patternRow("11 11 31 31 51 51 | 11 11 11 11 31 31 31 31 51 51 51 51", 18),
    /*  2 */ patternRow("11 21 31 41 51 61 | 11 11 21 21 31 31 41 41 51 51 61 61", 18),
    /*  3 */ patternRow("11 11 21 21 31 31 | 41 41 41 41 51 51 51 51 61 61 61 61", 18),
    /*  4 */ patternRow("11 21 31 41 51 61 | 10 12 20 22 30 32 40 42 50 52 60 62", 18),
    /*  5 */ patternRow("11 21 31 41 51 61 | 11 11 21 21 31 31 41 41 51 51 61 61 | "
                        "11 11 11 21 21 21 31 31 31 41 41 41 51 51 51 61 61 61", 36),
    /*  6 */ patternRow("10 10 10 20 20 20 | 11 11 11 11 11 11 21 21 21 21 21 21 | "
                        "12 12 12 12 12 12 12 12 12 22 22 22 22 22 22 22 22 22", 36),
    /*  7 */ patternRow("12 22 22 32 32 12 | 10 12 22 20 20 22 32 30 30 32 12 10 | "
                        "12 12 12 22 22 22 22 22 22 32 32 32 32 32 32 12 12 12", 36),
    /*  8 */ patternRow("12 22 32 42 52 62 | 10 10 20 20 30 30 40 40 50 50 60 60 | "
                        "12 12 12 22 22 22 32 32 32 42 42 42 52 52 52 62 62 62", 36),
    /*  9 */ patternRow("11 21 31 11 21 31 | 11 11 21 21 31 31 11 11 21 21 31 31 | "
                        "41 11 51 51 21 61 61 31 41 41 11 51 51 21 61 61 31 41", 36),
    /* 10 */ unsetRow(),   // drawn at every set-up
}};
// clang-format on

static_assert(kBuiltPatterns[4][7] == 10 && kBuiltPatterns[9][36] == 41);

} // namespace

// Run-time copies of the compile-time tables, exposed to the painting and hit-testing code.
const std::array<Offset, kPlaces + 1> kPlaceOffsets = kBuiltOffsets;
const std::array<Ring, kRings> kRingTable = kOrderedRings;
const std::array<Pattern, kMaxLevel + 1> kLevelPatterns = kBuiltPatterns;
const std::array<std::int32_t, kMaxLevel + 1> kLevelDiscCounts = kBuiltDiscCounts;
const std::array<std::int32_t, 13> kSmallRingList = kBuiltSmallRings;
const std::array<std::int32_t, 31> kLargeRingList = kBuiltLargeRings;
const std::array<GuideLine, 30> kSmallGuideLines = kBuiltSmallLines;
const std::array<GuideLine, 48> kLargeGuideLines = kBuiltLargeLines;

int discCount(int level) { return kLevelDiscCounts[checkedLevel(level)]; }

// The layout follows from the disc count alone, so the ring and line lists for a level never
// disagree with its pattern.
bool isSmallLayout(int level) { return discCount(level) == kSmallDiscs; }

std::span<const std::int32_t> playableRings(int level)
{
    if (isSmallLayout(level))
        return kSmallRingList;
    return kLargeRingList;
}

std::span<const GuideLine> guideLines(int level)
{
    if (isSmallLayout(level))
        return kSmallGuideLines;
    return kLargeGuideLines;
}

const Pattern &pattern(const Game &game, int level)
{
    level = checkedLevel(level);
    // Only the random level depends on the game; every other level shares one fixed pattern.
    return level == kRandomLevel ? game.randomPattern : kLevelPatterns[level];
}

// Each disc moves to the next place in the ring's list, and the last one wraps to the first. Ring
// 2 "1 7 8" sends the disc on 1 to 7, the disc on 7 to 8 and the disc on 8 to 1. An out-of-range
// ring leaves the board unchanged.
void turnForward(Board &board, int ring)
{
    if (ring < 0 || ring >= kRings)
        return;
    const Ring &r = kRingTable[ring];
    const int last = r.length - 1;
    const DiscCode kept = board[r.places[last]];
    for (int k = last; k >= 1; --k)
        board[r.places[k]] = board[r.places[k - 1]];
    board[r.places[0]] = kept;
}

// The exact inverse of turnForward: each disc moves back one place and the first wraps to the
// last.
void turnBackward(Board &board, int ring)
{
    if (ring < 0 || ring >= kRings)
        return;
    const Ring &r = kRingTable[ring];
    const int last = r.length - 1;
    const DiscCode kept = board[r.places[0]];
    for (int k = 1; k <= last; ++k)
        board[r.places[k - 1]] = board[r.places[k]];
    board[r.places[last]] = kept;
}

void setUp(Game &game, int level, RandomSource &random)
{
    level = checkedLevel(level);

    // colours[c] is the sprite row used for colour c. It starts as c-1, and 1000 swaps of two
    // drawn slots (possibly the same slot) mix the rows, so each deal recolours the same patterns.
    for (int colour = 1; colour <= kColours; ++colour)
        game.colours[colour] = colour - 1;
    for (int i = 0; i < 1000; ++i) {
        const int a = random.random(kColours) + 1;
        const int b = random.random(kColours) + 1;
        std::swap(game.colours[a], game.colours[b]);
    }

    // Drawn whatever the level, so every set-up makes the same draws before the shuffle.
    for (int place = 1; place <= kPlaces; ++place) {
        const int colour = random.random(kColours);
        const int variant = random.random(kVariants);
        game.randomPattern[place] = DiscCode((colour + 1) * 10 + variant);
    }

    // Starts from the solved board and scrambles it only with legal turns, so every deal can be
    // undone by turns.
    game.board = pattern(game, level);

    const auto rings = playableRings(level);
    for (int step = 0; step < 5000; ++step) {
        const int ring = rings[random.random(static_cast<int>(rings.size()))];
        // n is drawn below the ring's length, so the ring turns forward 1..length times. A
        // four-place ring turned four times is back where it began, so a step may change nothing.
        const int n = random.random(kRingTable[ring].length);
        for (int k = 0; k <= n; ++k)
            turnForward(game.board, ring);
    }
}

bool isSolved(const Game &game, int level)
{
    // Only places 1..count are compared; outer places of an 18-disc level play no part.
    const Pattern &want = pattern(game, level);
    const int count = discCount(level);
    for (int place = 1; place <= count; ++place)
        if (game.board[place] != want[place])
            return false;
    return true;
}

// Accepts a game only if its numbers are consistent with the rules. The colour rows must be a
// permutation of 0..kColours-1, and slot 0 must be unused everywhere. Every random-pattern code
// must be valid, places past the level's count must match the pattern, and the board must hold the
// same multiset of discs as the pattern. It does not search for a sequence of turns.
bool possible(const Game &game, int level)
{
    if (level < kMinLevel || level > kMaxLevel)
        return false;
    std::array<std::int32_t, kColours> rows = {};
    std::copy(game.colours.begin() + 1, game.colours.end(), rows.begin());
    std::sort(rows.begin(), rows.end());
    for (int i = 0; i < kColours; ++i)
        if (rows[i] != i)
            return false;
    if (game.colours[0] != 0 || game.randomPattern[0] != kEmpty || game.board[0] != kEmpty)
        return false;
    for (int place = 1; place <= kPlaces; ++place) {
        const DiscCode c = game.randomPattern[place];
        if (colourOf(c) < 1 || colourOf(c) > kColours || variantOf(c) >= kVariants)
            return false;
    }
    const Pattern &want = pattern(game, level);
    const int count = discCount(level);
    for (int place = count + 1; place <= kPlaces; ++place)
        if (game.board[place] != want[place])
            return false;
    // Sorting both copies compares the discs as multisets; the order on the board is free.
    std::array<DiscCode, kPlaces> have{}, need{};
    std::copy(game.board.begin() + 1, game.board.begin() + 1 + count, have.begin());
    std::copy(want.begin() + 1, want.begin() + 1 + count, need.begin());
    std::sort(have.begin(), have.begin() + count);
    std::sort(need.begin(), need.begin() + count);
    return have == need;
}

bool play(Board &board, int level, Move m)
{
    // The ring list is fetched before the range test, and an out-of-range level is rejected by the
    // test that follows.
    const auto rings = playableRings(checkedLevel(level));
    if (level < kMinLevel || level > kMaxLevel || std::find(rings.begin(), rings.end(), m.target) == rings.end() ||
        (m.button != 0 && m.button != 1))
        return false;
    // Button 1 (right) turns forward and 0 (left) backward, the mapping Razid uses. Any rejected
    // move returns false before the board is touched.
    if (m.button == 1)
        turnForward(board, m.target);
    else
        turnBackward(board, m.target);
    return true;
}

// Top-left corner of a place's disc, 12 pixels up and left of its centre. An invalid place falls
// back to offset 0, the board's centre.
int discX(int place) { return kCentreX - 12 + kPlaceOffsets[validPlace(place) ? place : 0].dx; }
int discY(int place) { return kCentreY - 12 + kPlaceOffsets[validPlace(place) ? place : 0].dy; }

// Tests an open square of half-width kHotReach round each playable ring's hot spot. When squares
// overlap, the ring later in the list wins; a miss gives -1.
int hitRing(int level, int x, int y)
{
    int hit = -1;
    for (const std::int32_t r : playableRings(level)) {
        const int hx = kCentreX + kRingTable[r].hot.dx;
        const int hy = kCentreY + kRingTable[r].hot.dy;
        if (hx - kHotReach < x && x < hx + kHotReach && hy - kHotReach < y && y < hy + kHotReach)
            hit = r;
    }
    return hit;
}

} // namespace quirlo::razid
