#include "platform/graphics/Bitmap.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Random.h"
#include "resume/GameKeeper.h"
#include "record/HistoryCsv.h"
#include "resources/Resources.h"
#include "shell/Main.h"
#include "shell/Settings.h"
#include "shell/play/PlayCycle.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QThread>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string_view>
#include <thread>

#ifdef QUIRLO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
// The folder of the program's files: beside the program (the build tree, a
// copied folder), else the installed layout bin/ (or games/) + share/quirlo/.
QString findProgramDir(const QString &programFolder)
{
    const QDir own(programFolder);
    const QString installed = own.absoluteFilePath(QStringLiteral("../share/quirlo"));
    for (const QString &dir : {own.absolutePath(), QDir::cleanPath(installed)})
        if (QFileInfo::exists(dir + QStringLiteral("/QRLO.HLP")) || QFileInfo::exists(dir + QStringLiteral("/b1.bmp")))
            return dir + QLatin1Char('/');
    // Neither: the messages about missing files then name the program's own folder.
    return own.absolutePath() + QLatin1Char('/');
}

// For the start-up benchmark: reports the wall clock when the playing area is first painted.
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            std::fprintf(stderr, "first-paint-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            o->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

// The options that run without a window; -1 when the game is to start.
int commandLine(int argc, char *argv[])
{
    if (argc < 2)
        return -1;
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::printf("Usage: quirlo [OPTION]\n"
                    "A puzzle game of four puzzles. Without an option it opens its window.\n\n"
                    "  --export-history FILE  write every finished deal of the record of play as CSV\n"
                    "                         to FILE (\"-\" for standard output), then end\n"
                    "  --help                 show this text and end\n\n"
                    "The record of play lives in $XDG_DATA_HOME/Zintar/Quirlo.db\n"
                    "(~/.local/share/Zintar/Quirlo.db when XDG_DATA_HOME is not set).\n");
        return 0;
    }
    if (first == "--export-history") {
        if (argc != 3) {
            std::fprintf(stderr, "quirlo: --export-history needs one FILE (or -)\n");
            return 2;
        }
        QCoreApplication core(argc, argv);
        return quirlo::exportHistoryCommand(QString::fromLocal8Bit(argv[2]));
    }
    return -1;   // anything else is left to Qt's own options
}

int main(int argc, char *argv[])
{
    if (const int done = commandLine(argc, argv); done >= 0)
        return done;
    // Qt takes the first thread that touches it for the main thread; the
    // warm-up below opens files through Qt, so this thread claims it first.
    QThread::currentThread();
    // The main thread keeps its heap and the workers share one more: an
    // arena for each (two at the start alone) would keep its own freed
    // memory for the whole run, and one heap for all would make the window
    // wait for the allocator while the start's workers use it.
    mallopt(M_ARENA_MAX, 2);
    QCoreApplication::setOrganizationName(QStringLiteral("Zintar"));
    QCoreApplication::setApplicationName(QStringLiteral("Quirlo"));
    // The name of the installed menu entry (dist/): a Wayland compositor
    // finds the icon and the name of a window's program by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zintar.Quirlo"));
    // Work that needs no display runs beside the connection to it, which
    // mostly waits for the server: reading the font configuration (some
    // forty files, else read at the first paint), the settings and the
    // picture file of the game to come, and decoding the pictures. Two
    // workers, so neither holds up the window for long: it is built once the
    // second is done, and the fonts are first needed when it is shown.
#ifdef QUIRLO_HAVE_FONTCONFIG
    std::thread fonts([] { FcInit(); });
#endif
    std::unique_ptr<quirlo::SettingsStore> store;
    std::unique_ptr<quirlo::GameKeeper> keeper;
    QString sheetPath;
    quirlo::Bitmap sheet;
    std::thread warmUp([&] {
        store = std::make_unique<quirlo::SettingsStore>();
        keeper = std::make_unique<quirlo::GameKeeper>(quirlo::GameKeeper::defaultFile());
        keeper->read();
        // The program's folder, as QApplication will tell it, where the system says it plainly.
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        if (!exe.isEmpty()) {
            const int game = keeper->lastGame().value_or(quirlo::loadSettings(*store).mode);
            sheetPath = findProgramDir(QFileInfo(exe).absolutePath()) +
                        quirlo::PlayCycle::sheetFileName(game >= 0 && game < quirlo::kGames ? game : 0);
            if (!sheet.loadBmp(sheetPath))
                sheetPath.clear();   // the start reads it again and says what is wrong
        }
        quirlo::preloadPictures();
    });
    QApplication app(argc, argv);
    // The window is laid out for these faces; the free metric twins stand in.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont uiFont(QStringLiteral("MS Sans Serif"));
    uiFont.setPixelSize(11);
    QApplication::setFont(uiFont);

    warmUp.join();
    // Test hook: QUIRLO_RANDOM_SEED fixes the seed, so a test knows the first board.
    bool fixedSeed = false;
    const uint seed = qEnvironmentVariable("QUIRLO_RANDOM_SEED").toUInt(&fixedSeed);
    if (fixedSeed)
        quirlo::programRandom().seed(seed);
    else
        quirlo::programRandom().seedFromClock();
    const QString programDir = findProgramDir(QCoreApplication::applicationDirPath());

    quirlo::TMainForm mainForm(*store, programDir, quirlo::programRandom());
    mainForm.setGameKeeper(keeper.get());
    if (!sheetPath.isEmpty())
        mainForm.cycle().offerSheet(sheetPath, std::move(sheet));
    const bool created = mainForm.FormCreate();
#ifdef QUIRLO_HAVE_FONTCONFIG
    fonts.join();
#endif
    // Both workers are done: what they freed goes back before the window
    // shows, or the arena they shared would keep it for the whole run.
    malloc_trim(0);
    if (!created)
        return 1;
    mainForm.createDialogs();
    mainForm.placeFromRecord();
    FirstPaintProbe probe;
    if (qEnvironmentVariableIsSet("QUIRLO_REPORT_FIRST_PAINT"))
        mainForm.findChild<QWidget *>(QStringLiteral("box"))->installEventFilter(&probe);
    mainForm.show();
    const int rc = app.exec();
    return mainForm.saveFailed() ? 2 : rc;
}
