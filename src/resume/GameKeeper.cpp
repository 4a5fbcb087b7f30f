/*
 * Keeps the running games in a state file across runs. read() loads and parses the file, and
 * restore() puts the kept games into a PlayCycle and then watches it. Each change encodes a
 * snapshot on the calling thread and hands it to one writer thread, which atomically writes only
 * the newest. flush() ends the writer and writes the final state itself. A file not fully taken is
 * copied to .rejected before it is overwritten.
 */
#include "resume/GameKeeper.h"

#include "platform/files/AtomicFile.h"
#include "platform/system/SafeFile.h"
#include "shell/play/PlayCycle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quirlo {

namespace {

// A state file bigger than this is no file of ours.
constexpr qsizetype kMostBytes = 16 * 1024 * 1024;

} // namespace

GameKeeper::GameKeeper(QString file) : file_(std::move(file)) {}

GameKeeper::~GameKeeper()
{
    // Stops watching first, so no change schedules during shutdown. The writer still writes a
    // pending snapshot before returning.
    if (cycle_)
        cycle_->removeWatcher(this);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

QString GameKeeper::defaultFile()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base) + QStringLiteral("/Zintar/Quirlo.state");
}

void GameKeeper::read()
{
    // Read only as a regular file of sane size: a pipe put in its place
    // would otherwise hold the start for good.
    FileRead file = readRegularFile(file_, kMostBytes);
    switch (file.status) {
    case FileRead::Ok:
        raw_ = std::move(file.bytes);
        read_ = readKept(raw_);
        break;
    case FileRead::Missing:
        // No file means a first run, with nothing to restore or report.
        break;
    case FileRead::NotRegular:
        read_.problems << QStringLiteral("it is not a regular file");
        break;
    case FileRead::TooLarge:
        read_.problems << QStringLiteral("it is far too big");
        break;
    case FileRead::Failed:
        // A file in the folder's way: nothing kept, the first write says why.
        if (file.error != ENOTDIR)
            read_.problems << QStringLiteral("it cannot be read: ") + QString::fromLocal8Bit(std::strerror(file.error));
        break;
    }
}

void GameKeeper::restore(PlayCycle &cycle)
{
    for (int game = 0; game < kGames; ++game) {
        const std::optional<KeptGame> &k = read_.kept.games[game];
        if (!k)
            continue;
        Puzzle *p = cycle.puzzle(game);
        // A game whose rules cannot replay its kept moves is skipped and reported. The other games
        // are still restored.
        if (!p || !p->restoreState(k->puzzle, k->done, k->undone)) {
            read_.problems << QStringLiteral("the rules of %1 cannot reach its deal").arg(QLatin1String(kGameNames[game]));
            continue;
        }
        cycle.GameStatus[game] = k->status;
        cycle.GameClock[game] = k->clock;
        cycle.history(game).assign(k->done, k->undone);
        cycle.marks(game) = k->marks;
        cycle.marks(game).resumed = true;
        cycle.holdClock(game);
    }
    // Any problem, including those from read(), keeps the original bytes for the .rejected copy. A
    // non-regular or too-large file has no bytes to keep.
    if (!read_.problems.isEmpty()) {
        if (!raw_.isEmpty())
            rejected_ = raw_;
        const QString name = QDir::toNativeSeparators(file_);
        std::fprintf(stderr, "quirlo: the games kept in %s were not all taken (%s)%s\n", qPrintable(name),
                     qPrintable(read_.problems.join(QStringLiteral("; "))),
                     rejected_ ? qPrintable(QStringLiteral("; the file is kept as %1.rejected").arg(name)) : "");
    }
    read_ = {};
    raw_.clear();
    cycle_ = &cycle;
    context_ = std::make_unique<QObject>();
    cycle.addWatcher(this);
    if (rejected_)
        schedule();   // the rejected copy goes out first, then the games as they are
}

void GameKeeper::changed(int, Change)
{
    schedule();
}

