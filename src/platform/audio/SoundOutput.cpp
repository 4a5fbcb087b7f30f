#include "platform/audio/SoundOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quirlo::audio {

namespace {

// The server asks for this much: short, so that the sound server's own
// latency stays short and an effect follows its click at once.
constexpr pa_usec_t kLatencyUs = 30000;
// Music is written this far ahead of its requests, so that it rides out
// stalls of a busy machine of several hundred milliseconds. An effect does
// not wait behind it: it is laid over what is queued, from just ahead of
// what the server takes next.
constexpr int kAheadFrames = kRate * 4 / 10;
constexpr pa_usec_t kMaxQueueUs = 1000000;
constexpr int kTopUpMs = 50;
constexpr int kRedoMarginFrames = kRate / 200;
// Quiet this long, the stream is corked: an idle game gets no wake-ups.
constexpr long kIdleFrames = kRate / 2;
// Music waiting for a server looks again after 250 ms, then every 500 ms:
// it comes back within half a second of the server's return, and a failed
// look at a missing socket costs next to nothing.
constexpr int kFirstRetryMs = 250;
constexpr int kLastRetryMs = 500;
// Effects may look for a server this often.
constexpr auto kEffectRetry = std::chrono::milliseconds(100);

void debug(const char *format, ...)
{
    static const bool on = std::getenv("QUIRLO_AUDIO_DEBUG") != nullptr;
    if (!on)
        return;
    std::va_list args;
    va_start(args, format);
    std::fputs("quirlo sound: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

pa_proplist *gameProperties()
{
    pa_proplist *p = pa_proplist_new();
    pa_proplist_sets(p, PA_PROP_APPLICATION_NAME, kAppName);
    pa_proplist_sets(p, PA_PROP_APPLICATION_ID, kIconName);
    pa_proplist_sets(p, PA_PROP_APPLICATION_ICON_NAME, kIconName);
    pa_proplist_sets(p, PA_PROP_MEDIA_ROLE, "game");
    return p;
}

// Empties the wake-up counter; the loop then takes the requests.
void onWake(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *)
{
    std::uint64_t n;
    [[maybe_unused]] const ssize_t got = ::read(fd, &n, sizeof n);
}

// An operation whose end nobody waits for.
void done(pa_operation *o)
{
    if (o)
        pa_operation_unref(o);
}

} // namespace

std::shared_ptr<SoundOutput> SoundOutput::shared()
{
    static std::mutex mutex;
    static std::weak_ptr<SoundOutput> one;
    std::lock_guard lock(mutex);
    std::shared_ptr<SoundOutput> out = one.lock();
    if (!out) {
        out = std::make_shared<SoundOutput>();
        one = out;
    }
    return out;
}

SoundOutput::SoundOutput()
{
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    loop_ = pa_mainloop_new();
    if (loop_ && wakeFd_ >= 0) {
        pa_mainloop_api *api = pa_mainloop_get_api(loop_);
        wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &onWake, this);
    }
    if (wakeEvent_)
        thread_ = std::thread([this] { run(); });
    else
        debug("no main loop for the sound thread");
}

SoundOutput::~SoundOutput()
{
    if (thread_.joinable()) {
        post([](Requests &r) { r.quit = true; });
        thread_.join();
    }
    if (wakeEvent_) {
        pa_mainloop_api *api = pa_mainloop_get_api(loop_);
        api->io_free(wakeEvent_);
    }
    if (loop_)
        pa_mainloop_free(loop_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

long SoundOutput::post(const std::function<void(Requests &)> &change)
{
    long ticket;
    {
        std::lock_guard lock(mutex_);
        change(requests_);
        ticket = ++posted_;
    }
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    return ticket;
}

void SoundOutput::playEffect(Samples effect)
{
    if (!effect || effect->empty())
        return;
    post([&](Requests &r) {
        r.effect = std::move(effect);
        r.newEffect = true;
    });
}

void SoundOutput::attachMusic(MusicSource *music)
{
    post([&](Requests &r) {
        r.music = music;
        r.newMusic = true;
    });
}

void SoundOutput::detachMusic(MusicSource *music)
{
    const long ticket = post([&](Requests &r) {
        if (r.newMusic && r.music != music)
            return;
        r.music = nullptr;
        r.newMusic = true;
    });
    if (!thread_.joinable())
        return;
    // The sound thread may be inside the source's render: wait until it has
    // let go, which is at most one buffer's rendering away.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return served_ >= ticket; });
}

void SoundOutput::wakeMusic()
{
    post([](Requests &r) { r.wake = true; });
}

void SoundOutput::prepare()
{
    post([](Requests &r) { r.connect = true; });
}

void SoundOutput::redoMusic()
{
    post([](Requests &r) { r.redoMusic = true; });
}

void SoundOutput::releaseMusic(MusicSource *music)
{
    post([&](Requests &r) { r.release = music; });
}

bool SoundOutput::takeRequests()
{
    Requests r;
    {
        std::lock_guard lock(mutex_);
        r = std::move(requests_);
        requests_ = Requests{};
        served_ = posted_;
    }
    changed_.notify_all();
    if (r.quit)
        return false;
    if (r.newMusic)
        mixer_.setMusic(r.music);
    if (r.redoMusic)
        redoAhead(&Mixer::redoMusic);
    // Only the source still attached: a detached one may be gone.
    if (r.release && r.release == mixer_.music())
        r.release->release();
    if (r.newEffect) {
        mixer_.startEffect(std::move(r.effect));
        redoAhead(&Mixer::redoWithEffect);
    }
    if (r.wake)
        mixer_.wakeMusic();
    if (r.connect && !context_) {
        lastTry_ = std::chrono::steady_clock::now();
        connectContext();
    }
    return true;
}

void SoundOutput::run()
{
    pthread_setname_np(pthread_self(), "quirlo-sound");
    while (takeRequests()) {
        tidy();
        if (mixer_.busy())
            sound();
        topUp();
        // Music waiting for a server wakes the loop to look again; playing
        // music, to keep its lead.
        int timeoutMs = mixer_.busy() && !context_ ? retryMs_ : -1;
        if (stream_ && !corked_ && mixer_.musicAwake())
            timeoutMs = kTopUpMs;
        if (pa_mainloop_prepare(loop_, timeoutMs < 0 ? -1 : timeoutMs * 1000) < 0 || pa_mainloop_poll(loop_) < 0 ||
            pa_mainloop_dispatch(loop_) < 0)
            break;
    }
    closeStream();
    closeContext();
    // Nobody waits for a thread that has ended.
    {
        std::lock_guard lock(mutex_);
        served_ = std::numeric_limits<long>::max();
    }
    changed_.notify_all();
}

void SoundOutput::sound()
{
    if (!context_) {
        const auto now = std::chrono::steady_clock::now();
        const auto wait = mixer_.hasEffect() ? std::chrono::duration_cast<std::chrono::milliseconds>(kEffectRetry)
                                             : std::chrono::milliseconds(retryMs_);
        if (now - lastTry_ >= wait) {
            lastTry_ = now;
            connectContext();
        }
        if (!context_) {
            // A late effect would only confuse: it is dropped.
            mixer_.dropEffect();
            return;
        }
    }
    if (!stream_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
        openStream();
    else if (stream_ && corked_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        // What the buffer still holds is silence: dropped, so the sound
        // starts at once.
        corked_ = false;
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 0, nullptr, nullptr));
        write(pa_stream_writable_size(stream_));
    }
}

void SoundOutput::connectContext()
{
    pa_proplist *props = gameProperties();
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), kAppName, props);
    pa_proplist_free(props);
    if (!context_)
        return;
    pa_context_set_state_callback(context_, &SoundOutput::onContextState, this);
    // No server of our own is started: without one the game is silent.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        debug("no sound server: %s", pa_strerror(pa_context_errno(context_)));
        closeContext();
        retryMs_ = std::clamp(retryMs_ * 2, kFirstRetryMs, kLastRetryMs);
    }
}

