#pragma once
// Play by keyboard. The arrow keys move a cursor among the current puzzle's
// press targets (the spots the preview outlines), to the nearest one in that
// direction; Space or Enter presses the left button there, Shift+Space or
// Backspace the right one. Tab moves the cursor to the level zone, where the
// same keys act as the level button. The cursor appears at the first arrow
// key and hides at the next mouse move. A key press goes down exactly the
// road of a mouse press at the target's spot.
#include <QObject>
#include <QPointF>

class QKeyEvent;
class QWidget;

namespace quirlo {

class BoardOverlay;
class PaintBox;
class PlayCycle;

class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    KeyboardPlay(QWidget *window, PaintBox *box, BoardOverlay *overlay, PlayCycle &cycle);

    bool cursorShown() const { return shown_; }
    // The target under the cursor (BoardOverlay::kLevelZone on the level zone).
    int cursor() const { return cursor_; }
    void hide();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool key(QKeyEvent *k);
    bool visible() const;
    void show(int target);
    void move(int dx, int dy);
    void toggleLevelZone();
    void press(int button);

    QWidget *window_;
    PaintBox *box_;
    BoardOverlay *overlay_;
    PlayCycle &cycle_;
    bool shown_ = false;
    int cursor_ = -1;
    int lastTarget_ = -1;   // where Tab returns to from the level zone
    QPointF lastPointer_;
};

} // namespace quirlo
