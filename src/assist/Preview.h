#pragma once
// The preview under the pointer: while the pointer rests where a press would
// turn something, the overlay outlines what a left press turns and the
// pointer is a pointing hand. It costs nothing when idle: no timer, and the
// overlay repaints only when the target under the pointer changes.
#include <QObject>
#include <QPoint>

class QWidget;

namespace quirlo {

class BoardOverlay;
class PaintBox;
class PlayCycle;

class Preview : public QObject {
    Q_OBJECT
public:
    // Watches the box (pointer) and the window (dialogs, deactivation).
    Preview(PaintBox *box, BoardOverlay *overlay, const PlayCycle &cycle, QWidget *window);

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void follow(QPoint canvasPos);
    void drop();

    PaintBox *box_;
    BoardOverlay *overlay_;
    const PlayCycle &cycle_;
    QWidget *window_;
    bool enabled_ = true;
    bool hand_ = false;
    QPoint pointer_;        // the pointer's last place on the board, playing-area pixels
    bool inside_ = false;   // and it is still there
};

} // namespace quirlo
