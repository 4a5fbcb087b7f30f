#pragma once
// The hint in the window: H outlines the next press of a solution from the
// board in play, Ctrl+H makes that press as the player's own click would.
// The solver may answer later; the request then waits for it without holding
// the window, and is dropped when a dialog has come up meanwhile.
#include "assist/Hints.h"

#include <QObject>

namespace quirlo {

class BoardOverlay;

// The words beside a shown hint: which button (and key) makes the press.
QString hintButtonWords(int button);
class PaintBox;
class PlayCycle;

class HintControl final : public QObject {
    Q_OBJECT
public:
    HintControl(PaintBox *box, BoardOverlay *overlay, PlayCycle &cycle);

    void show() { ask(Want::Show); }
    void play() { ask(Want::Play); }

private:
    enum class Want { Nothing, Show, Play };
    void ask(Want want);

    PaintBox *box_;
    BoardOverlay *overlay_;
    PlayCycle &cycle_;
    Hints hints_;
    Want pending_ = Want::Nothing;
};

} // namespace quirlo
