#pragma once
// A transparent layer over the playing area: the outline of what a press
// would turn (under the pointer or the keyboard cursor), a hint, and RAZID's
// pivots. It never draws into the playing area's canvas or WorkBitmap; it is
// a child of the paint box, so it is zoomed with it and painted over every
// frame the box shows, animations included.
#include <QWidget>

namespace quirlo {

class PaintBox;
class PlayCycle;

class BoardOverlay : public QWidget {
    Q_OBJECT
public:
    // Pass as a target to frame the puzzle's level zone (the keyboard's Tab).
    static constexpr int kLevelZone = -2;

    BoardOverlay(PaintBox *box, const PlayCycle &cycle);

    // The outline of what a left press on `target` (an id as the rules number
    // it) would turn at the present game and level; kNoTarget for none. It
    // lapses by itself when the game or the level changes.
    void setFocusTarget(int target);
    int focusTarget() const;
    // The keyboard cursor's own target, marked with corner brackets apart
    // from the outline of what it turns; kNoTarget for none. Lapses like the
    // outline.
    void setCursorTarget(int target);
    int cursorTarget() const;
    // A press is about to block the program in an animation or a dialog: the
    // outline and any hint (it was for this press) go, and the board shows it
    // before the press starts.
    void clearForPress();

    // A hint: `target` outlined in gold, with curved arrows the way a press
    // with `button` turns its pieces (0 left, 1 right, anything else: no
    // arrow). It stays until clearHint(), the next press on the board
    // (mouse or keyboard), a game or level change, or the next hint.
    void showHint(int target, int button = -1);
    void clearHint();
    int hintTarget() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Mark {
        int target = -1;
        int game = -1;
        int level = 0;
        int button = -1;
    };
    Mark markFor(int target, int button) const;
    bool live(const Mark &m) const;
    // Playing-area pixels, halo and arrows included; the cursor's brackets' with `brackets`.
    QRectF bounds(const Mark &m, bool brackets = false) const;
    void change(Mark &slot, const Mark &to, bool now);
    void draw(QPainter &p, const Mark &m, const QColor &colour) const;
    void drawBrackets(QPainter &p, const Mark &m) const;
    QRectF bracketBox(const Mark &m) const;
    qreal scale() const;

    const PlayCycle &cycle_;
    Mark focus_;
    Mark cursor_;   // button unused; its bounds are the brackets'
    Mark hint_;
};

} // namespace quirlo
