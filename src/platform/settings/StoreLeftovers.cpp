#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

// What killed saves and earlier versions left behind.

namespace quirlo {

namespace {
// prefix + six letters or digits, as QTemporaryFile and QTemporaryDir name
// them. Checked by hand: a name filter or a pattern would bring in the
// regular-expression engine, half a megabyte at every start.
bool isTempName(QStringView name, QStringView prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (QChar c : name.sliced(prefix.size()))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}
} // namespace

// Temporary files of a save that was killed half-way, "<file>.XXXXXX".
// Called under the lock: no save of any copy is under way.
void SettingsStore::removeOldTempFiles() const
{
    const QFileInfo info(file_);
    QDir dir(info.absolutePath());
    const QString prefix = info.fileName() + QLatin1Char('.');
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden))
        if (isTempName(n, prefix))
            QFile::remove(dir.filePath(n));
}

int SettingsStore::removeOldTempFolders(const QString &tempPath)
{
    const QStringList kept{QStringLiteral("read.ini"), QStringLiteral("write.ini")};
    int removed = 0;
    QDir tmp(tempPath);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QString &name : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isTempName(name, QStringLiteral("Quirlo-")))
            continue;
        const QFileInfo d(tmp.filePath(name));
        if (d.isSymLink() || d.ownerId() != ::getuid() || d.lastModified() > old)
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
