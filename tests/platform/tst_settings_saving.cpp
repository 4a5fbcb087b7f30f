// A save that cannot be made: an unwritable place, a lock that is not let
// go, and each failure with the file it names and the system's true reason.
#include "SettingsFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <sys/fsuid.h>
#include <unistd.h>

using namespace quirlo;
using namespace quirlo::test;

namespace {
// QProcess::execute returns the exit code, or a negative value if the program could not start or
// crashed, so run is true only for a normal exit with status 0.
bool run(const QString &program, const QStringList &args)
{
    return QProcess::execute(program, args) == 0;
}
} // namespace

class TstSettingsSaving : public SettingsFixture {
    Q_OBJECT
private slots:
    void init() { fresh(); }
    void syncReportsUnwritableStore();
    void boundedWaitForLock_data();
    void boundedWaitForLock();
    void saveFailureNamesFile_data();
    void saveFailureNamesFile();
    void failureGivesTrueReason_data();
    void failureGivesTrueReason();
};

void TstSettingsSaving::syncReportsUnwritableStore()
{
    // No one, not even root, can create a folder below /proc.
    SettingsStore s(QStringLiteral("/proc/quirlo-no-such-folder/store.ini"));
    // A pending change gives sync something to write.
    s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
    QVERIFY(!s.sync());
}

void TstSettingsSaving::boundedWaitForLock_data()
{
    QTest::addColumn<bool>("lockIsFolder");
    QTest::addColumn<bool>("saved");
    // Nobody can write under an empty lock: it is taken over after a moment.
    QTest::newRow("fresh empty lock file") << false << true;
    // A folder cannot be taken over as a lock file, so this save must give up.
    QTest::newRow("lock is a folder") << true << false;
}

void TstSettingsSaving::boundedWaitForLock()
{
    QFETCH(bool, lockIsFolder);
    QFETCH(bool, saved);
    const QString lock = ini() + QStringLiteral(".lock");
    if (lockIsFolder) {
        QVERIFY(QDir().mkpath(lock));
    } else {
        QFile f(lock);
        // Opening for writing creates the lock file empty; it is closed when f leaves scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The timer covers opening the store, the save and the store's destruction.
    QElapsedTimer t;
    t.start();
    bool ok = false;
    {
        SettingsStore s(ini());
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 7);
        ok = s.sync();
        QCOMPARE(ok, saved);
        if (!ok) {
            // A failed save reports Locked and names the lock file in its message.
            QCOMPARE(s.lastError().kind, SaveError::Locked);
            QVERIFY2(s.errorString().contains(QStringLiteral("store.ini.lock")), qPrintable(s.errorString()));
        }
    } // no second wait on the way out after a failed save
    // The whole block may take the store's lock wait plus two seconds of slack.
    QVERIFY2(t.elapsed() < SettingsStore::kLockWaitMs + 2000, qPrintable(QString::number(t.elapsed())));
    SettingsStore back(ini());
    // A failed save leaves no gmode in the file, so the default 1 comes back.
    QCOMPARE(back.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), saved ? 7 : 1);
}

void TstSettingsSaving::saveFailureNamesFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    // setup says how the path is broken; kind is the SaveError expected for it.
    QTest::newRow("folder is a file") << "folder-file" << int(SaveError::NotAFolder);
    QTest::newRow("file is a folder") << "file-folder" << int(SaveError::IsAFolder);
    QTest::newRow("dangling link") << "dangling" << int(SaveError::Missing);
    QTest::newRow("no permission") << "readonly" << int(SaveError::NoPermission);
}

void TstSettingsSaving::saveFailureNamesFile()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    const QString folder = dir_->filePath(QStringLiteral("Zintar"));
    if (setup == u"folder-file") {
        // A plain file stands where the Zintar folder should be.
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (setup == u"file-folder") {
        // mkpath on the file's own path makes a folder with the settings file's name.
        QVERIFY(QDir().mkpath(file));
    } else if (setup == u"dangling") {
        QVERIFY(QDir().mkpath(folder));
        // Quirlo.conf becomes a link to a file in a folder that is never made.
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("gone/away.conf")), file));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // Read and enter only: the folder can be listed, but no file can be made in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Root ignores these bits, so this case cannot be set up.
        if (QFileInfo(folder).isWritable())
            QSKIP("running as root: permissions do not stop writes");
    }
    SettingsStore s(file);
    s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
    QVERIFY(!s.sync());
    QCOMPARE(int(s.lastError().kind), kind);
    // The error carries the full file path in native separators, not just the folder.
    QCOMPARE(s.lastError().file, QDir::toNativeSeparators(file));
    QVERIFY2(s.errorString().contains(QStringLiteral("Quirlo.conf")), qPrintable(s.errorString()));
    // Write access is given back so the folder's contents can be removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each failure says what the system said: a full disk, a read-only disk,
