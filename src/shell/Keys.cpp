/*
 * Binds keyboard shortcuts on the main window. Most toolbar keys look up their button by object
 * name and click it, so they behave exactly like a press. Play keys call the play cycle or the
 * hint control directly. Every key goes through bindKeys, which ignores it while a modal dialog is
 * open. kKeyLines also supplies each button's key line for keyHint and addKeyHints.
 */
#include "shell/Keys.h"

#include "assist/HintControl.h"
#include "language/Language.h"
#include "shell/Main.h"
#include "shell/play/PlayCycle.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <functional>
#include <initializer_list>

namespace quirlo {

namespace {

// One tooltip line per toolbar button: the button's object name and its German and English text,
// chosen by pick().
struct KeyLine {
    const char *button;
    const char *de;
    const char *en;
};

const KeyLine kKeyLines[] = {
    {"MixBtn", "Taste: F2 oder Strg+N", "Key: F2 or Ctrl+N"},
    {"OptionBtn", "Tasten: Bild auf (linke Maustaste), Bild ab (rechte Maustaste)",
     "Keys: Page Up (left mouse button), Page Down (right mouse button)"},
    {"PauseBtn", "Taste: P oder Pause", "Key: P or Pause"},
    {"soundbtn", "Taste: S", "Key: S"},
    {"MidiBtn", "Taste: M", "Key: M"},
    {"HighScoreBtn", "Taste: Strg+B", "Key: Ctrl+B"},
    {"ExitBtn", "Taste: Strg+Q", "Key: Ctrl+Q"},
    {"DurevBtn", "Taste: Strg+1", "Key: Ctrl+1"},
    {"ZedUziBtn", "Taste: Strg+2", "Key: Ctrl+2"},
    {"RodeBtn", "Taste: Strg+3", "Key: Ctrl+3"},
    {"RazidBtn", "Taste: Strg+4", "Key: Ctrl+4"},
    {"TongueBtn", "Taste: Strg+L", "Key: Ctrl+L"},
    {"HelpBtn", "Taste: F1 (Hilfe zum Spiel, das gerade läuft)", "Key: F1 (help on the puzzle in play)"},
};

QToolButton *toolButton(QWidget *window, const char *name)
{
    return window->findChild<QToolButton *>(QString::fromLatin1(name));
}

// A shortcut on the main window that keeps quiet while any modal dialog is up
// (the splash included), even where the window system lets the key through.
void bindKeys(QWidget *window, std::initializer_list<QKeySequence> keys, std::function<void()> act, bool repeat = false)
{
    // Each sequence gets its own QShortcut owned by the window, and act is copied into every
    // connection. With repeat false a held key fires once; undo and redo pass true, so holding the
    // key keeps stepping.
    for (const QKeySequence &k : keys) {
        auto *s = new QShortcut(k, window);
        s->setAutoRepeat(repeat);
        QObject::connect(s, &QShortcut::activated, window, [act] {
            if (!QApplication::activeModalWidget())
                act();
        });
    }
}

void bindButton(QWidget *window, std::initializer_list<QKeySequence> keys, const char *name)
{
    // The button is looked up by name at each press, so a button missing from the window makes the
    // key do nothing.
    bindKeys(window, keys, [window, name] {
        if (QToolButton *b = toolButton(window, name))
            b->click();   // does nothing on a disabled button, like a press
    });
}

} // namespace

void installKeys(QWidget *window, PlayCycle &cycle)
{
    bindButton(window, {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)}, "MixBtn");
    // The level button acts on the press of a mouse button, left up, right down.
    for (const auto &[key, mouseButton] : {std::pair{Qt::Key_PageUp, 0}, std::pair{Qt::Key_PageDown, 1}}) {
        // The signal is emitted directly, which bypasses a disabled button's own behaviour, hence
        // the isEnabled check. 0 is the left mouse button and 1 the right.
        bindKeys(window, {QKeySequence(key)}, [window, mouseButton] {
            auto *b = qobject_cast<PressButton *>(toolButton(window, "OptionBtn"));
            if (b && b->isEnabled())
                emit b->pressedWith(mouseButton);
        });
    }
    bindButton(window, {QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}, "PauseBtn");
    bindButton(window, {QKeySequence(Qt::Key_S)}, "soundbtn");
    bindButton(window, {QKeySequence(Qt::Key_M)}, "MidiBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_B)}, "HighScoreBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, "ExitBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_1)}, "DurevBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_2)}, "ZedUziBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_3)}, "RodeBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_4)}, "RazidBtn");
    bindButton(window, {QKeySequence(Qt::CTRL | Qt::Key_L)}, "TongueBtn");
    // german() is read at each press, so help follows a language change made after binding.
    bindKeys(window, {QKeySequence(Qt::Key_F1)}, [&cycle] { cycle.PuzzleHelp(german()); });

    bindKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [&cycle] { cycle.Undo(); }, true);
    bindKeys(window, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         [&cycle] { cycle.Redo(); }, true);
    bindKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_R)}, [&cycle] { cycle.Restart(); });
    // Ctrl+T and Ctrl+G call TMainForm slots, so they are bound only when the window is a
    // TMainForm.
    if (auto *main = qobject_cast<TMainForm *>(window)) {
        bindKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_T)}, [main] { main->StatsClick(); });
        bindKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_G)}, [main] { main->PlayDealClick(); });
    }
}

void installHintKeys(QWidget *window, HintControl &hints)
{
    bindKeys(window, {QKeySequence(Qt::Key_H)}, [&hints] { hints.show(); });
    bindKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_H)}, [&hints] { hints.play(); });
}

QString keyHint(const QString &buttonName)
{
    // A linear scan over kKeyLines by object name; the first match wins.
    for (const KeyLine &k : kKeyLines)
        if (buttonName == QLatin1String(k.button))
            return pick(k.de, k.en);
    return {};
}

void addKeyHints(QWidget *window)
{
    // Appends a newline and the key line to whatever tooltip the button already has; buttons not
    // found by name are skipped.
    for (const KeyLine &k : kKeyLines)
        if (QToolButton *b = toolButton(window, k.button))
            b->setToolTip(b->toolTip() + QLatin1Char('\n') + pick(k.de, k.en));
}

} // namespace quirlo
