#include "assist/Overlay.h"

#include "assist/PressMap.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace quirlo {

namespace {

constexpr int kAreaWidth = 500;
constexpr int kAreaHeight = 333;
constexpr qreal kHalo = 3.0;       // the dark line under the bright one
constexpr qreal kArrowHead = 8.0;  // a hint's curved arrow: length of its head
constexpr qreal kArrowHalf = 4.5;  // and half its width
constexpr qreal kPivotR = 3.5;
constexpr qreal kBracketInset = 3.0;   // the cursor's corners, inside the target's hit box
constexpr qreal kBracketArm = 10.0;

QPolygonF hexagon(const QRectF &box)
{
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    QPolygonF h;
    for (int k = 0; k < 6; ++k) {
        const qreal a = 60.0 * k * M_PI / 180.0;
        h << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    return h;
}

// deg: clockwise from up, as the player reads a clock.
QPointF onArc(const TurnArrow &a, qreal deg)
{
    const qreal r = deg * M_PI / 180.0;
    return a.centre + QPointF(std::sin(r), -std::cos(r)) * a.radius;
}

// The arc runs over the top from one end to the other the way the pieces go;
// the head takes its last few pixels.
void arcAndHead(const TurnArrow &a, QPainterPath *arc, QPolygonF *head)
{
    const qreal way = a.clockwise ? 1 : -1;
    const qreal from = -way * a.span / 2, to = way * a.span / 2;
    const qreal headDeg = kArrowHead / a.radius * 180.0 / M_PI;
    const qreal base = to - way * headDeg;
    const int steps = std::max(4, int(std::abs(base - from) / 6));
    arc->moveTo(onArc(a, from));
    for (int i = 1; i <= steps; ++i)
        arc->lineTo(onArc(a, from + (base - from) * i / steps));
    const QPointF b = onArc(a, base), out = (b - a.centre) / a.radius;
    *head = QPolygonF({b + out * kArrowHalf, onArc(a, to), b - out * kArrowHalf});
}

QRectF arrowBounds(const TurnArrow &a)
{
    const qreal r = a.radius + kArrowHalf + 1;
    return QRectF(a.centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

} // namespace

BoardOverlay::BoardOverlay(PaintBox *box, const PlayCycle &cycle) : QWidget(box), cycle_(cycle)
{
    setObjectName(QStringLiteral("overlay"));
    // Built at 1x like the box, so the zoom grows both alike.
    setGeometry(0, 0, kAreaWidth, kAreaHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

qreal BoardOverlay::scale() const { return qreal(width()) / kAreaWidth; }

BoardOverlay::Mark BoardOverlay::markFor(int target, int button) const
{
    if (target == kNoTarget)
        return {};
    const int game = cycle_.GameIndex;
    const int level = cycle_.level(game);
    if (target != kLevelZone && !findTarget(pressTargets(game, level), target))
        return {};
    return {target, game, level, button};
}

bool BoardOverlay::live(const Mark &m) const
{
    // Targets depend on the game and the level only, so a mark set for both
    // still names a target; no list is built at every pointer move.
    return m.target != kNoTarget && m.game == cycle_.GameIndex && m.level == cycle_.level(m.game);
}

QRectF BoardOverlay::bracketBox(const Mark &m) const
{
    if (m.target == kLevelZone)
        return QRectF(levelZone(m.game)).adjusted(-kHalo - 4, -kHalo - 4, kHalo + 4, kHalo + 4);
    const auto targets = pressTargets(m.game, m.level);
    const PressTarget *t = findTarget(targets, m.target);
    if (!t)
        return {};
    // The press's own spot, whatever it turns: a DUREV dial's cell, a ring's
    // or plate's hit square.
    // Lines on pixel centres stay crisp at 1x.
    return QRectF(t->hit).adjusted(kBracketInset + 0.5, kBracketInset + 0.5, -kBracketInset - 0.5, -kBracketInset - 0.5);
}

QRectF BoardOverlay::bounds(const Mark &m, bool brackets) const
{
    if (m.target == kNoTarget)
        return {};
    if (brackets) {
        const QRectF b = bracketBox(m);
        return b.isEmpty() ? b : b.adjusted(-kHalo, -kHalo, kHalo, kHalo);
    }
    if (m.target == kLevelZone)
        return QRectF(levelZone(m.game)).adjusted(-kHalo - 2, -kHalo - 2, kHalo + 2, kHalo + 2);
    const auto targets = pressTargets(m.game, m.level);
    const PressTarget *t = findTarget(targets, m.target);
    if (!t)
        return {};
    QRectF r;
    for (const PieceShape &s : t->turns)
        r |= s.bounds;
    for (const TurnArrow &a : turnArrows(*t, m.button))
        r |= arrowBounds(a);
    return r.adjusted(-kHalo, -kHalo, kHalo, kHalo);
}

void BoardOverlay::change(Mark &slot, const Mark &to, bool now)
{
    if (slot.target == to.target && slot.game == to.game && slot.level == to.level && slot.button == to.button)
        return;
    const bool brackets = &slot == &cursor_;
    const QRectF dirty = bounds(slot, brackets) | bounds(to, brackets);
    slot = to;
    if (dirty.isEmpty())
        return;
    const qreal z = scale();
    const QRect shown = QRectF(dirty.topLeft() * z, dirty.size() * z).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (now)
        repaint(shown);
    else
        update(shown);
}

void BoardOverlay::setFocusTarget(int target) { change(focus_, markFor(target, -1), false); }

int BoardOverlay::focusTarget() const { return live(focus_) ? focus_.target : kNoTarget; }

void BoardOverlay::setCursorTarget(int target) { change(cursor_, markFor(target, -1), false); }

int BoardOverlay::cursorTarget() const { return live(cursor_) ? cursor_.target : kNoTarget; }

void BoardOverlay::clearForPress()
{
    change(hint_, Mark{}, true);
    change(focus_, Mark{}, true);
    change(cursor_, Mark{}, true);
}

void BoardOverlay::showHint(int target, int button) { change(hint_, markFor(target, button), false); }

void BoardOverlay::clearHint() { change(hint_, Mark{}, false); }

int BoardOverlay::hintTarget() const { return live(hint_) ? hint_.target : kNoTarget; }

void BoardOverlay::draw(QPainter &p, const Mark &m, const QColor &colour) const
{
    // A bright line on a dark halo: it shows on every colour a piece has.
    auto stroke = [&](const std::function<void()> &shape) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 170), kHalo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        shape();
        p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        shape();
    };
    if (m.target == kLevelZone) {
        const QRectF z = QRectF(levelZone(m.game)).adjusted(-1.5, -1.5, 1.5, 1.5);
        stroke([&] { p.drawRoundedRect(z, 3, 3); });
        return;
    }
    const auto targets = pressTargets(m.game, m.level);
    const PressTarget *t = findTarget(targets, m.target);
    if (!t)
        return;
    for (const PieceShape &s : t->turns) {
        if (s.kind == PieceShape::Circle)
            stroke([&] { p.drawEllipse(s.bounds); });
        else
            stroke([&, h = hexagon(s.bounds)] { p.drawPolygon(h); });
    }
    // The way the pieces go, not the button's side: on a clock face a left or
    // right arrow reads as a direction.
    for (const TurnArrow &a : turnArrows(*t, m.button)) {
        QPainterPath arc;
        QPolygonF head;
        arcAndHead(a, &arc, &head);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 200), 4.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(arc);
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(arc);
        p.setPen(QPen(QColor(0, 0, 0, 200), 1.2));
        p.setBrush(colour);
        p.drawPolygon(head);
    }
}

void BoardOverlay::drawBrackets(QPainter &p, const Mark &m) const
{
    const QRectF b = bracketBox(m);
    if (b.isEmpty())
        return;
    const qreal arm = std::min(kBracketArm, std::min(b.width(), b.height()) / 3);
    QPainterPath corners;
    for (const QPointF c : {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()}) {
        const qreal sx = c.x() == b.left() ? 1 : -1, sy = c.y() == b.top() ? 1 : -1;
        corners.moveTo(c + QPointF(sx * arm, 0));
        corners.lineTo(c);
        corners.lineTo(c + QPointF(0, sy * arm));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 190), 3.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(corners);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(corners);
}

void BoardOverlay::paintEvent(QPaintEvent *)
{
    const int game = cycle_.GameIndex;
    const auto centres = pivots(game, cycle_.level(game));
    const bool focus = live(focus_), hint = live(hint_), cursor = live(cursor_);
    if (centres.empty() && !focus && !hint && !cursor)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale(), scale());
    for (const QPoint c : centres) {
        // A brass pin: dark rim, warm face, a spark of light from the upper left.
        const QPointF at(c.x() + 0.5, c.y() + 0.5);
        QRadialGradient face(at - QPointF(1.2, 1.2), kPivotR * 1.6);
        face.setColorAt(0, QColor(0xfb, 0xe6, 0x9a));
        face.setColorAt(0.5, QColor(0xc8, 0x9b, 0x3c));
        face.setColorAt(1, QColor(0x7a, 0x55, 0x18));
        p.setPen(QPen(QColor(0x3a, 0x28, 0x0a), 1));
        p.setBrush(face);
        p.drawEllipse(at, kPivotR, kPivotR);
    }
    // The hint over the outline, so the cursor resting on the same pieces
    // never hides it; the cursor's brackets sit apart from both.
    if (focus)
        draw(p, focus_, Qt::white);
    if (hint)
        draw(p, hint_, QColor(0xff, 0xd2, 0x3c));
    if (cursor)
        drawBrackets(p, cursor_);
}

} // namespace quirlo
