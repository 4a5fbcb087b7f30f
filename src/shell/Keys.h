#pragma once
// Keys for every toolbar action, and for undo, redo, restart and hints. A
// toolbar key presses its button, so it does exactly what a press does,
// questions included.
#include <QString>

class QWidget;

namespace quirlo {

class HintControl;
class PlayCycle;

// Binds the keys on the main window, whose toolbar buttons are found by name.
// No key acts while a modal dialog is open.
void installKeys(QWidget *mainWindow, PlayCycle &cycle);
// H shows the next press of a solution, Ctrl+H makes it.
void installHintKeys(QWidget *mainWindow, HintControl &hints);

// The line naming the key of a toolbar button in the current language; empty
// for a button without one.
QString keyHint(const QString &buttonName);

// Puts each button's key line under its hint; call after the hints are set.
void addKeyHints(QWidget *mainWindow);

} // namespace quirlo
