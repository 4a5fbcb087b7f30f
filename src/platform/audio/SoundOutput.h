#pragma once
// The game's one playback stream on the desktop's sound server (PulseAudio,
// or PipeWire speaking its protocol), fed by a Mixer on a thread of its own.
// Only that thread touches the server: the other threads leave requests and
// return at once. The stream is opened when something first sounds and corked
// once all is quiet, so an idle game costs no wake-ups; a server that goes away is
// looked for again at the next sound. Without a server everything is silent.
#include "platform/audio/Mixer.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct pa_mainloop;
struct pa_context;
struct pa_stream;
struct pa_io_event;
struct pa_mainloop_api;

namespace quirlo::audio {

// The name the desktop shows beside the stream, and its icon.
inline constexpr const char *kAppName = "Quirlo";
inline constexpr const char *kIconName = "example.zintar.Quirlo";

class SoundOutput final : public Output {
public:
    // The process's one output, shared by the effects and the music.
    static std::shared_ptr<SoundOutput> shared();

    SoundOutput();
    ~SoundOutput() override;
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    void playEffect(Samples effect) override;
    void attachMusic(MusicSource *music) override;
    void detachMusic(MusicSource *music) override;
    void wakeMusic() override;
    void prepare() override;   // connects to the server
    void redoMusic() override;
    void releaseMusic(MusicSource *music) override;

private:
    struct Requests {
        Samples effect;
        bool newEffect = false;
        bool wake = false;
        bool connect = false;
        bool newMusic = false;
        MusicSource *music = nullptr;
        bool redoMusic = false;
        MusicSource *release = nullptr;
        bool quit = false;
    };
    long post(const std::function<void(Requests &)> &change);
    void run();
    bool takeRequests();
    void sound();
    void connectContext();
    void openStream();
    void closeStream();
    void closeContext();
    void tidy();
    void write(std::size_t bytes);
    void redoAhead(int (Mixer::*redo)(float *, int));
    void topUp();
    int queuedFrames(bool withSink) const;

    static void onContextState(pa_context *, void *self);
    static void onStreamState(pa_stream *, void *self);
    static void onWrite(pa_stream *, std::size_t bytes, void *self);

    std::mutex mutex_;
    std::condition_variable changed_;
    Requests requests_;
    long posted_ = 0;    // request batches left, and taken by the sound thread
    long served_ = 0;
    int wakeFd_ = -1;
    std::thread thread_;

    // The sound thread's own.
    pa_mainloop *loop_ = nullptr;
    pa_io_event *wakeEvent_ = nullptr;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    bool contextBroken_ = false;
    bool streamBroken_ = false;
    bool corked_ = false;
    bool rest_ = false;   // quiet long enough: cork after the dispatch
    Mixer mixer_;
    std::chrono::steady_clock::time_point lastTry_{};
    int retryMs_ = 0;   // music waiting for a server: next look after this long
    std::vector<float> redo_;
};

} // namespace quirlo::audio
