#pragma once
// What the settings store's tests share: a fresh folder per case, the file
// the store wrote through QSettings before it had its own reader, and the
// values the game keeps in it.
#include "platform/settings/SettingsStore.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>

namespace quirlo::test {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file the store wrote through QSettings before it had its own reader.
inline QByteArray savedByQSettings()
{
    return readAll(QStringLiteral(QUIRLO_TEST_DATA "/saved-by-qsettings.conf"));
}

inline const QStringList kGameValues = {
    "common/mode",       "common/gmode",      "common/hmode",      "common/dmode",      "common/pmode",
    "common/rmode",      "common/sound",      "common/music",      "common/zoom",       "common/tongue",
    "common/MainForm",   "highscore/player",  "highscore/glog030", "highscore/glog031", "highscore/glog032",
    "highscore/glog033", "highscore/glog034", "highscore/rond100", "highscore/rond101", "highscore/rond102",
    "highscore/rond103", "highscore/rond104"};

inline QString readVia(const SettingsStore &s, const QString &key)
{
    const int slash = key.indexOf(u'/');
    return s.readText(key.left(slash), key.mid(slash + 1), QStringLiteral("<missing>"));
}

inline QByteArray garbage(int n)
{
    std::mt19937 gen(3);
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(gen()));
    return out;
}

// The test classes derive from this and call fresh() from their init().
class SettingsFixture : public QObject {
protected:
    void fresh()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    QString ini() const { return dir_->filePath(QStringLiteral("store.ini")); }
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace quirlo::test
