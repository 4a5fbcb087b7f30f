// quirlo-artgen <repo-root> [--preview <dir>]
// Draws every picture of the game into <repo-root>/data and
// <repo-root>/src/resources/images. Needs no display (offscreen platform).
#include "Sheets.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none was chosen, and before QGuiApplication reads
    // the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts need a platform
    const QStringList args = app.arguments();
    artgen::Targets t;
    QString root;
    // --preview takes the following argument, and the first argument without a dash becomes the
    // root. Anything else exits with 2, including a second root, an unknown option or a trailing
    // --preview.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            t.previewDir = args[++i];
        else if (root.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            root = args[i];
        else {
            std::fprintf(stderr, "quirlo-artgen: unexpected argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    // The root must be an existing directory.
    if (root.isEmpty() || !QDir(root).exists()) {
        std::fprintf(stderr, "usage: quirlo-artgen <repo-root> [--preview <dir>]\n");
        return 2;
    }
    const QDir r(root);
    t.dataDir = r.filePath(QStringLiteral("data"));
    t.imagesDir = r.filePath(QStringLiteral("src/resources/images"));
    // mkpath also creates any missing parent directories.
    if (!t.previewDir.isEmpty())
        QDir().mkpath(t.previewDir);

    // The sheets are drawn in a fixed order. Their results are not checked, so the exit code is 0
    // once the arguments are valid.
    artgen::makeDurevSheet(t);
    artgen::makeZeduziSheet(t);
    artgen::makeRodeSheet(t);
    artgen::makeRazidSheet(t);
    artgen::makeDigits(t);
    artgen::makeBackdrop(t);
    artgen::makeSplash(t);
    artgen::makeIcons(t);
    artgen::makeButtons(t);
    return 0;
}
