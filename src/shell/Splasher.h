#pragma once
// The splash window: the title picture, frameless and on top, centred on the
// screen; a child of the main window, so a compositor places it with it. It closes itself at the first tick of its 3 s timer (which runs
// from creation on) or at a click, so start-up time shortens its stay.
#include <QDialog>
#include <QPixmap>

class QTimer;

namespace quirlo {

class TSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    explicit TSplash(QWidget *parent = nullptr);

    QTimer *timer() const { return Timer1; }

    void Timer1Timer();

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void closeSplash();

    QPixmap picture_;
    QTimer *Timer1;
};

} // namespace quirlo
