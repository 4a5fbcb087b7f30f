#pragma once
// A paint box whose canvas is a backing bitmap. A transfer to the canvas
// outside a paint request reaches the screen at once (repaint), so the frames
// of an animation show while the program blocks in Delay.
#include "platform/graphics/Bitmap.h"
#include <QWidget>
#include <functional>

namespace quirlo {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    PaintBox(int width, int height, QWidget *parent = nullptr);

    Bitmap &canvas() { return canvas_; }

    // Called when the box needs its content drawn anew; it draws into canvas().
    std::function<void()> onPaint;
    // Button 0 left, 1 right, 2 middle; x, y in canvas pixels.
    std::function<void(int button, int x, int y)> onMouseDown;

    // Asks for a full redraw through onPaint at the next paint.
    void invalidate();

    // Whole screen pixels per canvas pixel: the box may be shown larger than
    // its canvas (zoom); drawing and mouse positions stay in canvas pixels.
    int scale() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    Bitmap canvas_;
    bool dirty_ = true;
    bool painting_ = false;
};

} // namespace quirlo
