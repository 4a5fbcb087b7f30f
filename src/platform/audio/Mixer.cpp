#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace quirlo::audio {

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
    bool sounded = musicAwake_;
    if (effect_) {
        const std::size_t n = std::min(std::size_t(frames), effect_->size() - pos_);
        const std::int16_t *s = effect_->data() + pos_;
        for (std::size_t i = 0; i < n; ++i) {
            const float v = float(s[i]) * (1.0f / 32768.0f);
            stereo[2 * i] += v;
            stereo[2 * i + 1] += v;
        }
        pos_ += n;
        if (pos_ >= effect_->size())
            effect_.reset();
        sounded = sounded || n > 0;
    }
    for (int i = 0; i < frames * 2; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
    silent_ = sounded ? 0 : silent_ + frames;
    return sounded;
}

} // namespace quirlo::audio