KeptGames GameKeeper::snapshot() const
{
    KeptGames kept;
    kept.current = cycle_->GameIndex;
    for (int game = 0; game < kGames; ++game) {
        const Puzzle *p = cycle_->puzzle(game);
        // Only running games are kept. The current game index is kept either way.
        if (!p || cycle_->GameStatus[game] != gsRunning)
            continue;
        const History &h = cycle_->history(game);
        kept.games[game] = KeptGame{p->saveState(), gsRunning, cycle_->GameClock[game], h.done(), h.undone(),
                                    cycle_->marks(game)};
    }
    return kept;
}

void GameKeeper::schedule()
{
    if (!cycle_)
        return;
    QByteArray bytes = writeKept(snapshot());
    {
        std::lock_guard lock(mutex_);
        // A newer snapshot replaces one the writer has not yet taken, so a burst of changes costs
        // one write. The thread starts on the first schedule.
        pending_ = std::move(bytes);
        if (!writer_.joinable())
            writer_ = std::thread([this] { writerLoop(); });
    }
    wake_.notify_one();
}

void GameKeeper::writerLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The lock is released around each write, so schedule() never waits on the disk.
        wake_.wait(lock, [this] { return stop_ || pending_ || rejected_; });
        if (rejected_) {
            const QByteArray bytes = std::move(*rejected_);
            rejected_.reset();
            lock.unlock();
            writeAtomically(file_ + QStringLiteral(".rejected"), bytes);
            lock.lock();
            continue;
        }
        if (!pending_)
            return;   // stopping, nothing left to write
        const QByteArray bytes = std::move(*pending_);
        pending_.reset();
        lock.unlock();
        SaveError error;
        // The failure is passed as a queued call to context_'s thread, so failed() and onFailure
        // do not run on the writer thread.
        if (!write(bytes, &error) && context_)
            QMetaObject::invokeMethod(context_.get(), [this, error] { failed(error); }, Qt::QueuedConnection);
        lock.lock();
    }
}

bool GameKeeper::write(const QByteArray &bytes, SaveError *error) const
{
    const QString folder = QFileInfo(file_).absolutePath();
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ec);
    // A file in the folder's way says more through the write itself (ENOTDIR).
    int err = ec && ec.value() != EEXIST ? ec.value() : 0;
    if (!err)
        err = writeAtomically(file_, bytes);
    if (!err)
        return true;
    error->kind = saveErrorKind(err);
    error->file = file_;
    // Permission, space and read-only errors point at the folder; the other errors point at the
    // file.
    error->path = error->kind == SaveError::NoPermission || error->kind == SaveError::NoSpace ||
                          error->kind == SaveError::ReadOnly
                      ? folder
                      : file_;
    error->detail = QString::fromLocal8Bit(std::strerror(err));
    error->error = err;
    return false;
}

void GameKeeper::failed(const SaveError &error)
{
    // Only the first failure is reported for this keeper.
    if (reported_)
        return;
    reported_ = true;
    if (onFailure)
        onFailure(error);
}

void GameKeeper::detach()
{
    // Stops watching but leaves the writer running. schedule() then does nothing.
    if (cycle_)
        cycle_->removeWatcher(this);
    cycle_ = nullptr;
}

bool GameKeeper::flush()
{
    if (!cycle_)
        return true;
    // Taken before detaching, since snapshot() reads cycle_.
    const QByteArray bytes = writeKept(snapshot());
    cycle_->removeWatcher(this);
    cycle_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        // With stop_ set and nothing pending, the writer returns once any rejected copy is
        // written, so the final state is written only below.
        stop_ = true;
        pending_.reset();   // the state now supersedes it
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
    // What the writer had not got to yet (a rejected copy) goes now.
    if (rejected_)
        writeAtomically(file_ + QStringLiteral(".rejected"), *rejected_);
    SaveError error;
    if (write(bytes, &error))
        return true;
    failed(error);
    return false;
}

} // namespace quirlo
