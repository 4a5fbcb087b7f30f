#pragma once
// Short sound effects played from memory on an audio thread of their own,
// so a click keeps sounding while the user-interface thread sleeps in an
// animation. One effect at a time: a new one cuts off the one playing.
// Without an audio output everything here is silent and cheap.
#include "platform/Effects.h"

#include <QThread>
#include <atomic>

namespace quirlo {

class EffectWorker;

class EffectPlayer final : public Effects {
public:
    EffectPlayer();
    ~EffectPlayer() override;
    EffectPlayer(const EffectPlayer &) = delete;
    EffectPlayer &operator=(const EffectPlayer &) = delete;

    // Takes the effects as complete RIFF WAVE files (effect n is item n - 1),
    // converts them once and opens the audio output, all on the audio thread.
    void load(const QList<QByteArray> &waveFiles) override;
    // Starts effect n (1-based) and returns at once. Unknown numbers, empty or
    // unreadable effects and a missing audio device play nothing.
    void play(int n) override;

private:
    QThread thread_;
    EffectWorker *worker_ = nullptr;
};

} // namespace quirlo
