#pragma once
// The thirteen ZEDUZI balls, their colours and symbols, and the mask they
// share on the sheet b2.bmp.
//
// Thirteen colours are more than hue alone can keep apart for every player,
// so each colour also carries a symbol: printed on its ball and set into the
// four corners of its platforms, where a resting ball leaves them visible.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace artgen::zeduzi {

constexpr int kBall = 23;   // a ball's square, and its mask's

enum class Symbol { TriangleUp, Disc, Square, Diamond, TriangleDown, Plus, Ring, Star, OpenSquare,
                    Cross, OpenDiamond, Bar, OpenTriangle };

struct BallColour {
    QColor base;
    Symbol symbol;
    bool darkSymbol;   // dark ink on light colours, light ink on dark ones
};

// Colour numbers 1..13. Hues spread round the wheel and over light and dark;
// the symbols keep apart what hue would not (red and green, blue and purple).
inline const std::array<BallColour, 13> kColours{{
    {QColor(214, 38, 30), Symbol::TriangleUp, false},     // 1 red
    {QColor(34, 150, 64), Symbol::Disc, false},           // 2 green
    {QColor(34, 86, 216), Symbol::Square, false},         // 3 blue
    {QColor(248, 208, 40), Symbol::Diamond, true},        // 4 yellow
    {QColor(242, 128, 22), Symbol::TriangleDown, true},   // 5 orange
    {QColor(126, 56, 178), Symbol::Plus, false},          // 6 purple
    {QColor(60, 200, 218), Symbol::Ring, true},           // 7 cyan
    {QColor(238, 110, 180), Symbol::Star, true},          // 8 pink
    {QColor(122, 76, 40), Symbol::OpenSquare, false},     // 9 brown
    {QColor(156, 218, 56), Symbol::Cross, true},          // 10 lime
    {QColor(150, 156, 166), Symbol::OpenDiamond, true},   // 11 grey
    {QColor(240, 236, 222), Symbol::Bar, true},           // 12 pearl
    {QColor(44, 44, 50), Symbol::OpenTriangle, false},    // 13 black
}};

// A symbol of size s (its bounding square) centred on c.
QPainterPath symbolPath(Symbol sym, QPointF c, qreal s);
// The colour's symbol in the ink that stands off it.
void drawSymbol(QPainter &p, const BallColour &col, QPointF c, qreal s);
// The one mask of all balls: black where a ball or its shadow covers.
QImage makeMask();
// Ball number colour (1..13), opaque wherever the mask covers.
QImage makeBall(int colour, const QImage &mask);

} // namespace artgen::zeduzi
