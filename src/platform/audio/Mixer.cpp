#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quirlo::audio {

void Mixer::setMusic(MusicSource *music)
{
    music_ = music;
    musicAwake_ = false;
    // Only music is ever redone without the effects: a game without music
    // never pays for keeping them apart.
    if (music && effects_.empty())
        effects_.resize(std::size_t(kHistoryFrames));
}

void Mixer::startEffect(Samples effect)
{
    effect_ = std::move(effect);
    pos_ = 0;
}

bool Mixer::render(float *stereo, int frames)
{
    std::memset(stereo, 0, sizeof(float) * std::size_t(frames) * 2);
    if (musicAwake_)
        musicAwake_ = music_->render(stereo, frames);
    remember(stereo, frames);
    bool sounded = musicAwake_;
    if (effect_)
        sounded = true;
    mixEffect(stereo, frames, ringStart(frames));
    limit(stereo, frames);
    silent_ = sounded ? 0 : silent_ + frames;
    return sounded;
}

int Mixer::ringStart(int frames) const
{
    const int from = historyAt_ - std::min(frames, kHistoryFrames);
    return from < 0 ? from + kHistoryFrames : from;
}

int Mixer::redoWithEffect(float *stereo, int frames)
{
    frames = std::clamp(frames, 0, historyFill_);
    const int from = ringStart(frames);
    for (int i = 0; i < frames; ++i) {
        const int k = (from + i) % kHistoryFrames;
        stereo[2 * i] = history_[std::size_t(2 * k)];
        stereo[2 * i + 1] = history_[std::size_t(2 * k + 1)];
    }
    mixEffect(stereo, frames, from);
    limit(stereo, frames);
    if (frames > 0)
        silent_ = 0;
    return frames;
}

int Mixer::redoMusic(float *stereo, int frames)
{
    frames = std::clamp(frames, 0, historyFill_);
    const int from = ringStart(frames);
    std::memset(stereo, 0, sizeof(float) * std::size_t(frames) * 2);
    if (musicAwake_ && frames > 0)
        musicAwake_ = music_->render(stereo, frames);
    for (int i = 0; i < frames; ++i) {
        const int k = (from + i) % kHistoryFrames;
        history_[std::size_t(2 * k)] = stereo[2 * i];
        history_[std::size_t(2 * k + 1)] = stereo[2 * i + 1];
        const float effect = effects_.empty() ? 0.0f : effects_[std::size_t(k)];
        stereo[2 * i] += effect;
        stereo[2 * i + 1] += effect;
    }
    limit(stereo, frames);
    return frames;
}

void Mixer::mixEffect(float *stereo, int frames, int ringFrom)
{
    // The effects are kept apart as well, for when the music is redone.
    const int n = effect_ ? int(std::min(std::size_t(frames), effect_->size() - pos_)) : 0;
    const std::int16_t *s = effect_ ? effect_->data() + pos_ : nullptr;
    const int kept = std::max(0, frames - kHistoryFrames);
    for (int i = 0; i < frames; ++i) {
        const float v = i < n ? float(s[i]) * (1.0f / 32768.0f) : 0.0f;
        stereo[2 * i] += v;
        stereo[2 * i + 1] += v;
        if (i >= kept && !effects_.empty())
            effects_[std::size_t((ringFrom + i - kept) % kHistoryFrames)] = v;
    }
    if (!effect_)
        return;
    pos_ += std::size_t(n);
    if (pos_ >= effect_->size())
        effect_.reset();
}

void Mixer::remember(const float *music, int frames)
{
    for (int i = std::max(0, frames - kHistoryFrames); i < frames; ++i) {
        history_[std::size_t(2 * historyAt_)] = music[2 * i];
        history_[std::size_t(2 * historyAt_ + 1)] = music[2 * i + 1];
        historyAt_ = (historyAt_ + 1) % kHistoryFrames;
    }
    historyFill_ = std::min(kHistoryFrames, historyFill_ + frames);
}

void Mixer::limit(float *stereo, int frames)
{
    // An effect over the loudest bars of the music can add up past full
    // scale. The gain drops at once to what keeps the frame under the
    // ceiling, so nothing is ever clipped, and recovers with a time constant
    // of 50 ms, too slowly to be heard as distortion.
    constexpr float kRecover = 1.0f / (0.05f * float(kRate));
    for (int i = 0; i < frames; ++i) {
        float &l = stereo[2 * i], &r = stereo[2 * i + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        const float room = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = std::min(room, gain_ + (1.0f - gain_) * kRecover);
        l *= gain_;
        r *= gain_;
    }
}

} // namespace quirlo::audio
