#include "platform/audio/FluidMusicPlayer.h"

#include "platform/audio/SoundOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <fluidsynth.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quirlo {

namespace {

// FluidSynth reports every missing soundfont on the terminal; the game goes
// on silently instead. QUIRLO_AUDIO_DEBUG=1 shows them again.
void quietFluid()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("QUIRLO_AUDIO_DEBUG"))
            return;
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, [](int, const char *, void *) {}, nullptr);
    });
}

fluid_settings_t *makeSettings()
{
    fluid_settings_t *s = new_fluid_settings();
    if (!s)
        return nullptr;
    fluid_settings_setnum(s, "synth.sample-rate", double(audio::kRate));
    fluid_settings_setnum(s, "synth.gain", 1.0);
    fluid_settings_setint(s, "synth.polyphony", 96);
    // Loads only the samples of the instruments a piece selects, and lets
    // them go when no channel uses them: a whole General MIDI soundfont
    // ($QUIRLO_SOUNDFONT) would otherwise cost well over 100 MB.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    // The player advances with the rendered samples, so it keeps time with
    // what is heard and stops when the output does.
    fluid_settings_setstr(s, "player.timing-source", "sample");
    // The channels are prepared for each piece instead (prepareChannels).
    fluid_settings_setint(s, "player.reset-synth", 0);
    return s;
}

// A MIDI variable-length quantity; false when it runs past the end.
bool readVarLen(const unsigned char *&p, const unsigned char *end, std::uint32_t &v)
{
    v = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Walks a track's events to its end; `channelEvent(tick, status, data)` sees
// every channel message.
template<typename F>
bool trackParses(const unsigned char *p, const unsigned char *end, F channelEvent)
{
    unsigned char status = 0;
    std::uint64_t tick = 0;
    while (p < end) {
        std::uint32_t delta, len;
        if (!readVarLen(p, end, delta) || p >= end)
            return false;
        tick += delta;
        unsigned char b = *p;
        if (b == 0xff) {   // meta event
            if (end - p < 2)
                return false;
            const unsigned char type = p[1];
            p += 2;
            if (!readVarLen(p, end, len) || len > std::uint32_t(end - p))
                return false;
            p += len;
            if (type == 0x2f)
                return true;   // end of track
            continue;
        }
        if (b == 0xf0 || b == 0xf7) {   // system exclusive
            ++p;
            if (!readVarLen(p, end, len) || len > std::uint32_t(end - p))
                return false;
            p += len;
            continue;
        }
        if (b & 0x80) {
            status = b;
            ++p;
        } else if (!status) {
            return false;   // data byte with no running status
        }
        const int kind = status & 0xf0;
        const int bytes = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
        if (status >= 0xf0 || end - p < bytes)
            return false;
        for (int i = 0; i < bytes; ++i)
            if (p[i] & 0x80)
                return false;
        channelEvent(tick, status, p);
        p += bytes;
    }
    return false;   // no end-of-track event
}

} // namespace

