#include "assist/Preview.h"

#include "assist/Overlay.h"
#include "assist/PressMap.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace quirlo {

Preview::Preview(PaintBox *box, BoardOverlay *overlay, const PlayCycle &cycle, QWidget *window)
    : QObject(box), box_(box), overlay_(overlay), cycle_(cycle), window_(window)
{
    box_->setMouseTracking(true);
    box_->installEventFilter(this);
    window_->installEventFilter(this);
}

void Preview::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (!on)
        drop();
}

void Preview::drop()
{
    overlay_->setFocusTarget(kNoTarget);
    if (hand_) {
        hand_ = false;
        box_->unsetCursor();
    }
}

void Preview::follow(QPoint canvasPos)
{
    if (!enabled_)
        return;
    const int game = cycle_.GameIndex;
    const int t = targetAt(game, cycle_.level(game), canvasPos.x(), canvasPos.y());
    if (t != overlay_->focusTarget())
        overlay_->setFocusTarget(t);
    const bool hand = t != kNoTarget;
    if (hand != hand_) {
        hand_ = hand;
        if (hand)
            box_->setCursor(Qt::PointingHandCursor);
        else
            box_->unsetCursor();
    }
}

bool Preview::eventFilter(QObject *o, QEvent *e)
{
    if (o == box_) {
        switch (e->type()) {
        case QEvent::MouseMove: {
            const QPointF pos = static_cast<QMouseEvent *>(e)->position() / box_->scale();
            follow(QPoint(int(std::floor(pos.x())), int(std::floor(pos.y()))));
            break;
        }
        case QEvent::Leave:
            drop();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            overlay_->clearForPress();
            break;
        default:
            break;
        }
    } else if (o == window_) {
        switch (e->type()) {
        case QEvent::WindowBlocked:     // a dialog opened over the window
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            drop();
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace quirlo
