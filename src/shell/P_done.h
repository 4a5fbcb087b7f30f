#pragma once
// "Hurrah, you did it!": shown when a puzzle is solved, before the best times.
#include "shell/MessageDlg.h"

namespace quirlo {

class TDoneDlg : public TMessageDlg {
    Q_OBJECT
public:
    explicit TDoneDlg(QWidget *mainWindow);
};

} // namespace quirlo
