/*
 * Builds the give-up question in 15-pixel text, with Yes accepting and No rejecting.
 */
#include "shell/P_new.h"

namespace quirlo {

TNewGameDlg::TNewGameDlg(QWidget *mainWindow)
    : TMessageDlg(mainWindow, {}, QRect(40, 13, 169, 37), 15,
                  {"Willst Du das Rätsel wirklich aufgeben?", "Do you really want to giveup the puzzle?"},
                  {92, 70, {"Ja", "Yes"}, Glyph::Check})
{
    addCancelButton({168, 70, {"Nein", "No"}, Glyph::Cross});
}

} // namespace quirlo
