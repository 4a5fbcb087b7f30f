#include "platform/FluidMusicPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <fluidsynth.h>

namespace quirlo {

namespace {

// FluidSynth reports every missing device and soundfont on the terminal; the
// game goes on silently instead. QUIRLO_AUDIO_DEBUG=1 shows them again.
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
    fluid_settings_setnum(s, "synth.sample-rate", 44100.0);
    fluid_settings_setnum(s, "synth.gain", 1.0);
    fluid_settings_setint(s, "synth.polyphony", 96);
    // Loads only the samples of the instruments a piece selects: a full
    // General MIDI soundfont would otherwise cost well over 100 MB.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    // Background music needs no low latency; larger periods wake the CPU less.
    fluid_settings_setint(s, "audio.period-size", 1024);
    fluid_settings_setint(s, "audio.periods", 8);
    fluid_settings_setstr(s, "player.timing-source", "sample");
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

bool trackParses(const unsigned char *p, const unsigned char *end)
{
    unsigned char status = 0;
    while (p < end) {
        std::uint32_t delta, len;
        if (!readVarLen(p, end, delta) || p >= end)
            return false;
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
        p += bytes;
    }
    return false;   // no end-of-track event
}

// An audio output for the synthesizer: PulseAudio (PipeWire serves it too),
// else ALSA, or the driver $QUIRLO_AUDIO_DRIVER names. Null without a device.
fluid_audio_driver_t *makeDriver(fluid_settings_t *settings, fluid_synth_t *synth)
{
    const QByteArray chosen = qgetenv("QUIRLO_AUDIO_DRIVER");
    QList<QByteArray> drivers;
    if (!chosen.isEmpty())
        drivers << chosen;
    else {
        drivers << "pulseaudio";
        // Without a sound card ALSA only fills the terminal with complaints.
        if (QFileInfo::exists(QStringLiteral("/dev/snd")))
            drivers << "alsa";
    }
    for (const QByteArray &name : drivers) {
        fluid_settings_setstr(settings, "audio.driver", name.constData());
        if (fluid_audio_driver_t *driver = new_fluid_audio_driver(settings, synth))
            return driver;
    }
    return nullptr;
}

} // namespace

bool isPlayableMidi(const QByteArray &file)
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
            if (!trackParses(d + pos + 8, d + pos + 8 + len))
                return false;
            ++found;
        }
        pos += 8 + len;
    }
    return true;
}

QString findSoundfont()
{
    const QString env = qEnvironmentVariable("QUIRLO_SOUNDFONT");
    if (!env.isEmpty())
        return QFileInfo(env).isFile() ? env : QString();
    for (const char *path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2",
                             "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return QString::fromLatin1(path);
    }
    return {};
}

FluidMusicPlayer::FluidMusicPlayer(QString soundfont) : soundfont_(std::move(soundfont))
{
    ready_ = soundfont_.isEmpty();   // no soundfont: silent from the start
}

void FluidMusicPlayer::startSetUpLocked()
{
    // The first play sets up the synthesizer, on its own thread: a game
    // without music never pays for it, and the window never waits for it.
    if (!ready_ && !setUpThread_.joinable())
        setUpThread_ = std::thread([this] { setUp(); });
}

FluidMusicPlayer::~FluidMusicPlayer()
{
    if (setUpThread_.joinable())
        setUpThread_.join();
    std::lock_guard lock(mutex_);
    dropDriverLocked();
    dropPlayerLocked();
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

void FluidMusicPlayer::setUp()
{
    quietFluid();
    fluid_settings_t *settings = makeSettings();
    fluid_synth_t *synth = settings ? new_fluid_synth(settings) : nullptr;
    // No audio output, no soundfont: a machine without sound spends neither
    // the time nor the memory for the instruments.
    fluid_audio_driver_t *probe = synth ? makeDriver(settings, synth) : nullptr;
    const bool device = probe != nullptr;
    if (probe)
        delete_fluid_audio_driver(probe);
    const bool loaded =
        device && fluid_synth_sfload(synth, QFile::encodeName(soundfont_).constData(), 1) != FLUID_FAILED;
    std::lock_guard lock(mutex_);
    settings_ = settings;
    synth_ = synth;
    deviceFailed_ = !device;
    usable_ = loaded;
    ready_ = true;
    if (usable_ && wanted_)
        startLocked();
}

bool FluidMusicPlayer::open(const QString &file)
{
    QFile f(file);
    QByteArray data;
    if (f.open(QIODevice::ReadOnly) && f.size() < 16 * 1024 * 1024)
        data = f.readAll();
    std::lock_guard lock(mutex_);
    dropDriverLocked();
    dropPlayerLocked();
    wanted_ = false;
    piece_ = isPlayableMidi(data) ? data : QByteArray();
    return !piece_.isEmpty() && !(ready_ && !usable_);
}

void FluidMusicPlayer::play()
{
    std::lock_guard lock(mutex_);
    if (piece_.isEmpty())
        return;
    wanted_ = true;
    startSetUpLocked();
    if (ready_ && usable_)
        startLocked();
}

void FluidMusicPlayer::startLocked()
{
    if (deviceFailed_ || piece_.isEmpty())
        return;
    if (player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING && driver_)
        return;
    // A piece that has ended starts again from its beginning: a fresh player.
    if (player_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        dropDriverLocked();
        dropPlayerLocked();
    }
    if (!player_) {
        fluid_synth_system_reset(synth_);
        player_ = new_fluid_player(synth_);
        if (!player_ || fluid_player_add_mem(player_, piece_.constData(), size_t(piece_.size())) != FLUID_OK) {
            dropPlayerLocked();
            piece_.clear();
            return;
        }
    }
    fluid_player_play(player_);
    if (!driver_) {
        driver_ = makeDriver(settings_, synth_);
        if (!driver_) {
            deviceFailed_ = true;   // reported through isPlaying; never retried
            fluid_player_stop(player_);
        }
    }
}

void FluidMusicPlayer::dropDriverLocked()
{
    if (driver_) {
        delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
    }
}

void FluidMusicPlayer::dropPlayerLocked()
{
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_)
        fluid_synth_all_sounds_off(synth_, -1);
}

void FluidMusicPlayer::pause()
{
    std::lock_guard lock(mutex_);
    wanted_ = false;
    if (player_)
        fluid_player_stop(player_);   // keeps its place
    if (synth_)
        fluid_synth_all_sounds_off(synth_, -1);
    // No rendering while paused: the audio thread ends, the CPU rests.
    dropDriverLocked();
}

void FluidMusicPlayer::stop()
{
    std::lock_guard lock(mutex_);
    wanted_ = false;
    dropDriverLocked();
    dropPlayerLocked();
}

void FluidMusicPlayer::close()
{
    std::lock_guard lock(mutex_);
    wanted_ = false;
    dropDriverLocked();
    dropPlayerLocked();
    piece_.clear();
}

bool FluidMusicPlayer::isPlaying() const
{
    std::lock_guard lock(mutex_);
    if (!wanted_)
        return false;
    if (!ready_)
        return true;   // starts as soon as the synthesizer is set up
    return player_ && driver_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

QVector<qint16> FluidMusicPlayer::render(const QByteArray &midi, const QString &soundfont, double seconds)
{
    quietFluid();
    QVector<qint16> out;
    if (!isPlayableMidi(midi) || soundfont.isEmpty())
        return out;
    fluid_settings_t *settings = makeSettings();
    fluid_synth_t *synth = settings ? new_fluid_synth(settings) : nullptr;
    if (synth && fluid_synth_sfload(synth, QFile::encodeName(soundfont).constData(), 1) != FLUID_FAILED) {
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
