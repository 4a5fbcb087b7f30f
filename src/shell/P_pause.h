#pragma once
// "Game paused!": the player's break; the clock waits while it is up.
#include "shell/MessageDlg.h"

namespace quirlo {

class TPauseDlg : public TMessageDlg {
    Q_OBJECT
public:
    explicit TPauseDlg(QWidget *mainWindow);

    // A break can only end by going on, so Esc continues as well.
    void reject() override;

protected:
    // P and Pause, the keys that began the break, end it too.
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace quirlo