namespace {
// Each channel's first note and first program change, in ticks.
struct ChannelUse {
    std::uint64_t firstNote[16];
    std::uint64_t firstProgram[16];
};
constexpr std::uint64_t kNever = ~std::uint64_t(0);

bool parseMidi(const QByteArray &file, ChannelUse *use)
{
    const auto *d = reinterpret_cast<const unsigned char *>(file.constData());
    const qsizetype n = file.size();
    if (n < 14 || std::memcmp(d, "MThd", 4) != 0)
        return false;
    const std::uint32_t headerLen = qFromBigEndian<quint32>(d + 4);
    const int format = qFromBigEndian<quint16>(d + 8);
    const int tracks = qFromBigEndian<quint16>(d + 10);
    const int division = qFromBigEndian<quint16>(d + 12);
    if (headerLen < 6 || headerLen > std::uint32_t(n - 8) || format > 2 || tracks < 1 || division == 0)
        return false;
    qsizetype pos = 8 + headerLen;
    int found = 0;
    while (found < tracks) {
        if (n - pos < 8)
            return false;
        const std::uint32_t len = qFromBigEndian<quint32>(d + pos + 4);
        if (len > std::uint32_t(n - pos - 8))
            return false;
        if (std::memcmp(d + pos, "MTrk", 4) == 0) {
            const auto seen = [use](std::uint64_t tick, unsigned char status, const unsigned char *data) {
                if (!use)
                    return;
                const int channel = status & 0x0f;
                if ((status & 0xf0) == 0x90 && data[1] > 0)
                    use->firstNote[channel] = std::min(use->firstNote[channel], tick);
                else if ((status & 0xf0) == 0xc0)
                    use->firstProgram[channel] = std::min(use->firstProgram[channel], tick);
            };
            if (!trackParses(d + pos + 8, d + pos + 8 + len, seen))
                return false;
            ++found;
        }
        pos += 8 + len;
    }
    return true;
}

// Only the instruments a piece plays are selected, so that only their
// samples are loaded: a channel that never sounds gets none (the default
// piano and drum kit alone cost some 15 MB), a channel that chooses its
// instrument before its first note gets it then. The rest of the state is
// what a reset gives.
void prepareChannels(fluid_synth_t *synth, const ChannelUse &use)
{
    fluid_synth_all_sounds_off(synth, -1);
    for (int c = 0; c < 16; ++c) {
        fluid_synth_cc(synth, c, 121, 0);   // reset all controllers
        fluid_synth_bank_select(synth, c, 0);
        if (use.firstNote[c] == kNever || use.firstProgram[c] <= use.firstNote[c])
            fluid_synth_unset_program(synth, c);
        else
            fluid_synth_program_change(synth, c, 0);   // the drum channel takes its drum kit
    }
}

ChannelUse channelUse(const QByteArray &midi)
{
    ChannelUse use;
    std::fill(std::begin(use.firstNote), std::end(use.firstNote), kNever);
    std::fill(std::begin(use.firstProgram), std::end(use.firstProgram), kNever);
    parseMidi(midi, &use);
    return use;
}
} // namespace

bool isPlayableMidi(const QByteArray &file)
{
    return parseMidi(file, nullptr);
}

QString findSoundfont()
{
    const QString env = qEnvironmentVariable("QUIRLO_SOUNDFONT");
    if (!env.isEmpty())
        return QFileInfo(env).isFile() ? env : QString();
    // The pieces are written for the game's own instruments, which lie
    // beside them: beside the program, or in ../share/quirlo/ once installed.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (exe.isEmpty())
        return {};
    const QDir own = QFileInfo(exe).absoluteDir();
    for (const QString &path : {own.filePath(QStringLiteral("quirlo.sf2")),
                                own.filePath(QStringLiteral("../share/quirlo/quirlo.sf2"))}) {
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

QByteArray readPiece(const QString &file)
{
    // Without O_NONBLOCK a FIFO named like a piece would hang the open.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxPieceBytes) {
        data.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        data.truncate(got);
    }
    ::close(fd);
    return data;
}

FluidMusicPlayer::FluidMusicPlayer(QString soundfont, std::shared_ptr<audio::Output> output)
    : soundfont_(std::move(soundfont)), output_(output ? std::move(output) : audio::SoundOutput::shared())
{
    ready_ = soundfont_.isEmpty();   // no soundfont: silent from the start
    worker_ = std::thread([this] { work(); });
    output_->attachMusic(this);
}

FluidMusicPlayer::~FluidMusicPlayer()
{
    output_->detachMusic(this);   // waits until the output has let go
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    work_.notify_all();
    worker_.join();
    dropPlayer();
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

void FluidMusicPlayer::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto busy = [this] { return quit_ || !toRead_.isEmpty() || (setUpWanted_ && !ready_); };
        if (releaseDue_)
            work_.wait_until(lock, releaseAt_, [&] { return busy() || !releaseDue_; });
        else
            work_.wait(lock, [&] { return busy() || releaseDue_; });
        if (quit_)
            return;
        if (releaseDue_ && !wanted_ && std::chrono::steady_clock::now() >= releaseAt_) {
            // Let go on the thread that renders with it.
            releaseDue_ = false;
            lock.unlock();
            output_->releaseMusic(this);
            lock.lock();
            continue;
        }
        if (!toRead_.isEmpty()) {
            const QString file = std::exchange(toRead_, QString());
            const long opened = opened_;
            lock.unlock();
            QByteArray data = readPiece(file);
            const bool playable = isPlayableMidi(data);
            lock.lock();
            if (opened != opened_)
                continue;   // opened something else meanwhile
            piece_ = playable ? std::make_shared<const QByteArray>(std::move(data)) : nullptr;
            damaged_ = !playable;
            ++pieceId_;
        } else if (setUpWanted_ && !ready_) {
            lock.unlock();
            setUp();
            lock.lock();
        } else {
            continue;   // the release is due later
        }
        if (wanted_ && piece_ && usable_) {
            lock.unlock();
            output_->wakeMusic();
            lock.lock();
        }
    }
}

