#pragma once
// Whole-number zoom of the main window and its dialogs. Everything is built
// in its 1x pixels; zooming multiplies geometry, fonts, frame lines, button
// pictures and label pictures by the factor, always from the remembered 1x
// values, so a change applies at once and back again without drift.
// Pictures grow by pixel repetition (nearest neighbour), so the art stays
// sharp. Paint boxes keep their 500 x 333 canvas and scale only when showing.
//
// Dialogs follow without code of their own: an application-wide filter zooms
// every dialog laid out in fixed pixels when it is shown. A dialog that paints
// its own ground paints it through a ZoomPaint.
#include <QFont>
#include <QImage>
#include <QPainter>

class QWidget;

namespace quirlo {

constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;

int zoomFactor();
// Clamps to 1..4 and applies the factor at once to every visible zoomed
// window and to the tooltips; hidden dialogs follow when they are next shown.
void setZoomFactor(int factor);

// A font at the current zoom, from its 1x size: for what the zoom does not
// reach by itself (a menu made on the spot).
QFont zoomedFont(const QFont &at1x);

// Marks a window as zoomed (dialogs are by default) and brings it to the
// current factor now.
void zoomWindow(QWidget *window);

// For a window that may take any size (maximised, full screen): the zoom
// leaves the window's own size to its owner, who places the zoomed content
// with its top-left corner at origin. Otherwise as setZoomFactor. The first
// call comes before zoomWindow.
void setZoomFactorAt(QWidget *window, int factor, QPoint origin);
// Where the window's zoomed content sits inside it.
QPoint zoomOrigin(const QWidget *window);

// The factor a widget is shown at (1 for widgets never zoomed).
int widgetZoom(const QWidget *w);
// For a paintEvent that draws in 1x pixels: it draws into a 1x picture,
// which reaches the widget in whole-pixel blocks when the painter goes, so
// outlines and backdrops stay as sharp as at 1x, also on a scaled screen.
class ZoomPaint {
public:
    explicit ZoomPaint(QWidget *w);
    ~ZoomPaint();
    ZoomPaint(const ZoomPaint &) = delete;
    ZoomPaint &operator=(const ZoomPaint &) = delete;
    QPainter &painter() { return painter_; }

private:
    QWidget *widget_;
    QImage picture_;
    QPainter painter_;
};

// Installs the filter that zooms dialogs as they are shown. Idempotent.
void installZoomFilter();

} // namespace quirlo
