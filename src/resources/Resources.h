#pragma once
// Pictures held inside the program (drawn by tools/artgen and embedded).
#include <QIcon>
#include <QImage>
#include <QString>

namespace quirlo {

enum ResourceBitmap { rbDigitStrip = 0, rbDialogBackdrop = 1 };

// Item 0: the 121 x 20 digit strip; item 1: the 320 x 200 dialog backdrop.
QImage resourceBitmap(int item);
// The dialog backdrop ready to draw, one copy shared by every dialog.
QPixmap dialogBackdrop();
QImage splashPicture();   // 200 x 150
// The program's icon, 16 to 256 pixels, decoded whenever a size is asked for.
QIcon appIcon();
// The same for the main window's title bar and task switcher: up to 128 pixels.
QIcon windowIcon();
// A toolbar picture by name ("mix", "option", "pause", "sound", "music",
// "best", "exit", "durev", "zeduzi", "rode", "razid", "tongue", "help",
// "info", "zintar"). Pictures with a disabled state hold both images side by
// side, the normal one left.
QImage buttonPicture(const QString &name);

// Decodes the pictures the main window shows at once (toolbar, icon, digits),
// so start-up can do it beside other work: it may run on a thread
// of its own, even before the application object exists, as long as no
// other picture is loaded until it has finished.
void preloadPictures();

} // namespace quirlo
