#pragma once
// The sound effects as the shell drives them: loaded once, then started by
// number. The player behind it lives in a module loaded after start-up.
#include <QByteArray>
#include <QList>

namespace quirlo {

class Effects {
public:
    virtual ~Effects() = default;
    // The effects as complete RIFF WAVE files (effect n is item n - 1).
    virtual void load(const QList<QByteArray> &waveFiles) = 0;
    // Starts effect n (1-based) and returns at once; unknown ones play nothing.
    virtual void play(int n) = 0;
};

} // namespace quirlo
