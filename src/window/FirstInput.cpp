/*
 * Filters every event sent through the application object. The first key, press, pointer move,
 * wheel or touch start unhooks the filter and runs the callback once. No event is swallowed.
 */
#include "window/FirstInput.h"

#include <QEvent>

namespace quirlo {

FirstInput::FirstInput(QObject *application, QObject *owner, std::function<void()> touched)
    : QObject(owner), application_(application), touched_(std::move(touched))
{
    application_->installEventFilter(this);
}

bool FirstInput::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        if (touched_) {
            application_->removeEventFilter(this);
            // Taken out first: the callback may open a window of its own.
            auto touched = std::move(touched_);
            // A moved-from std::function is left unspecified, so it is cleared to keep any later
            // event from calling again.
            touched_ = nullptr;
            touched();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

} // namespace quirlo
