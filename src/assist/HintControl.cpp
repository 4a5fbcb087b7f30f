#include "assist/HintControl.h"

#include "assist/Overlay.h"
#include "language/Language.h"
#include "platform/graphics/PaintBox.h"
#include "shell/play/PlayCycle.h"

#include <QApplication>
#include <QToolTip>

namespace quirlo {

QString hintButtonWords(int button)
{
    return button == 0 ? pick("Tipp: hier die linke Maustaste (oder Leertaste)",
                              "Hint: the left mouse button here (or Space)")
                       : pick("Tipp: hier die rechte Maustaste (oder Umschalt+Leertaste)",
                              "Hint: the right mouse button here (or Shift+Space)");
}

HintControl::HintControl(PaintBox *box, BoardOverlay *overlay, PlayCycle &cycle)
    : QObject(box), box_(box), overlay_(overlay), cycle_(cycle)
{
    connect(&hints_, &Hints::ready, this, [this] {
        if (pending_ != Want::Nothing)
            ask(pending_);
    });
}

void HintControl::ask(Want want)
{
    pending_ = Want::Nothing;
    // A question or message is up: the board is not the player's just now.
    if (QApplication::activeModalWidget())
        return;
    const Puzzle *puzzle = cycle_.puzzle(cycle_.GameIndex);
    const auto board = puzzle ? HintBoard::of(*puzzle) : std::nullopt;
    if (!board)
        return;
    const Hints::Answer a = hints_.request(*board);
    switch (a.state) {
    case Hints::State::Thinking:
        pending_ = want;
        return;
    case Hints::State::Solved:
        return;
    case Hints::State::NoneInTime:
        QToolTip::showText(box_->mapToGlobal(box_->rect().center()),
                           pick("Es ist kein Tipp rechtzeitig gekommen.", "No hint came in time."), box_);
        return;
    case Hints::State::Ready:
        break;
    }
    // The first hint of a deal keeps its solve out of the best-times list.
    cycle_.markHelped();
    const QPoint at = board->pressPoint(a.move);
    if (want == Want::Show) {
        overlay_->showHint(a.move.target, a.move.button);
        // The arrows show the way; the words name the button (and its key).
        const qreal z = qreal(overlay_->width()) / 500;
        QToolTip::showText(overlay_->mapToGlobal(QPoint(qRound(at.x() * z), qRound(at.y() * z))),
                           hintButtonWords(a.move.button), overlay_);
        return;
    }
    overlay_->clearForPress();
    cycle_.boxMouseDown(a.move.button, at.x(), at.y());
}

} // namespace quirlo
