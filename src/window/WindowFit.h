#pragma once
// The main window on its screen. The player's zoom is shown as far as the
// screen holds it; a first start picks a zoom that suits the screen; a
// maximised or full-screen window shows the largest zoom that fits, centred
// on a dark surround, and gives the player's zoom back when restored.
#include <QObject>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace quirlo {

// The largest zoom 1..4 at which a window of client size `window` at 1x,
// with `frame` pixels of title bar and borders that do not zoom, fits into
// `area`; 1 when not even that fits.
int largestFittingZoom(QSize window, QSize frame, QSize area);
// The zoom of a first start: the largest whose window takes at most three
// quarters of the available width and height, so the screen keeps room.
int openingZoom(QSize window, QSize frame, QSize available);

// False where the compositor places every window (Wayland): a position
// there means nothing, so none is written and a stored one is kept.
bool canPlaceWindows();

class WindowFit : public QObject {
public:
    // base: the window's client size at 1x. The window must not be of fixed
    // size, so that it can be maximised.
    WindowFit(QWidget *window, QSize base);

    // The stored zoom, or 0 when none is stored: open() then picks one.
    void start(int storedZoom);
    // Before the first showing, for the screen the window opens on.
    void open(const QScreen *screen);
    // The player's zoom, kept within limit(); the window takes its size.
    void choose(int zoom);

    // The zoom to save: the stored one until the player chooses another.
    int chosen() const;
    // The largest zoom whose window fits wholly into the available area of
    // its screen; 0 while the window fills the screen, where the zoom
    // follows the window.
    int limit() const;
    bool filling() const;
    // The window's frame, or where it goes back to while it fills the screen.
    QRect normalFrame() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QSize frame() const;
    int screenLimit(const QScreen *screen) const;
    void showNormalZoom(int zoom);
    void fitContent();
    void paintSurround();

    QWidget *window_;
    QSize base_;
    int chosen_ = 0;   // 0: none stored and none picked yet
    int normal_ = 1;   // the zoom shown while the window is not maximised
};

} // namespace quirlo
