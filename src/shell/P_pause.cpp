#include "shell/P_pause.h"

#include <QKeyEvent>

namespace quirlo {

TPauseDlg::TPauseDlg(QWidget *mainWindow)
    : TMessageDlg(mainWindow, {}, QRect(32, 21, 185, 24), 16, {"Spiel angehalten!", "Game paused!"},
                  {144, 94, {"Fortsetzen", "Continue"}, Glyph::Play})
{
}

void TPauseDlg::reject() { accept(); }

void TPauseDlg::keyPressEvent(QKeyEvent *e)
{
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A held key repeats: only a fresh press goes on, not the one that paused.
    if (plain && !e->isAutoRepeat() && (e->key() == Qt::Key_P || e->key() == Qt::Key_Pause)) {
        e->accept();
        accept();
        return;
    }
    TMessageDlg::keyPressEvent(e);
}

} // namespace quirlo
