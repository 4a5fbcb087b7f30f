#include "shell/Splasher.h"

#include "resources/Resources.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace quirlo {

TSplash::TSplash(QWidget *parent)
    // A dialog rather than Qt::SplashScreen: a splash-type window never ends
    // its modal run.
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(kWidth, kHeight);
    const QImage img = splashPicture();
    if (!img.isNull())
        picture_ = QPixmap::fromImage(img);

    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &TSplash::Timer1Timer);
    Timer1->start();
}

void TSplash::Timer1Timer() { closeSplash(); }

void TSplash::closeSplash()
{
    // Ticks keep coming after the splash has gone; they must not touch the
    // result of a later showing.
    if (isVisible())
        done(QDialog::Accepted);
}

void TSplash::showEvent(QShowEvent *e)
{
    // Centred on the main window's screen. Where the compositor places
    // windows (Wayland) this does nothing; being the main window's child,
    // the splash is placed with it there.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    QDialog::showEvent(e);
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawPixmap(rect(), picture_);
        return;
    }
    // Without the picture the splash still names the program.
    p.fillRect(rect(), QColor(236, 232, 220));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Quirlo\nV1.2"));
}

void TSplash::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    closeSplash();
}

} // namespace quirlo
