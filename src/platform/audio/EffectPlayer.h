#pragma once
// The five effects, converted once for the game's output stream and started
// by number. Starting one only leaves a request for the sound thread.
#include "platform/audio/Effects.h"
#include "platform/audio/Mixer.h"

#include <memory>
#include <vector>

namespace quirlo {

class EffectPlayer final : public Effects {
public:
    explicit EffectPlayer(std::shared_ptr<audio::Output> output = nullptr);

    // Takes the effects as complete RIFF WAVE files (effect n is item n - 1)
    // and gets the output ready, so the first effect is as prompt as any.
    void load(const QList<QByteArray> &waveFiles) override;
    // Starts effect n (1-based), cutting off the one still playing, and
    // returns at once. Unknown numbers and unreadable effects play nothing.
    void play(int n) override;

private:
    std::shared_ptr<audio::Output> output_;
    std::vector<audio::Samples> effects_;
};

} // namespace quirlo
