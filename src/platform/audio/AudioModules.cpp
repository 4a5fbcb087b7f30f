#include "platform/audio/AudioModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef QUIRLO_MODULE_RELDIR
#define QUIRLO_MODULE_RELDIR "../lib/quirlo"
#endif

namespace quirlo {

namespace {
const char *const kFile[] = {"quirlo-effects.so", "quirlo-music.so"};
const char *const kFactory[] = {"quirlo_make_effects", "quirlo_make_music"};
} // namespace

QStringList audioModuleDirs()
{
    if (qEnvironmentVariableIsSet("QUIRLO_AUDIO_MODULES"))
        return {qEnvironmentVariable("QUIRLO_AUDIO_MODULES")};
    const QDir own(QCoreApplication::applicationDirPath());
    return {own.absolutePath(), QDir::cleanPath(own.absoluteFilePath(QStringLiteral(QUIRLO_MODULE_RELDIR)))};
}

AudioModuleLoader::AudioModuleLoader(QStringList dirs, QObject *parent) : QObject(parent), dirs_(std::move(dirs)) {}

AudioModuleLoader::~AudioModuleLoader()
{
    for (std::thread &t : threads_)
        t.join();
}

void AudioModuleLoader::load(AudioModule m, std::function<void(Factory)> done)
{
    if (requested_[int(m)])
        return;
    requested_[int(m)] = true;
    QString path;
    for (const QString &dir : dirs_)
        if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(kFile[int(m)]))) {
            path = dir + QLatin1Char('/') + QLatin1String(kFile[int(m)]);
            break;
        }
    if (path.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done(nullptr); }, Qt::QueuedConnection);
        return;
    }
    // Mapping and relocating the sound libraries is the slow part: it runs
    // here, with every symbol bound, so the first effect does not wait for it.
    threads_.emplace_back([this, m, path, done] {
        QLibrary lib(path);
        lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        Factory factory = nullptr;
        if (lib.load())
            factory = reinterpret_cast<Factory>(lib.resolve(kFactory[int(m)]));
        else if (qEnvironmentVariableIsSet("QUIRLO_AUDIO_DEBUG"))
            qWarning("%s", qPrintable(lib.errorString()));
        // The module stays loaded: QLibrary unloads only when asked to.
        QMetaObject::invokeMethod(this, [done, factory] { done(factory); }, Qt::QueuedConnection);
    });
}

void AudioModuleLoader::requestEffects(std::function<void(std::unique_ptr<Effects>)> ready)
{
    load(AudioModule::Effects, [ready](Factory f) {
        ready(std::unique_ptr<Effects>(f ? static_cast<Effects *>(f()) : nullptr));
    });
}

void AudioModuleLoader::requestMusic(std::function<void(std::unique_ptr<MusicPlayer>)> ready)
{
    load(AudioModule::Music, [ready](Factory f) {
        ready(std::unique_ptr<MusicPlayer>(f ? static_cast<MusicPlayer *>(f()) : nullptr));
    });
}

void DeferredMusicPlayer::attach(std::unique_ptr<MusicPlayer> player)
{
    player_ = std::move(player);
    if (!player_)
        return;
    if (!file_.isEmpty())
        player_->open(file_);
    if (wanted_)
        player_->play();
}

bool DeferredMusicPlayer::open(const QString &file)
{
    file_ = file;
    return player_ ? player_->open(file) : true;
}

void DeferredMusicPlayer::play()
{
    wanted_ = true;
    if (player_)
        player_->play();
}

void DeferredMusicPlayer::pause()
{
    wanted_ = false;
    if (player_)
        player_->pause();
}

void DeferredMusicPlayer::stop()
{
    wanted_ = false;
    if (player_)
        player_->stop();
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
