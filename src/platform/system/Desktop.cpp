/*
 * Opens web addresses through the desktop, shows a modal error message and centres dialogs. The
 * callback form of openAddress runs xdg-open as a child process owned by `context` on Unix other
 * than macOS, and reports failure from its exit status or a failed start. Without xdg-open, and on
 * other systems, it falls back to QDesktopServices and posts `failed` through a zero-delay timer,
 * so the callback always comes later from the event loop.
 */
#include "platform/system/Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quirlo {

bool openAddress(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

void openAddress(const QString &url, QObject *context, const std::function<void()> &failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!openAddress(url))
            QTimer::singleShot(0, context, failed);
        return;
    }
    // Owned by the context: a browser that xdg-open waits for outlives it,
    // since ending the opener at exit ends only the opener.
    auto *process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A crash or any non-zero exit, such as xdg-open finding no browser, counts as failure; the
    // process is freed only after the signal returns.
    QObject::connect(process, &QProcess::finished, context, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, failed](QProcess::ProcessError e) {
        // When the start fails, finished is never emitted, so only this branch frees the process
        // and reports; other errors are left to finished.
        if (e == QProcess::FailedToStart) {
            process->deleteLater();
            failed();
        }
    });
    process->start(opener, {url});
#else
    if (!openAddress(url))
        QTimer::singleShot(0, context, failed);
#endif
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
    // For an 800 x 600 frame at (100, 50) and a 400 x 300 dialog, this gives (300, 200).
    dialog->move(main.left() + (main.width() - dialog->width()) / 2,
                 main.top() + (main.height() - dialog->height()) / 2);
}

} // namespace quirlo
