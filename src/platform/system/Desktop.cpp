#include "platform/system/Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace quirlo {

bool openAddress(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

void errorBox(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void centreOver(QWidget *dialog, const QWidget *mainWindow)
{
    QRect main;
    if (mainWindow)
        main = mainWindow->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        main = screen->geometry();
    dialog->move(main.left() + (main.width() - dialog->width()) / 2,
                 main.top() + (main.height() - dialog->height()) / 2);
}

} // namespace quirlo
