/*
 * Thin wrappers over Qt: opening an address with the desktop's default handler, and a modal error
 * dialog with one OK button.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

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

} // namespace quirlo
