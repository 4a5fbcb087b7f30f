#include "window/WindowFit.h"

#include "window/Zoom.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace quirlo {

namespace {
// Before the window is first shown its frame is not known yet: a title bar
// and thin borders, as most window managers and Qt's own Wayland frame draw.
const QSize kFrameGuess(6, 32);
const QColor kSurround(0x1c, 0x1a, 0x18);

bool fits(QSize window, QSize area) { return window.width() <= area.width() && window.height() <= area.height(); }
} // namespace

int largestFittingZoom(QSize window, QSize frame, QSize area)
{
    for (int z = kMaxZoom; z > kMinZoom; --z)
        if (fits(window * z + frame, area))
            return z;
    return kMinZoom;
}

int openingZoom(QSize window, QSize frame, QSize available)
{
    return largestFittingZoom(window, frame, available * 3 / 4);
}

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

WindowFit::WindowFit(QWidget *window, QSize base) : QObject(window), window_(window), base_(base)
{
    setZoomFactorAt(window_, zoomFactor(), QPoint());
    showNormalZoom(kMinZoom);
    window_->installEventFilter(this);
}

void WindowFit::start(int storedZoom)
{
    chosen_ = storedZoom > 0 ? std::clamp(storedZoom, kMinZoom, kMaxZoom) : 0;
    showNormalZoom(chosen_ ? std::min(chosen_, limit()) : kMinZoom);
}

void WindowFit::open(const QScreen *screen)
{
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    if (!chosen_)
        chosen_ = openingZoom(base_, frame(), available);
    showNormalZoom(std::min(chosen_, screenLimit(screen)));
}

void WindowFit::choose(int zoom)
{
    if (filling())
        return;
    const int z = std::clamp(zoom, kMinZoom, limit());
    // A step past the limit changes nothing, so the stored zoom stays.
    if (z == normal_ && window_->size() == base_ * z)
        return;
    chosen_ = z;
    showNormalZoom(z);
    if (!window_->isVisible())
        return;
    // Growing keeps the top-left corner; what would leave the screen moves back onto it.
    if (const QScreen *s = window_->screen()) {
        const QRect area = s->availableGeometry();
        const QRect frame = window_->frameGeometry();
        const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
        const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
        if (QPoint(x, y) != frame.topLeft())
            window_->move(QPoint(x, y));
    }
}

int WindowFit::chosen() const { return chosen_ ? chosen_ : normal_; }

int WindowFit::limit() const { return filling() ? 0 : screenLimit(window_->screen()); }

bool WindowFit::filling() const { return window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); }

QRect WindowFit::normalFrame() const
{
    const QRect frame = window_->frameGeometry();
    if (!filling())
        return frame;
    const QRect normal = window_->normalGeometry();
    const QPoint border = window_->geometry().topLeft() - frame.topLeft();
    return QRect(normal.topLeft() - border, normal.size() + frame.size() - window_->size());
}

QSize WindowFit::frame() const
{
    return window_->isVisible() ? window_->frameGeometry().size() - window_->size() : kFrameGuess;
}

int WindowFit::screenLimit(const QScreen *screen) const
{
    return screen ? largestFittingZoom(base_, frame(), screen->availableGeometry().size()) : kMaxZoom;
}

void WindowFit::showNormalZoom(int zoom)
{
    normal_ = zoom;
    if (filling())
        return;
    // The minimum keeps the board whole; it never exceeds what the screen
    // holds, so a maximised or full-screen size is always granted.
    const QSize size = base_ * zoom;
    window_->setMinimumSize(size);
    window_->resize(size);
    fitContent();
}

void WindowFit::fitContent()
{
    const int z = filling() ? largestFittingZoom(base_, QSize(), window_->size()) : normal_;
    const QSize content = base_ * z;
    const QPoint origin(std::max(0, (window_->width() - content.width()) / 2),
                        std::max(0, (window_->height() - content.height()) / 2));
    if (z != zoomFactor() || z != widgetZoom(window_) || origin != zoomOrigin(window_)) {
        setZoomFactorAt(window_, z, origin);
        window_->update();
    }
}

void WindowFit::paintSurround()
{
    const QRect content(zoomOrigin(window_), base_ * widgetZoom(window_));
    if (content.contains(window_->rect()))
        return;
    QPainter p(window_);
    for (const QRect &r : QRegion(window_->rect()).subtracted(content))
        p.fillRect(r, kSurround);
}

bool WindowFit::eventFilter(QObject *o, QEvent *e)
{
    if (o != window_)
        return false;
    switch (e->type()) {
    case QEvent::Resize:
        fitContent();
        break;
    case QEvent::WindowStateChange:
        fitContent();
        // Restored: the window takes the player's zoom again once the
        // window system has let go of the large size.
        if (!filling())
            QTimer::singleShot(0, this, [this] {
                if (!filling())
                    showNormalZoom(normal_);
            });
        break;
    case QEvent::Paint:
        paintSurround();
        break;
    default:
        break;
    }
    return false;
}

} // namespace quirlo
