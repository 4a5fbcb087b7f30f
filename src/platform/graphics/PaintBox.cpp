#include "platform/graphics/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quirlo {

namespace {
// Paint boxes drawing for a paint request right now. One box's drawing may
// reach another (the board's drawing updates the clock display); that one
// must not repaint then: a repaint nested in a paint request starts a second
// backing-store paint, and on a scaled screen (QT_SCALE_FACTOR=2) its end
// frees the surface the outer request is still painting on.
int g_painting = 0;
} // namespace

PaintBox::PaintBox(int width, int height, QWidget *parent)
    : QWidget(parent), canvas_(width, height)
{
    setFixedSize(width, height);
    // The canvas covers the whole box, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.setChangeHook([this](const QRect &r) {
        // Inside its own paint request the canvas goes out at its end anyway.
        if (painting_ || !isVisible())
            return;
        const int z = scale();
        const QRect shown(r.topLeft() * z, r.size() * z);
        if (g_painting > 0)
            update(shown);
        else
            repaint(shown);
    });
}

void PaintBox::invalidate()
{
    dirty_ = true;
    update();
}

void PaintBox::paintEvent(QPaintEvent *)
{
    if (dirty_ && !painting_) {
        dirty_ = false;
        painting_ = true;
        ++g_painting;
        if (onPaint)
            onPaint();
        --g_painting;
        painting_ = false;
    }
    QPainter p(this);
    // The whole canvas (Qt clips it to the region asked for), never a part
    // of it: at a fractional screen scale a part would land on other device
    // pixels than the whole, and seams would show. No smoothing: pixels stay
    // hard blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int z = scale();
    if (z != 1)
        p.scale(z, z);
    p.drawImage(QPoint(0, 0), canvas_.image());
}

int PaintBox::scale() const
{
    return std::max(1, width() / std::max(1, canvas_.width()));
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    int button;
    switch (event->button()) {
    case Qt::LeftButton: button = 0; break;
    case Qt::RightButton: button = 1; break;
    case Qt::MiddleButton: button = 2; break;
    default: event->ignore(); return;
    }
    event->accept();
    if (onMouseDown) {
        // The canvas pixel under the pointer, also between device pixels.
        const QPointF pos = event->position() / scale();
        onMouseDown(button, static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
    }
}

} // namespace quirlo
