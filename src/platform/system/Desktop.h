#pragma once
#include <QString>

class QWidget;

namespace quirlo {

// Opens an address through the desktop; false when the desktop reports failure.
bool openAddress(const QString &url);

// A modal error message with one OK button.
void errorBox(QWidget *parent, const QString &title, const QString &text);

// Centres `dialog` over the main window's outer frame (the primary screen when
// there is none), even when that puts the dialog partly off the screen.
void centreOver(QWidget *dialog, const QWidget *mainWindow);

} // namespace quirlo
