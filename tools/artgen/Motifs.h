#pragma once
// Small pictures of the puzzles, shared by the splash and the toolbar.
#include <QPainter>

namespace artgen {

void zeduziHint(QPainter &p, QPointF c, qreal r);   // three interlocking rings of balls
void rodeHint(QPainter &p, QPointF c, qreal r);     // hexagonal plate with edge buttons
void razidHint(QPainter &p, QPointF c, qreal r);    // discs on concentric rings

} // namespace artgen
