// What a 50 MB settings file costs the window: reading it at start (the
// store is made, the settings and a best-times list read) and saving at quit
// (every setting written, merged into the file under the lock, the .bak of
// the run's first change). Three kinds of big file: a foreign group that
// shares the file, thousands of best-times lists, one huge line.
#include "Median.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace quirlo;

namespace {

// Measures how the settings store copes with a settings file of about 50 MiB in three shapes. For
// each shape, main writes the file afresh and then times a start-up read, a first save, a later
// save on a kept store, and a refresh after a second store has changed the file. bigFile builds
// the bytes, while read and save repeat what the window reads and writes. Where the timed work
// must also build a store or write through a second one, the median of that extra work alone is
// subtracted.
constexpr qsizetype kSize = 50 * 1024 * 1024;

const char *kGameFile = "[V1]\ncommon\\MainForm=\"200,0,1,120,80,622,446\"\ncommon\\dmode=3\ncommon\\gmode=4\n"
                        "common\\hmode=2\ncommon\\mode=2\ncommon\\music=1\ncommon\\pmode=5\ncommon\\rmode=10\n"
                        "common\\sound=0\ncommon\\tongue=1\ncommon\\zoom=2\nhighscore\\glog030=\"Bz,INsF\"\n"
                        "highscore\\player=Anna\n";

// Starts from the game's own keys and appends lines until the size reaches kSize, so the result
// overshoots by less than one line. Any kind other than "foreign" or "lists" gives the single huge
// line: about 50 MiB of 'x' under one key.
QByteArray bigFile(const char *kind)
{
    QByteArray out(kGameFile);
    out.reserve(kSize + 4096);
    const QByteArray k(kind);
    if (k == "foreign") {
        out += "\n[Other]\n";
        for (int i = 0; out.size() < kSize; ++i)
            out += "entry" + QByteArray::number(i) + "=\"a value of some length, as another tool keeps it\"\n";
    } else if (k == "lists") {
        for (int i = 0; out.size() < kSize; ++i)
            out += "highscore\\list" + QByteArray::number(i) + "=\"Dm,QxRt3 zPa9\"\n";
    } else {
        out += "common\\huge=\"" + QByteArray(kSize, 'x') + "\"\n";
    }
    return out;
}

// Of the five glog03 keys, only glog030 exists in the game's keys, so four reads are of missing
// keys and return the given defaults.
void read(const SettingsStore &s)
{
    for (const char *name : {"tongue", "mode", "gmode", "hmode", "dmode", "pmode", "rmode", "sound", "music", "zoom"})
        s.readInteger(QStringLiteral("common"), QString::fromLatin1(name), 0);
    s.readText(QStringLiteral("common"), QStringLiteral("MainForm"), {});
    s.readText(QStringLiteral("highscore"), QStringLiteral("player"), {});
    for (int i = 0; i < 5; ++i)
        s.readText(QStringLiteral("highscore"), QStringLiteral("glog03%1").arg(i), {});
}

// Writing round % 2 makes consecutive rounds write opposite values (1, then 0 for rounds 1 and 2),
// so each save changes the file. A failed sync is printed, not fatal, so the timing goes on.
void save(SettingsStore &s, int round)
{
    for (const char *name : {"mode", "gmode", "hmode", "dmode", "pmode", "rmode", "sound", "music", "zoom", "tongue"})
        s.writeInteger(QStringLiteral("common"), QString::fromLatin1(name), round % 2);
    s.writeText(QStringLiteral("common"), QStringLiteral("MainForm"), QStringLiteral("200,0,1,10,10,512,410"));
    if (!s.sync())
        std::printf("save failed: %s\n", qPrintable(s.errorString()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering shows each result as soon as it is printed, since one case can take long.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quirlo.conf"));
    std::printf("settings file of 50 MB in %s, median of 3 runs\n", qPrintable(dir.path()));
    for (const char *kind : {"foreign", "lists", "line"}) {
        const QByteArray bytes = bigFile(kind);
        {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        std::printf("== %s (%.1f MB)\n", kind, bytes.size() / 1048576.0);
        bench::report("start: store made, settings and a list read", bench::medianMicros(3, [&] {
                          SettingsStore s(file);
                          read(s);
                      }));
        int round = 0;
        bench::report("quit: first save of a run (with .bak)", bench::medianMicros(3, [&] {
                          SettingsStore s(file);
                          // Removing the backup on each run makes every timed save one that writes
                          // a .bak again.
                          QFile::remove(file + QStringLiteral(".bak"));
                          save(s, ++round);
                      }) - bench::medianMicros(3, [&] { SettingsStore s(file); }));
        // One store kept over several saves, as the window keeps it after its first.
        SettingsStore kept(file);
        bench::report("quit: a later save", bench::medianMicros(3, [&] { save(kept, ++round); }));
        bench::report("best times opened: file read again", bench::medianMicros(3, [&] {
                          SettingsStore other(file);
                          other.writeText(QStringLiteral("highscore"), QStringLiteral("x"), QString::number(++round));
                          other.sync();
                          kept.refresh();
                      }) - bench::medianMicros(3, [&] {
                          SettingsStore other(file);
                          other.writeText(QStringLiteral("highscore"), QStringLiteral("x"), QString::number(++round));
                          other.sync();
                      }));
    }
    return 0;
}
