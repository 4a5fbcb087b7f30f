#pragma once
// The quit question, asked when the main window is about to close. Accepted
// means yes. It stays above every other window so it cannot get lost.
#include "shell/MessageDlg.h"

namespace quirlo {

class TEndGameDlg : public TMessageDlg {
    Q_OBJECT
public:
    explicit TEndGameDlg(QWidget *mainWindow);
};

} // namespace quirlo
