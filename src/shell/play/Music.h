#pragma once
// The background music: the search for pieces beside the program, the music
// button's press and the check of every clock tick. No widget: the main
// window mirrors `down` and `enabled()` on its button, tests use a fake player.
#include "platform/audio/MusicPlayer.h"

#include <QString>
#include <QStringList>

namespace quirlo {

class Music {
public:
    Music(MusicPlayer &player, QString programDir);

    // At start: lists the "*.mid" files beside the program in name order
    // (the same on every machine) and opens the first without playing it.
    void search();
    // Whether a piece was found at start: the music button is usable.
    bool enabled() const { return enabled_; }
    // The music button's down state, as loaded from the settings.
    bool down = true;

    // After a press has toggled `down`: switched on, the next piece (wrapping
    // to the first) is loaded and played; switched off, the piece pauses.
    void MidiBtnClick();
    // First step of every clock tick: a piece that is wanted but not
    // playing (it ended, or never started) is played again.
    void check();
    // Music should be sounding: the clock timer must keep ticking for it.
    bool wanted() const { return enabled_ && down; }

private:
    void openCurrent();

    MusicPlayer &player_;
    QString programDir_;
    QStringList pieces_;
    int current_ = -1;
    bool enabled_ = false;
};

} // namespace quirlo
