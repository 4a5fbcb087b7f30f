#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <cstdio>

namespace {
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zintar"));
    QApplication::setApplicationName(QStringLiteral("Quirlo"));
    // The window is laid out for these faces; the free metric twins stand in.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont uiFont(QStringLiteral("MS Sans Serif"));
    uiFont.setPixelSize(11);
    QApplication::setFont(uiFont);

    quirlo::programRandom().seedFromClock();
    quirlo::SettingsStore store;
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    quirlo::TMainForm mainForm(store, programDir, quirlo::programRandom());
    if (!mainForm.FormCreate())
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
