#pragma once
// The background-music player as the shell drives it: one piece at a time,
// loaded by open, then played, paused, stopped and closed. A player that
// cannot sound (no synthesizer, no audio device, a damaged file) stays
// silent and says so through open's result and isPlaying; it never asks the
// user anything.
#include <QString>

namespace quirlo {

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Loads a piece without playing it; false when it cannot be played.
    virtual bool open(const QString &file) = 0;
    // Starts the loaded piece; after its end it starts again from the beginning.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isPlaying() const = 0;
};

} // namespace quirlo
