#pragma once
// What the one output stream plays: the current effect over the music. Runs
// only on the thread that feeds the stream; nothing here locks or waits.
#include <cstdint>
#include <memory>
#include <vector>

namespace quirlo::audio {

constexpr int kRate = 44100;   // frames per second of the stream, stereo float

// A sound that renders itself into the stream, such as the synthesizer.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Adds `frames` stereo frames to `stereo` (on the stream's thread); false
    // when it has nothing to sound now and needs no further calls until woken.
    virtual bool render(float *stereo, int frames) = 0;
    // Lets go what it holds while silent (on the stream's thread, when it
    // asked for this through Output::releaseMusic).
    virtual void release() {}
};

// No frame leaves the mixer louder than this (-1.2 dBFS).
constexpr float kCeiling = 0.87f;

using Samples = std::shared_ptr<const std::vector<std::int16_t>>;   // mono, kRate

class Mixer {
public:
    // A new effect cuts off the one still playing.
    void startEffect(Samples effect);
    void setMusic(MusicSource *music);
    MusicSource *music() const { return music_; }
    // The music has something to sound again after it said it had not.
    void wakeMusic() { musicAwake_ = music_ != nullptr; }
    bool musicAwake() const { return musicAwake_; }
    // An effect or the music still wants the stream.
    bool busy() const { return effect_ || musicAwake_; }
    bool hasEffect() const { return bool(effect_); }
    // The effect is dropped unheard (the output went away under it).
    void dropEffect() { effect_.reset(); }

    // Fills `stereo` (frames x 2) and tells whether anything sounded in it.
    bool render(float *stereo, int frames);
    // The music is written far ahead; a new effect is laid over the last
    // `frames` frames of it again, from the music kept since, so that it
    // starts now rather than after the whole buffer. Fills `stereo` and
    // returns how many frames it could redo (at most kHistoryFrames).
    int redoWithEffect(float *stereo, int frames);
    static constexpr int kHistoryFrames = kRate * 6 / 10;
    // The music changed (switched off, or another piece): the last `frames`
    // frames are rendered again from the music as it is now, over the
    // effects they held, so a switch-off is heard at once. Returns how many
    // frames it could redo.
    int redoMusic(float *stereo, int frames);
    // Frames of silence rendered since the last sound: the stream rests
    // once the last effect has surely left the buffer.
    long silentFrames() const { return silent_; }

private:
    void limit(float *stereo, int frames);
    void mixEffect(float *stereo, int frames, int ringFrom);
    int ringStart(int frames) const;
    void remember(const float *music, int frames);

    Samples effect_;
    std::size_t pos_ = 0;
    MusicSource *music_ = nullptr;
    bool musicAwake_ = false;
    long silent_ = 0;
    float gain_ = 1.0f;   // the limiter's, 1 while nothing comes near full scale
    std::vector<float> history_ = std::vector<float>(std::size_t(kHistoryFrames) * 2);   // the music alone, a ring
    std::vector<float> effects_;   // the effects alone, mono, beside it once there is music
    int historyAt_ = 0;
    int historyFill_ = 0;
};

// An output a player hands its sound to; the real one is SoundOutput. Every
// call returns at once, from any thread, except detachMusic, which waits
// until the source is no longer in use.
class Output {
public:
    virtual ~Output() = default;
    virtual void playEffect(Samples effect) = 0;
    virtual void attachMusic(MusicSource *music) = 0;
    virtual void detachMusic(MusicSource *music) = 0;
    // The attached music has something to sound again.
    virtual void wakeMusic() = 0;
    // Gets ready ahead of the first sound, so that it comes promptly.
    virtual void prepare() {}
    // The attached music changed: what is queued of it is rendered again.
    virtual void redoMusic() {}
    // Calls the source's release on the thread that renders it.
    virtual void releaseMusic(MusicSource *) {}
};

} // namespace quirlo::audio