void SoundOutput::onContextState(pa_context *context, void *self)
{
    auto *out = static_cast<SoundOutput *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        out->retryMs_ = 0;
        if (out->mixer_.busy() && !out->stream_)
            out->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        debug("sound server lost: %s", pa_strerror(pa_context_errno(context)));
        // Dropped after the dispatch, outside the library's own call.
        out->contextBroken_ = true;
        break;
    default:
        break;
    }
}

void SoundOutput::openStream()
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(kRate), 2};
    pa_proplist *props = gameProperties();
    stream_ = pa_stream_new_with_proplist(context_, kAppName, &format, nullptr, props);
    pa_proplist_free(props);
    if (!stream_) {
        debug("no stream: %s", pa_strerror(pa_context_errno(context_)));
        mixer_.dropEffect();
        return;
    }
    pa_stream_set_state_callback(stream_, &SoundOutput::onStreamState, this);
    pa_stream_set_write_callback(stream_, &SoundOutput::onWrite, this);
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(pa_usec_to_bytes(kMaxQueueUs, &format));
    attr.tlength = std::uint32_t(pa_usec_to_bytes(kLatencyUs, &format));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(pa_usec_to_bytes(kLatencyUs / 3, &format));
    attr.fragsize = std::uint32_t(-1);
    // The timing is interpolated here, so where playback stands is known
    // without asking the server when an effect comes.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        debug("stream refused: %s", pa_strerror(pa_context_errno(context_)));
        streamBroken_ = true;
    }
}

void SoundOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *out = static_cast<SoundOutput *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        debug("stream ended: %s", pa_strerror(pa_context_errno(out->context_)));
        out->streamBroken_ = true;
    }
}

void SoundOutput::onWrite(pa_stream *, std::size_t bytes, void *self)
{
    static_cast<SoundOutput *>(self)->write(bytes);
}

void SoundOutput::write(std::size_t bytes)
{
    if (corked_ || bytes == std::size_t(-1))
        return;
    constexpr std::size_t kFrame = 2 * sizeof(float);
    while (bytes >= kFrame && !streamBroken_) {
        void *data = nullptr;
        std::size_t n = bytes;
        if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data)
            return;
        n = std::min(n, bytes);
        n -= n % kFrame;
        if (n == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        mixer_.render(static_cast<float *>(data), int(n / kFrame));
        pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= n;
    }
    // Long enough quiet that the last effect has left the buffer: rest.
    if (!mixer_.busy() && mixer_.silentFrames() >= kIdleFrames)
        rest_ = true;
}

int SoundOutput::queuedFrames(bool withSink) const
{
    pa_usec_t latency = 0;
    int negative = 0;
    if (!stream_ || corked_ || streamBroken_ || pa_stream_get_state(stream_) != PA_STREAM_READY ||
        pa_stream_get_latency(stream_, &latency, &negative) < 0 || negative)
        return -1;   // no timing yet, or nothing flows
    const pa_timing_info *info = pa_stream_get_timing_info(stream_);
    if (!withSink && info)
        latency -= std::min(latency, info->sink_usec);
    return int(std::min<pa_usec_t>(latency, kMaxQueueUs) * kRate / 1000000);
}

void SoundOutput::redoAhead(int (Mixer::*redo)(float *, int))
{
    // What the server has taken already stays; the rest is written again.
    const int frames = queuedFrames(false) - kRedoMarginFrames;
    if (frames <= 0)
        return;   // a resting stream starts afresh with the effect anyway
    redo_.resize(std::size_t(frames) * 2);
    const int done = (mixer_.*redo)(redo_.data(), frames);
    const std::size_t bytes = std::size_t(done) * 2 * sizeof(float);
    if (done > 0)
        pa_stream_write(stream_, redo_.data(), bytes, nullptr, -std::int64_t(bytes), PA_SEEK_RELATIVE);
}

void SoundOutput::topUp()
{
    if (!mixer_.musicAwake())
        return;
    const int queued = queuedFrames(true);
    const int frames = kAheadFrames - queued;
    if (queued < 0 || frames < kRate * kTopUpMs / 1000)
        return;
    redo_.resize(std::size_t(frames) * 2);
    mixer_.render(redo_.data(), frames);
    pa_stream_write(stream_, redo_.data(), std::size_t(frames) * 2 * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
}

void SoundOutput::tidy()
{
    if (contextBroken_) {
        contextBroken_ = false;
        closeStream();
        closeContext();
        mixer_.dropEffect();
        retryMs_ = std::clamp(retryMs_ * 2, kFirstRetryMs, kLastRetryMs);
        lastTry_ = std::chrono::steady_clock::now();
    }
    if (streamBroken_)
        closeStream();
    if (rest_ && stream_ && !corked_ && !mixer_.busy()) {
        corked_ = true;
        done(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
    rest_ = false;
}

void SoundOutput::closeStream()
{
    streamBroken_ = false;
    corked_ = false;
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY || pa_stream_get_state(stream_) == PA_STREAM_CREATING)
        pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void SoundOutput::closeContext()
{
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

} // namespace quirlo::audio
