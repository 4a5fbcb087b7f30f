// Files put in the way of the game: a pipe, a device, a socket or a folder
// where its settings or its help should be, straight or behind a link. The
// game never waits on them, never reads a device dry, never writes through or
// over them, and names what is wrong; a link to a regular file keeps working.
// The device nodes are our own (made with mknod in a temporary folder).
#include "language/FileMessages.h"
#include "language/Language.h"
#include "platform/help/HelpViewer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quirlo;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What must stay as it was: the kind, the node (inode, device numbers), the
// bytes of a link.
struct Snapshot {
    bool exists = false;
    mode_t mode = 0;
    ino_t ino = 0;
    dev_t rdev = 0;
    QByteArray link;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const QString &path)
{
    Snapshot s;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.mode = st.st_mode;
    s.ino = st.st_ino;
    s.rdev = st.st_rdev;
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = ::readlink(name.constData(), buf, sizeof buf);
        s.link = QByteArray(buf, n > 0 ? int(n) : 0);
    }
    return s;
}

// Files beside `file` that a save would leave: temporaries, a backup.
QStringList leftovers(const QString &folder)
{
    QStringList found;
    for (const QString &n : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.contains(QLatin1String(".bak")) || QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$")).match(n).hasMatch())
            found << n;
    return found;
}

} // namespace

class TstSpecialFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList errors_;
    int socket_ = -1;

    // Makes `what` at `at`; the thing a link leads to lies in "elsewhere/".
    // Returns the place that should be named, or empty (with a skip reason).
    QString make(const QString &what, const QString &at, QString *skip)
    {
        const QString elsewhere = dir_->filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        const bool viaLink = what.startsWith(u"link to ");
        const QString kind = viaLink ? what.mid(8) : what;
        const QString place = viaLink ? elsewhere + u'/' + kind.section(u' ', 0, 0) : at;
        const QByteArray name = QFile::encodeName(place);
        if (kind == u"fifo") {
            if (::mkfifo(name.constData(), 0600) != 0)
                return {};
        } else if (kind.startsWith(u"device")) {
            // Our own nodes of the kernel's null (1,3), zero (1,5) and full (1,7).
            const unsigned minor = kind.endsWith(u"null") ? 3 : kind.endsWith(u"full") ? 7 : 5;
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
                *skip = QStringLiteral("mknod is not permitted here (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
                return {};
            }
        } else if (kind == u"socket") {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            if (size_t(name.size()) >= sizeof addr.sun_path) {
                *skip = QStringLiteral("the temporary path is too long for a socket");
                return {};
            }
            std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
            if (::bind(socket_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                return {};
        } else if (kind == u"folder") {
            QDir().mkpath(place);
        } else if (kind == u"regular") {
            writeAll(place, "[V1]\ncommon\\gmode=4\n<p>help beside</p>\n");
        }
        if (viaLink && !QFile::link(place, at))
            return {};
        return place;
    }

private slots:
    void initTestCase()
    {
        HelpViewer::setErrorReporter([this](const QString &, const QString &text) { errors_ << text; });
    }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        errors_.clear();
    }
    void cleanup()
    {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
        tongue = -1;
    }

    // The one table, for the settings file and the help file alike.
    void special_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("kind");   // the settings' load error
        for (const char *w : {"fifo", "link to fifo", "device zero", "link to device zero", "link to device null",
                              "link to device full", "socket", "link to socket"})
            QTest::newRow(w) << QString::fromLatin1(w) << int(SaveError::NotAFile);
        QTest::newRow("folder") << "folder" << int(SaveError::IsAFolder);
        QTest::newRow("link to folder") << "link to folder" << int(SaveError::IsAFolder);
        QTest::newRow("link to a regular file in another folder") << "link to regular" << int(SaveError::None);
    }

    void special()
    {
        QFETCH(QString, what);
        QFETCH(int, kind);
        const QString cfg = dir_->filePath(QStringLiteral("cfg"));
        QVERIFY(QDir().mkpath(cfg));
        const QString file = cfg + QStringLiteral("/Quirlo.conf");
        QString skip;
        const QString place = make(what, file, &skip);
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QVERIFY2(!place.isEmpty(), strerror(errno));
        const Snapshot fileBefore = snapshot(file), placeBefore = snapshot(place);
        const QString elsewhere = QFileInfo(place).absolutePath();

        {
            // Returns at once: a pipe is not waited on, a device not read dry.
            SettingsStore s(file);
            QCOMPARE(int(s.loadError().kind), kind);
            s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 7);
            if (kind == SaveError::None) {
                QVERIFY2(s.sync(), qPrintable(s.errorString()));
                // The file behind the link is replaced; the link stays a link.
                QCOMPARE(snapshot(file), fileBefore);
                QVERIFY2(readAll(place).contains("common\\gmode=7"), readAll(place).constData());
                QVERIFY(readAll(place).contains("<p>help beside</p>"));
            } else {
                QVERIFY(!s.sync());
                QCOMPARE(int(s.lastError().kind), kind);
                QCOMPARE(s.loadError().path, QDir::toNativeSeparators(place));
                for (int language : {0, 1}) {
                    tongue = language;
                    const QString text = loadFailureText(s.loadError());
                    QVERIFY2(text.contains(QDir::toNativeSeparators(place)) && text.contains(QDir::toNativeSeparators(file)),
                             qPrintable(text));
                }
            }
        } // nor on the way out
        QCOMPARE(snapshot(file), fileBefore);
        if (kind != SaveError::None)
            QCOMPARE(snapshot(place), placeBefore);
        // The one thing a save leaves: the file as it was, kept beside the settings path.
        QCOMPARE(leftovers(cfg), kind == SaveError::None ? QStringList{QStringLiteral("Quirlo.conf.bak")} : QStringList());
        if (kind == SaveError::None)
            QVERIFY(readAll(file + QStringLiteral(".bak")).contains("common\\gmode=4"));
        QCOMPARE(leftovers(elsewhere), QStringList());
        if (kind == SaveError::None)
            QCOMPARE(SettingsStore(file).readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 7);

        // The help file: one message naming the place, or the page.
        HelpViewer help;
        help.setHelpFile(file);
        QCOMPARE(help.showContents(), kind == SaveError::None);
        if (kind == SaveError::None) {
            QVERIFY(errors_.isEmpty());
            QVERIFY(help.window()->toPlainText().contains(QLatin1String("help beside")));
        } else {
            QCOMPARE(errors_.size(), 1);
            QVERIFY2(errors_.first().contains(QDir::toNativeSeparators(place)), qPrintable(errors_.first()));
        }
        help.quit();
        if (kind != SaveError::None)
            QCOMPARE(snapshot(place), placeBefore);
    }

    // The user's own store finds its file without QSettings reading a pipe
    // first: neither its own file nor the organisation's fallback blocks.
    void userStoreWithAPipe_data()
    {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<int>("kind");
        QTest::newRow("the settings file") << "Zintar/Quirlo.conf" << int(SaveError::NotAFile);
        QTest::newRow("the organisation's file") << "Zintar.conf" << int(SaveError::None);
    }
    void userStoreWithAPipe()
    {
        QFETCH(QString, pipe);
        QFETCH(int, kind);
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", old); });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->path()));
        QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("Zintar"))));
        QVERIFY(::mkfifo(QFile::encodeName(dir_->filePath(pipe)).constData(), 0600) == 0);
        SettingsStore s;
        QCOMPARE(s.fileName(), dir_->filePath(QStringLiteral("Zintar/Quirlo.conf")));
        QCOMPARE(int(s.loadError().kind), kind);
    }

    // The reader on its own: a limit holds, the kind is told, a link is followed.
    void readerLimitsAndKinds()
    {
        const QString path = dir_->filePath(QStringLiteral("f"));
        QVERIFY(writeAll(path, QByteArray(1000, 'x')));
        QCOMPARE(readRegularFile(path, 1000).bytes.size(), 1000);
        QCOMPARE(readRegularFile(path, 999).status, FileRead::TooLarge);
        QVERIFY(readRegularFile(path, 999).bytes.isEmpty());
        QCOMPARE(readRegularFile(dir_->filePath(QStringLiteral("none")), 10).status, FileRead::Missing);
        QVERIFY(QFile::link(QStringLiteral("f"), dir_->filePath(QStringLiteral("l1"))));
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("l1")), dir_->filePath(QStringLiteral("l2"))));
        const FileRead viaLinks = readRegularFile(dir_->filePath(QStringLiteral("l2")), 1000);
        QVERIFY(viaLinks.ok());
        QCOMPARE(viaLinks.target, QFileInfo(path).absoluteFilePath());
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("loop")), dir_->filePath(QStringLiteral("loop"))));
        QCOMPARE(readRegularFile(dir_->filePath(QStringLiteral("loop")), 10).status, FileRead::Failed);
        QCOMPARE(readRegularFile(dir_->path(), 10).kind, FileKind::Folder);
    }
};

QTEST_MAIN(TstSpecialFiles)
#include "tst_specialfiles.moc"
