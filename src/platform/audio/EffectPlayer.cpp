/*
 * Converts each wave file once to 16-bit samples at the output rate and keeps them as shared
 * buffers, one slot per effect. play() passes a buffer to the output, which plays it on its sound
 * thread.
 */
#include "platform/audio/EffectPlayer.h"

#include "platform/audio/SoundOutput.h"
#include "platform/audio/Wave.h"

namespace quirlo {

EffectPlayer::EffectPlayer(std::shared_ptr<audio::Output> output)
    : output_(output ? std::move(output) : audio::SoundOutput::shared())
{
}

void EffectPlayer::load(const QList<QByteArray> &waveFiles)
{
    effects_.clear();
    for (const QByteArray &file : waveFiles) {
        const QByteArray pcm = waveToPcm16(parseWave(file), audio::kRate);
        const auto *p = reinterpret_cast<const std::int16_t *>(pcm.constData());
        auto samples = std::make_shared<std::vector<std::int16_t>>(p, p + pcm.size() / 2);
        // A file that yields no samples keeps a null slot, so numbers stay aligned and play()
        // skips it.
        effects_.push_back(samples->empty() ? nullptr : std::move(samples));
    }
    output_->prepare();
}

void EffectPlayer::play(int n)
{
    if (n < 1 || n > int(effects_.size()) || !effects_[std::size_t(n - 1)])
        return;
    output_->playEffect(effects_[std::size_t(n - 1)]);
}

} // namespace quirlo
