/*
 * Builds the solved message: one bold 16-pixel line and an OK button.
 */
#include "shell/P_done.h"

namespace quirlo {

TDoneDlg::TDoneDlg(QWidget *mainWindow)
    : TMessageDlg(mainWindow, {}, QRect(32, 20, 185, 21), 16, {"Hurra, geschafft!", "Hurrah, you did it!"},
                  {168, 70, {"OK", "OK"}, Glyph::Check})
{
}

} // namespace quirlo
