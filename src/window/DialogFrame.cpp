/*
 * Keeps fixed-size, titled dialogs out of minimized, maximized and full-screen states. An
 * application-wide event filter watches for window-state changes and strips those states again on
 * the next event-loop turn.
 */
#include "window/DialogFrame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace quirlo {

namespace {

constexpr Qt::WindowStates kNotForUs = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

bool fixedWithTitle(const QWidget *w)
{
    return qobject_cast<const QDialog *>(w) && w->isWindow() && !(w->windowFlags() & Qt::FramelessWindowHint) &&
           w->minimumSize() == w->maximumSize();
}

class DialogFrameGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::WindowStateChange || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!fixedWithTitle(w) || !(w->windowState() & kNotForUs))
            return false;
        // Changing the state inside its own change event would nest; right after it.
        QTimer::singleShot(0, w, [w = QPointer<QWidget>(w)] {
            if (!w || !(w->windowState() & kNotForUs))
                return;
            w->setWindowState(w->windowState() & ~kNotForUs);
            if (w->isVisible()) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
        // Returning false still delivers the state change to the widget itself.
        return false;
    }
};

} // namespace

void installDialogFrameGuard()
{
    static DialogFrameGuard *guard = nullptr;
    // Nothing is installed until a QApplication exists; calling again later installs the guard
    // once.
    if (!guard && qApp) {
        guard = new DialogFrameGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

} // namespace quirlo
