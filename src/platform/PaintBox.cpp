#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quirlo {

PaintBox::PaintBox(int width, int height, QWidget *parent)
    : QWidget(parent), canvas_(width, height)
{
    setFixedSize(width, height);
    // The canvas covers the whole box, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.setChangeHook([this](const QRect &r) {
        // Inside a paint request the canvas goes out at its end anyway; a
        // repaint from there would recurse.
        if (painting_ || !isVisible())
            return;
        const int z = scale();
        repaint(QRect(r.topLeft() * z, r.size() * z));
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
        if (onPaint)
            onPaint();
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
