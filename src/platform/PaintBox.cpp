#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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
        repaint(r);
    });
}

void PaintBox::invalidate()
{
    dirty_ = true;
    update();
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    if (dirty_ && !painting_) {
        dirty_ = false;
        painting_ = true;
        if (onPaint)
            onPaint();
        painting_ = false;
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), canvas_.image(), r);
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
        const QPoint pos = event->position().toPoint();
        onMouseDown(button, pos.x(), pos.y());
    }
}

} // namespace quirlo
