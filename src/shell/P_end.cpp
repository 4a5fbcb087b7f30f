/*
 * Builds the quit question, above every window, with Yes at x 92 and No at x 168.
 */
#include "shell/P_end.h"

namespace quirlo {

TEndGameDlg::TEndGameDlg(QWidget *mainWindow)
    : TMessageDlg(mainWindow, Qt::WindowStaysOnTopHint, QRect(32, 13, 185, 37), 13,
                  {"Willst Du das Spiel wirklich beenden?", "Do you really want to end the game?"},
                  {92, 70, {"Ja", "Yes"}, Glyph::Check})
{
    // No rejects the dialog, so a rejected result means the program stays open.
    addCancelButton({168, 70, {"Nein", "No"}, Glyph::Cross});
}

} // namespace quirlo
