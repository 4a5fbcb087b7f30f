#include "assist/Overlay.h"

#include "assist/PressMap.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace quirlo {

namespace {

constexpr int kAreaWidth = 500;
constexpr int kAreaHeight = 333;
constexpr qreal kHalo = 3.0;       // the dark line under the bright one
constexpr qreal kArrowW = 14.0;    // a hint's arrow, above the press spot
constexpr qreal kArrowH = 10.0;
constexpr qreal kPivotR = 3.5;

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

QPolygonF arrow(QPointF tip, int button)
{
    // Centred above the spot, pointing the way of the button: left or right.
    const qreal dir = button == 0 ? -1 : 1;
    const qreal y = tip.y() - 16;
    const qreal x0 = tip.x() - dir * kArrowW / 2, x1 = tip.x() + dir * kArrowW / 2;
    const qreal head = dir * 6;
    return QPolygonF({QPointF(x0, y - 2), QPointF(x1 - head, y - 2), QPointF(x1 - head, y - kArrowH / 2),
                      QPointF(x1, y), QPointF(x1 - head, y + kArrowH / 2), QPointF(x1 - head, y + 2),
                      QPointF(x0, y + 2)});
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

QRectF BoardOverlay::bounds(const Mark &m) const
{
    if (m.target == kNoTarget)
        return {};
    if (m.target == kLevelZone)
        return QRectF(levelZone(m.game)).adjusted(-kHalo - 2, -kHalo - 2, kHalo + 2, kHalo + 2);
    const auto targets = pressTargets(m.game, m.level);
    const PressTarget *t = findTarget(targets, m.target);
    if (!t)
        return {};
    QRectF r;
    for (const PieceShape &s : t->turns)
        r |= s.bounds;
    if (m.button == 0 || m.button == 1)
        r |= arrow(t->spot, m.button).boundingRect();
    return r.adjusted(-kHalo, -kHalo, kHalo, kHalo);
}

void BoardOverlay::change(Mark &slot, const Mark &to, bool now)
{
    if (slot.target == to.target && slot.game == to.game && slot.level == to.level && slot.button == to.button)
        return;
    const QRectF dirty = bounds(slot) | bounds(to);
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

void BoardOverlay::clearForPress()
{
    change(hint_, Mark{}, true);
    change(focus_, Mark{}, true);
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
    if (m.button == 0 || m.button == 1) {
        const QPolygonF a = arrow(t->spot, m.button);
        p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
        p.setBrush(colour);
        p.drawPolygon(a);
    }
}

void BoardOverlay::paintEvent(QPaintEvent *)
{
    const int game = cycle_.GameIndex;
    const auto centres = pivots(game, cycle_.level(game));
    const bool focus = live(focus_), hint = live(hint_);
    if (centres.empty() && !focus && !hint)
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
    if (hint)
        draw(p, hint_, QColor(0xff, 0xd2, 0x3c));
    if (focus)
        draw(p, focus_, Qt::white);
}

} // namespace quirlo
