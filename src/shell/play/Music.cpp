#include "shell/play/Music.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quirlo {

Music::Music(MusicPlayer &player, QString programDir) : player_(player), programDir_(std::move(programDir)) {}

void Music::search()
{
    // Any attributes, hidden files too; "*.mid" in any case, as on the
    // file systems that are blind to it. Regular files only: a FIFO or a
    // device named like a piece would hang whoever opens it. The ending is
    // checked by hand: a name filter would bring in the regular-expression
    // engine at every start.
    pieces_.clear();
    const QFileInfoList found = QDir(programDir_).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &f : found)
        if (f.fileName().endsWith(QLatin1String(".mid"), Qt::CaseInsensitive) && f.isFile())
            pieces_ << f.fileName();
    std::sort(pieces_.begin(), pieces_.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    enabled_ = !pieces_.isEmpty();
    if (!enabled_)
        return;
    current_ = 0;
    openCurrent();
}

void Music::openCurrent()
{
    // A piece that cannot be played leaves the game silent; the next
    // switch-on simply moves on.
    player_.open(programDir_ + pieces_[current_]);
}

void Music::MidiBtnClick()
{
    if (!enabled_)
        return;
    if (down) {
        player_.stop();
        player_.close();
        current_ = (current_ + 1) % int(pieces_.size());
        openCurrent();
        player_.play();
    } else {
        player_.pause();
    }
}

void Music::check()
{
    if (wanted() && !player_.isPlaying())
        player_.play();
}

} // namespace quirlo