void FluidMusicPlayer::setUp()
{
    // The first play sets up the synthesizer: a game without music never
    // pays for it, and the window never waits for it.
    quietFluid();
    fluid_settings_t *settings = makeSettings();
    fluid_synth_t *synth = settings ? new_fluid_synth(settings) : nullptr;
    const bool loaded = synth && fluid_synth_sfload(synth, QFile::encodeName(soundfont_).constData(), 0) != FLUID_FAILED;
    std::lock_guard lock(mutex_);
    settings_ = settings;
    synth_ = synth;
    usable_ = loaded;
    ready_ = true;
}

bool FluidMusicPlayer::switchOff()
{
    const bool was = wanted_;
    wanted_ = false;
    releaseDue_ = true;
    releaseAt_ = std::chrono::steady_clock::now() + releaseDelay_;
    work_.notify_all();
    return was;
}

bool FluidMusicPlayer::open(const QString &file)
{
    std::lock_guard lock(mutex_);
    wanted_ = false;
    ended_ = false;
    ++starts_;
    ++opened_;
    piece_.reset();
    damaged_ = false;
    ++pieceId_;
    toRead_ = file.isEmpty() ? QStringLiteral("/") : file;   // "/" is no piece: damaged
    work_.notify_all();
    return !(ready_ && !usable_);
}

void FluidMusicPlayer::play()
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if ((ready_ && !usable_) || damaged_ || opened_ == 0)
            return;
        if (ended_ || !wanted_) {
            // After its end a piece starts from its beginning; after a pause
            // it goes on.
            if (ended_)
                ++starts_;
            ended_ = false;
        }
        wanted_ = true;
        releaseDue_ = false;
        if (!ready_ && !setUpWanted_) {
            setUpWanted_ = true;
            work_.notify_all();
        }
        wake = ready_ && piece_;
    }
    if (wake)
        output_->wakeMusic();
}

// What is queued of the music is rendered again as it is now, so that it
// stops at once, not 0.4 s later.
void FluidMusicPlayer::pause()
{
    std::unique_lock lock(mutex_);
    const bool redo = switchOff();
    lock.unlock();
    if (redo)
        output_->redoMusic();
}

void FluidMusicPlayer::stop()
{
    std::unique_lock lock(mutex_);
    const bool redo = switchOff();
    ended_ = false;
    ++starts_;
    lock.unlock();
    if (redo)
        output_->redoMusic();
}

void FluidMusicPlayer::close()
{
    std::lock_guard lock(mutex_);
    switchOff();
    ended_ = false;
    ++starts_;
    ++opened_;
    toRead_.clear();
    piece_.reset();
    damaged_ = true;   // nothing to play until the next open
    ++pieceId_;
}

bool FluidMusicPlayer::isPlaying() const
{
    std::lock_guard lock(mutex_);
    if (!wanted_ || damaged_ || (ready_ && !usable_))
        return false;
    return !ended_;   // until set up and read, it counts as starting
}

bool FluidMusicPlayer::holdsSynth() const
{
    std::lock_guard lock(mutex_);
    return synth_ != nullptr || settings_ != nullptr;
}

void FluidMusicPlayer::setReleaseDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    releaseDelay_ = delay;
}

