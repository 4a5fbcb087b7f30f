/*
 * Maps the pointer over the paint box to playing-area pixels and asks the press map which target a
 * press there would turn, then sets the overlay's outline and a pointing-hand cursor to match.
 * Leaving the box, a blocking dialog, deactivation or hiding drops both. A press clears the
 * overlay first and brings the outline back once the event loop runs again. The hand_ flag limits
 * cursor calls to real changes.
 */
#include "assist/Preview.h"

#include "assist/Overlay.h"
#include "assist/PressMap.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace quirlo {

Preview::Preview(PaintBox *box, BoardOverlay *overlay, const PlayCycle &cycle, QWidget *window)
    : QObject(box), box_(box), overlay_(overlay), cycle_(cycle), window_(window)
{
    // Tracking makes MouseMove arrive with no button held; the filter on the window catches
    // dialogs and deactivation that the box itself never sees.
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
    // Comparing with the live target first spares the overlay's lookup while the pointer stays on
    // one target.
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
            // Dividing by the zoom gives playing-area pixels; floor sends -0.4 to -1 where an int
            // cast would give pixel 0.
            const QPointF pos = static_cast<QMouseEvent *>(e)->position() / box_->scale();
            pointer_ = QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
            inside_ = true;
            follow(pointer_);
            break;
        }
        case QEvent::Leave:
            inside_ = false;
            drop();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QPointF pos = static_cast<QMouseEvent *>(e)->position() / box_->scale();
            pointer_ = QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
            inside_ = true;
            overlay_->clearForPress();
            // The press blocks in its animation without handling events, so
            // this runs once it has ended: the pointer still rests on the
            // board and the outline comes back without waiting for a move.
            QTimer::singleShot(0, this, [this] {
                // If the press left a dialog open, the outline stays off until the next move.
                if (inside_ && !QApplication::activeModalWidget())
                    follow(pointer_);
            });
            break;
        }
        default:
            break;
        }
    } else if (o == window_) {
        switch (e->type()) {
        case QEvent::WindowBlocked:     // a dialog opened over the window
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            inside_ = false;   // the next move tells where the pointer is
            drop();
            break;
        default:
            break;
        }
    }
    // Never consumes an event, so the box and the window still handle every one.
    return false;
}

} // namespace quirlo
