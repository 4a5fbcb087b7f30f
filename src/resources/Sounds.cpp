/*
 * Reads every embedded effect into memory on each call. One that cannot be opened becomes an empty
 * array, so effect n stays at index n - 1.
 */
#include "resources/Sounds.h"

#include <QFile>

static void initQuirloSounds() { Q_INIT_RESOURCE(sounds); }

namespace quirlo {

QList<QByteArray> soundEffects()
{
    static bool once = (initQuirloSounds(), true);
    (void)once;
    QList<QByteArray> effects;
    for (int n = 1; n <= kEffects; ++n) {
        QFile f(QStringLiteral(":/quirlo/sounds/effect%1.wav").arg(n));
        effects << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return effects;
}

} // namespace quirlo
