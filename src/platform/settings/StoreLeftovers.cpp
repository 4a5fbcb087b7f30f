#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

// What killed saves and earlier versions left behind.

namespace quirlo {

// Temporary files of a save that was killed half-way, "<file>.XXXXXX".
// Called under the lock: no save of any copy is under way.
void SettingsStore::removeOldTempFiles() const
{
    const QFileInfo info(file_);
    static const QRegularExpression tail(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QString base = info.fileName();
    QDir dir(info.absolutePath());
    const QStringList names = dir.entryList({base + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &n : names)
        if (tail.match(QStringView(n).sliced(base.size())).hasMatch())
            QFile::remove(dir.filePath(n));
}

int SettingsStore::removeOldTempFolders(const QString &tempPath)
{
    static const QRegularExpression pattern(QStringLiteral("^Quirlo-[A-Za-z0-9]{6}$"));
    const QStringList kept{QStringLiteral("read.ini"), QStringLiteral("write.ini")};
    int removed = 0;
    QDir tmp(tempPath);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo &d : tmp.entryInfoList({QStringLiteral("Quirlo-??????")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pattern.match(d.fileName()).hasMatch() || d.isSymLink() || d.ownerId() != ::getuid() ||
            d.lastModified() > old)
            continue;
        QDir inside(d.absoluteFilePath());
        const QFileInfoList entries = inside.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        bool ours = true;
        for (const QFileInfo &e : entries)
            ours = ours && e.isFile() && !e.isSymLink() && kept.contains(e.fileName());
        if (!ours)
            continue;
        for (const QFileInfo &e : entries)
            QFile::remove(e.absoluteFilePath());
        if (tmp.rmdir(d.fileName()))
            ++removed;
    }
    return removed;
}

} // namespace quirlo