// no permission, a lock a running program holds. A full disk does not wait
// for the lock.
void TstSettingsSaving::failureGivesTrueReason_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    QTest::newRow("full disk") << "full" << int(SaveError::NoSpace);
    // Here an empty lock file still fits, so the NoSpace must come from writing, not from making
    // the lock.
    QTest::newRow("full disk, lock file fits") << "full-but-lock" << int(SaveError::NoSpace);
    QTest::newRow("read-only disk") << "readonly" << int(SaveError::ReadOnly);
    QTest::newRow("no permission") << "noperm" << int(SaveError::NoPermission);
    // The lock names a process that is still running.
    QTest::newRow("lock held by a running program") << "held" << int(SaveError::LockHeld);
}

void TstSettingsSaving::failureGivesTrueReason()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    // The mount point for the disk cases, and the plain folder for the held-lock case.
    const QString mnt = dir_->filePath(QStringLiteral("mnt"));
    QVERIFY(QDir().mkpath(mnt));
    QString file = mnt + QStringLiteral("/Quirlo.conf");
    QProcess holder;
    bool mounted = false;
    // Runs on every way out of the test, including QSKIP and failed checks: a lazy unmount if a
    // tmpfs was mounted, then the sleep process is stopped.
    auto cleanup = qScopeGuard([&] {
        if (mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), mnt});
        holder.kill();
        holder.waitForFinished();
    });
    if (setup.startsWith(u"full") || setup == u"readonly") {
        // A 64 KiB tmpfs is small enough to fill quickly.
        if (::geteuid() != 0 || !run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt}))
            QSKIP("this test mounts a small tmpfs, which needs root and the right to mount");
        mounted = true;
        // The file is written before the disk is filled or made read-only, so a readable file is
        // there.
        writeAll(file, savedByQSettings());
        if (setup == u"readonly") {
            QVERIFY(run(QStringLiteral("mount"), {"-o", "remount,ro", mnt}));
        } else {
            // Fill it up; with room left for an empty file but not one block, the lock file is made but not written.
            QFile fill(mnt + QStringLiteral("/fill"));
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Writes 4 KiB blocks until a write falls short or a flush fails, which leaves less
            // than one block free.
            while (fill.write(block) == block.size() && fill.flush()) {
            }
            fill.close();
            if (setup == u"full") {
                // No inode either: even an empty file cannot be made.
                for (int i = 0; i < 100000; ++i) {
                    QFile f(mnt + QStringLiteral("/i%1").arg(i));
                    if (!f.open(QIODevice::WriteOnly))
                        break;
                }
            }
        }
    } else if (setup == u"noperm") {
        file = dir_->filePath(QStringLiteral("locked/Quirlo.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        writeAll(file, savedByQSettings());
        // The folder becomes read and enter only, so no new file can be made beside Quirlo.conf.
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        writeAll(file, savedByQSettings());
        // A live process to name as the lock's owner.
        holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        // The lock holds the holder's pid, a program name and this machine's host name, one per
        // line, so it points at a process that is running here.
        writeAll(file + QStringLiteral(".lock"),
                 QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // Kept to show that the failed save left the file as it was.
    const QByteArray before = readAll(file);
    // Root writes anywhere; as somebody else, the folder's permissions count.
    const bool asNobody = setup == u"noperm" && ::geteuid() == 0;
    if (asNobody) {
        // Others may enter dir_ and the folder and may read the file, but only the owner may
        // write, so a different user can read the settings but cannot save them.
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        ::setfsuid(65534);
    }
    // Restores root's file-system uid if a check below ends the test early.
    auto asRoot = qScopeGuard([&] {
        if (asNobody)
            ::setfsuid(0);
    });
    QElapsedTimer t;
    t.start();
    SettingsStore s(file);
    // savedByQSettings stores gmode as 4, and the file must still read so before the save.
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 4);
    s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 8);
    QVERIFY(!s.sync());
    QVERIFY2(s.lastError().kind == kind, qPrintable(s.errorString()));
    // Apart from the held lock, no failure may spend the lock wait; with a held lock, the message
    // must name the holder's pid.
    if (setup != u"held")
        QVERIFY2(t.elapsed() < SettingsStore::kLockWaitMs, qPrintable(QString::number(t.elapsed())));
    else
        QVERIFY2(s.errorString().contains(QString::number(holder.processId())), qPrintable(s.errorString()));
    // The guard is dismissed and the uid is set back here, so the file check and the permission
    // reset run as root.
    asRoot.dismiss();
    if (asNobody)
        ::setfsuid(0);
    // A failed save must not touch the file.
    QCOMPARE(readAll(file), before);
    if (setup == u"noperm")
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QTEST_MAIN(TstSettingsSaving)
#include "tst_settings_saving.moc"
