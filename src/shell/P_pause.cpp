#include "shell/P_pause.h"

namespace quirlo {

TPauseDlg::TPauseDlg(QWidget *mainWindow)
    : TMessageDlg(mainWindow, {}, QRect(32, 21, 185, 24), 16, {"Spiel angehalten!", "Game paused!"},
                  {144, 94, {"Fortsetzen", "Continue"}, Glyph::Play})
{
}

void TPauseDlg::reject() { accept(); }

} // namespace quirlo
