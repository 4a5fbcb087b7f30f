#pragma once
// The give-up question, asked before a running puzzle is shuffled anew or
// changes its level. Accepted means yes.
#include "shell/MessageDlg.h"

namespace quirlo {

class TNewGameDlg : public TMessageDlg {
    Q_OBJECT
public:
    explicit TNewGameDlg(QWidget *mainWindow);
};

} // namespace quirlo
