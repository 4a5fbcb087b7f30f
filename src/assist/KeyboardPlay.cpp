#include "assist/KeyboardPlay.h"

#include "assist/Overlay.h"
#include "assist/PressMap.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <limits>

namespace quirlo {

KeyboardPlay::KeyboardPlay(QWidget *window, PaintBox *box, BoardOverlay *overlay, PlayCycle &cycle)
    : QObject(window), window_(window), box_(box), overlay_(overlay), cycle_(cycle)
{
    window_->installEventFilter(this);
    box_->installEventFilter(this);
}

void KeyboardPlay::hide()
{
    if (!shown_)
        return;
    shown_ = false;
    overlay_->setCursorTarget(kNoTarget);
    if (overlay_->focusTarget() == cursor_)
        overlay_->setFocusTarget(kNoTarget);
}

bool KeyboardPlay::visible() const
{
    // A game or level change takes the marks away; the next key shows them first.
    return shown_ && overlay_->cursorTarget() == cursor_;
}

void KeyboardPlay::show(int target)
{
    shown_ = true;
    cursor_ = target;
    if (target != BoardOverlay::kLevelZone)
        lastTarget_ = target;
    overlay_->setFocusTarget(target);
    overlay_->setCursorTarget(target);
}

void KeyboardPlay::move(int dx, int dy)
{
    const int game = cycle_.GameIndex;
    const auto targets = pressTargets(game, cycle_.level(game));
    if (targets.empty())
        return;
    const PressTarget *from = visible() ? findTarget(targets, cursor_) : nullptr;
    if (!visible() || (!from && cursor_ != BoardOverlay::kLevelZone)) {
        // The first arrow shows the cursor where the eye already is: on the
        // target under the pointer, else where it was, else on the first.
        int start = overlay_->focusTarget();
        if (!findTarget(targets, start))
            start = findTarget(targets, lastTarget_) ? lastTarget_ : targets.front().id;
        show(start);
        return;
    }
    const QPoint at = from ? from->spot : levelZone(game).center();
    // The nearest target that way, in a cone of 45 degrees either side if
    // there is one, else anywhere ahead; a sideways step counts double.
    const PressTarget *best = nullptr;
    long bestScore = std::numeric_limits<long>::max();
    bool bestInCone = false;
    for (const PressTarget &t : targets) {
        if (&t == from)
            continue;
        const int ahead = (t.spot.x() - at.x()) * dx + (t.spot.y() - at.y()) * dy;
        const int aside = std::abs((t.spot.x() - at.x()) * dy + (t.spot.y() - at.y()) * dx);
        if (ahead <= 0)
            continue;
        const bool inCone = aside <= ahead;
        const long score = long(ahead) + 2L * aside;
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = &t;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    if (best)
        show(best->id);
}

void KeyboardPlay::toggleLevelZone()
{
    if (!shown_ || cursor_ != BoardOverlay::kLevelZone) {
        show(BoardOverlay::kLevelZone);
        return;
    }
    const int game = cycle_.GameIndex;
    const auto targets = pressTargets(game, cycle_.level(game));
    if (const PressTarget *t = findTarget(targets, lastTarget_))
        show(t->id);
    else if (!targets.empty())
        show(targets.front().id);
}

void KeyboardPlay::press(int button)
{
    const int game = cycle_.GameIndex;
    const auto targets = pressTargets(game, cycle_.level(game));
    QPoint at;
    if (cursor_ == BoardOverlay::kLevelZone) {
        at = levelZone(game).center();
    } else if (const PressTarget *t = findTarget(targets, cursor_)) {
        at = t->spot;
    } else {
        // The level or game changed under the cursor: show it anew, press nothing.
        shown_ = false;
        move(1, 0);
        return;
    }
    const int was = cursor_;
    overlay_->clearForPress();
    cycle_.boxMouseDown(button, at.x(), at.y());
    if (!shown_)
        return;
    // Back on the same target when it is still there (a level change may drop it).
    const int nowGame = cycle_.GameIndex;
    const auto after = pressTargets(nowGame, cycle_.level(nowGame));
    if (was == BoardOverlay::kLevelZone || findTarget(after, was))
        show(was);
    else if (!after.empty())
        show(after.front().id);
}

bool KeyboardPlay::key(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain)
        return false;
    switch (k->key()) {
    case Qt::Key_Left: move(-1, 0); return true;
    case Qt::Key_Right: move(1, 0); return true;
    case Qt::Key_Up: move(0, -1); return true;
    case Qt::Key_Down: move(0, 1); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: toggleLevelZone(); return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace: {
        // A press goes only where the player sees the outline.
        if (!visible()) {
            move(1, 0);
            return true;
        }
        const bool right = k->key() == Qt::Key_Backspace || (k->key() == Qt::Key_Space && (mods & Qt::ShiftModifier));
        press(right ? 1 : 0);
        return true;
    }
    default:
        return false;
    }
}

bool KeyboardPlay::eventFilter(QObject *o, QEvent *e)
{
    if (o == box_ && e->type() == QEvent::MouseMove) {
        // Only a real move: Qt also sends one when a widget appears under a resting pointer.
        const QPointF at = static_cast<QMouseEvent *>(e)->globalPosition();
        if (at != lastPointer_)
            hide();
        lastPointer_ = at;
    } else if (o == box_ && e->type() == QEvent::MouseButtonPress) {
        hide();   // the mouse plays now; the next key shows the cursor again first
    }
    else if (o == window_ && e->type() == QEvent::KeyPress)
        return key(static_cast<QKeyEvent *>(e));
    return false;
}

} // namespace quirlo
