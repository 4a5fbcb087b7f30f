#pragma once
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace quirlo {

// Opens an address through the desktop; false when the desktop reports failure.
bool openAddress(const QString &url);
// Opens an address in the desktop's browser and tells `failed` (later, on the
// interface thread, while `context` lives) when none opens it. On Linux the
// opener is xdg-open, which starts even where no browser can be found and
// only then fails; its exit status is what tells.
void openAddress(const QString &url, QObject *context, const std::function<void()> &failed);

// A modal error message with one OK button.
void errorBox(QWidget *parent, const QString &title, const QString &text);

// Centres `dialog` over the main window's outer frame (the primary screen when
// there is none), even when that puts the dialog partly off the screen.
void centreOver(QWidget *dialog, const QWidget *mainWindow);

} // namespace quirlo