void FluidMusicPlayer::release()
{
    fluid_synth_t *synth;
    fluid_settings_t *settings;
    {
        std::lock_guard lock(mutex_);
        if (wanted_ || (!synth_ && !settings_))
            return;   // wanted again meanwhile, or nothing held
        synth = std::exchange(synth_, nullptr);
        settings = std::exchange(settings_, nullptr);
        ready_ = soundfont_.isEmpty();
        usable_ = false;
        setUpWanted_ = false;
    }
    // A paused piece goes on from here once the music is back.
    resumePiece_ = player_ ? playerPiece_ : -1;
    resumeStart_ = playerStart_;
    resumeTick_ = player_ ? fluid_player_get_current_tick(player_) : -1;
    dropPlayer();
    playerPiece_ = -1;
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
    scratch_ = {};
    // The synthesizer's tables lie scattered over the heap: handed back,
    // so that the process really shrinks.
    malloc_trim(0);
}

void FluidMusicPlayer::dropPlayer()
{
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
}

bool FluidMusicPlayer::render(float *stereo, int frames)
{
    std::shared_ptr<const QByteArray> piece;
    long pieceId, starts;
    bool wanted;
    fluid_synth_t *synth;
    {
        std::lock_guard lock(mutex_);
        synth = usable_ ? synth_ : nullptr;
        piece = piece_;
        pieceId = pieceId_;
        starts = starts_;
        wanted = wanted_;
    }
    if (!synth)
        return false;
    if (pieceId != playerPiece_ || starts != playerStart_) {
        // Another piece, or this one from its beginning: a fresh player.
        dropPlayer();
        fluid_synth_all_sounds_off(synth, -1);
        playerPiece_ = pieceId;
        playerStart_ = starts;
        playerEnded_ = false;
        if (piece) {
            prepareChannels(synth, channelUse(*piece));
            player_ = new_fluid_player(synth);
            if (player_ && fluid_player_add_mem(player_, piece->constData(), size_t(piece->size())) != FLUID_OK)
                dropPlayer();
        }
    }
    if (!player_)
        return false;
    if (!wanted) {
        if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) {
            fluid_player_stop(player_);   // keeps its place
            fluid_synth_all_sounds_off(synth, -1);
        }
        return false;
    }
    if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING && !playerEnded_) {
        fluid_player_play(player_);
        if (playerPiece_ == resumePiece_ && playerStart_ == resumeStart_ && resumeTick_ > 0)
            fluid_player_seek(player_, resumeTick_);
        resumePiece_ = -1;
    }
    scratch_.resize(std::size_t(frames) * 2);
    fluid_synth_write_float(synth, frames, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        stereo[i] += scratch_[i];
    // Over once the last event has played, though its notes still fade:
    // the next clock tick then starts the piece again without a gap.
    const int total = fluid_player_get_total_ticks(player_);
    if (!playerEnded_ && ((total > 0 && fluid_player_get_current_tick(player_) >= total) ||
                          fluid_player_get_status(player_) == FLUID_PLAYER_DONE)) {
        playerEnded_ = true;
        std::lock_guard lock(mutex_);
        if (starts_ == playerStart_)
            ended_ = true;
    }
    return fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING || fluid_synth_get_active_voice_count(synth) > 0;
}

QVector<qint16> FluidMusicPlayer::render(const QByteArray &midi, const QString &soundfont, double seconds)
{
    quietFluid();
    QVector<qint16> out;
    if (!isPlayableMidi(midi) || soundfont.isEmpty())
        return out;
    fluid_settings_t *settings = makeSettings();
    fluid_synth_t *synth = settings ? new_fluid_synth(settings) : nullptr;
    if (synth && fluid_synth_sfload(synth, QFile::encodeName(soundfont).constData(), 0) != FLUID_FAILED) {
        prepareChannels(synth, channelUse(midi));
        fluid_player_t *player = new_fluid_player(synth);
        if (player && fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            const int frames = int(seconds * 44100);
            out.resize(qsizetype(frames) * 2);
            constexpr int kBlock = 512;
            for (int done = 0; done < frames; done += kBlock) {
                const int n = std::min(kBlock, frames - done);
                fluid_synth_write_s16(synth, n, out.data() + 2 * done, 0, 2, out.data() + 2 * done, 1, 2);
            }
        }
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
    }
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
    return out;
}

} // namespace quirlo
