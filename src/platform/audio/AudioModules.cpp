/*
 * Finds each sound module in the search folders, maps it with dlopen on a thread of its own and
 * hands its factory back through a queued call, so callbacks always run on the loader's thread
 * after load() has returned. requestEffects and requestMusic turn that factory into an owned
 * object, or null. DeferredMusicPlayer keeps the piece and the wanted state until attach() passes
 * them on, asks the loader when music is wanted, and after pause or stop lets a single-shot timer
 * drop the player and then unload its module.
 */
#include "platform/audio/AudioModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <malloc.h>

#ifndef QUIRLO_MODULE_RELDIR
#define QUIRLO_MODULE_RELDIR "../lib/quirlo"
#endif

namespace quirlo {

namespace {
// Both tables are indexed by int(AudioModule): Effects is 0, Music is 1.
const char *const kFile[] = {"quirlo-effects.so", "quirlo-music.so"};
const char *const kFactory[] = {"quirlo_make_effects", "quirlo_make_music"};
} // namespace

QStringList audioModuleDirs()
{
    // When set, this one folder replaces both defaults.
    if (qEnvironmentVariableIsSet("QUIRLO_AUDIO_MODULES"))
        return {qEnvironmentVariable("QUIRLO_AUDIO_MODULES")};
    const QDir own(QCoreApplication::applicationDirPath());
    return {own.absolutePath(), QDir::cleanPath(own.absoluteFilePath(QStringLiteral(QUIRLO_MODULE_RELDIR)))};
}

AudioModuleLoader::AudioModuleLoader(QStringList dirs, QObject *parent) : QObject(parent), dirs_(std::move(dirs)) {}

AudioModuleLoader::~AudioModuleLoader()
{
    // The modules stay mapped: what they made may outlive the loader.
    for (std::thread &t : threads_)
        if (t.joinable())
            t.join();
}

void AudioModuleLoader::load(AudioModule m, std::function<void(Factory)> done)
{
    // requested_ stays true until unload(), so a second request, even during a load, is dropped
    // and its callback never runs.
    if (requested_[int(m)])
        return;
    requested_[int(m)] = true;
    QString path;
    for (const QString &dir : dirs_)
        if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(kFile[int(m)]))) {
            path = dir + QLatin1Char('/') + QLatin1String(kFile[int(m)]);
            break;
        }
    // A missing file still answers through the event loop, with null. arrived_ stays false, so
    // unload() ignores this module and later requests stay ignored.
    if (path.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done(nullptr); }, Qt::QueuedConnection);
        return;
    }
    // Assigning to a joinable std::thread would call std::terminate, so the finished earlier
    // thread is joined first.
    if (threads_[int(m)].joinable())
        threads_[int(m)].join();   // an earlier load, already answered
    // Mapping and relocating the sound libraries is the slow part: it runs
    // here, with every symbol bound, so the first effect does not wait for it.
    threads_[int(m)] = std::thread([this, m, path, done] {
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        Factory factory = nullptr;
        if (handle)
            factory = reinterpret_cast<Factory>(dlsym(handle, kFactory[int(m)]));
        else if (qEnvironmentVariableIsSet("QUIRLO_AUDIO_DEBUG"))
            qWarning("%s", dlerror());
        // handles_ and arrived_ change only on the loader's thread, the same one unload() runs on.
        QMetaObject::invokeMethod(this, [this, m, handle, done, factory] {
            handles_[int(m)] = handle;
            arrived_[int(m)] = true;
            done(factory);
        }, Qt::QueuedConnection);
    });
}

void AudioModuleLoader::unload(AudioModule m)
{
    if (!arrived_[int(m)])
        return;
    // A failed dlopen leaves a null handle, but arrived_ is true, so the flags are still cleared
    // and a later request tries again.
    if (handles_[int(m)])
        dlclose(handles_[int(m)]);
    handles_[int(m)] = nullptr;
    arrived_[int(m)] = requested_[int(m)] = false;
    // What the libraries left on the heap goes back to the system now, not
    // at some later allocation.
    malloc_trim(0);
}

void AudioModuleLoader::requestEffects(std::function<void(std::unique_ptr<Effects>)> ready)
{
    load(AudioModule::Effects, [ready](Factory f) {
        // A null factory yields an empty pointer, which the caller takes as no module.
        ready(std::unique_ptr<Effects>(f ? static_cast<Effects *>(f()) : nullptr));
    });
}

void AudioModuleLoader::requestMusic(std::function<void(std::unique_ptr<MusicPlayer>)> ready)
{
    load(AudioModule::Music, [ready](Factory f) {
        ready(std::unique_ptr<MusicPlayer>(f ? static_cast<MusicPlayer *>(f()) : nullptr));
    });
}

DeferredMusicPlayer::DeferredMusicPlayer(std::chrono::milliseconds dropDelay)
{
    dropTimer_.setSingleShot(true);
    dropTimer_.setInterval(dropDelay);
    QObject::connect(&dropTimer_, &QTimer::timeout, [this] { drop(); });
}

DeferredMusicPlayer::~DeferredMusicPlayer() = default;

void DeferredMusicPlayer::attach(std::unique_ptr<MusicPlayer> player)
{
    // An empty player sets failed_, which stops request() from ever asking again.
    player_ = std::move(player);
    if (!player_) {
        failed_ = true;
        return;
    }
    // Hands on what was asked for while the module was loading.
    if (!file_.isEmpty())
        player_->open(file_);
    if (wanted_)
        player_->play();
    else
        dropTimer_.start();   // switched off while it was loading
}

void DeferredMusicPlayer::setLoader(AudioModuleLoader *loader)
{
    loader_ = loader;
    if (wanted_)
        request();
}

void DeferredMusicPlayer::request()
{
    dropTimer_.stop();
    // Stopping the timer first means a play() between pause and drop keeps the player. It asks
    // only when nothing is held, loaded or failed.
    if (player_ || failed_ || !loader_ || loader_->requested(AudioModule::Music))
        return;
    loader_->requestMusic([this](std::unique_ptr<MusicPlayer> player) { attach(std::move(player)); });
}

void DeferredMusicPlayer::drop()
{
    // The timer may fire after music was wanted again; then nothing is dropped.
    if (wanted_ || !player_ || !loader_)
        return;
    // The player goes first: the module holds its code.
    player_.reset();
    loader_->unload(AudioModule::Music);
}

bool DeferredMusicPlayer::open(const QString &file)
{
    file_ = file;
    // Without a player the open counts as done; attach() opens file_ later.
    return player_ ? player_->open(file) : true;
}

void DeferredMusicPlayer::play()
{
    wanted_ = true;
    if (player_)
        player_->play();
    request();
}

void DeferredMusicPlayer::pause()
{
    wanted_ = false;
    if (player_) {
        player_->pause();
        // The timer starts only with a player; a load still running starts it in attach().
        dropTimer_.start();
    }
}

void DeferredMusicPlayer::stop()
{
    wanted_ = false;
    if (player_) {
        player_->stop();
        dropTimer_.start();
    }
}

void DeferredMusicPlayer::close()
{
    file_.clear();
    if (player_)
        player_->close();
}

bool DeferredMusicPlayer::isPlaying() const
{
    return player_ && player_->isPlaying();
}

} // namespace quirlo
