#include "resources/Resources.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>

static void initQuirloResources() { Q_INIT_RESOURCE(quirlo); }

namespace quirlo {

namespace {

// Every embedded picture is decoded once and then shared (QImage copies are
// cheap until written). The format is fixed: left to guess, the reader would
// load every image plugin to ask each whether it knows the data.
QHash<QString, QImage> decoded;

QImage load(const QString &path)
{
    static bool once = (initQuirloResources(), true);
    (void)once;
    auto it = decoded.constFind(path);
    if (it != decoded.constEnd())
        return *it;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage img = reader.read();
    decoded.insert(path, img);
    return img;
}

} // namespace

QImage resourceBitmap(int item)
{
    switch (item) {
    case rbDigitStrip: return load(QStringLiteral(":/quirlo/digits.png"));
    case rbDialogBackdrop: return load(QStringLiteral(":/quirlo/backdrop.png"));
    default: return {};
    }
}

QPixmap dialogBackdrop()
{
    // Dropped before the application goes, as pixmaps must be.
    static QPixmap *shared = nullptr;
    if (!shared) {
        shared = new QPixmap(QPixmap::fromImage(resourceBitmap(rbDialogBackdrop)));
        decoded.remove(QStringLiteral(":/quirlo/backdrop.png"));   // the pixmap holds its own copy
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

QImage splashPicture()
{
    const QString path = QStringLiteral(":/quirlo/splash.png");
    const QImage img = load(path);
    decoded.remove(path);   // shown once a run: not worth keeping
    return img;
}

QIcon appIcon()
{
    // Built once; the icon (and its pixmaps) must go before the application does.
    static QIcon *icon = nullptr;
    if (!icon) {
        icon = new QIcon;
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString path = QStringLiteral(":/quirlo/icon%1.png").arg(size);
            const QImage img = load(path);
            if (!img.isNull())
                icon->addPixmap(QPixmap::fromImage(img));
            decoded.remove(path);   // the icon holds its own copy
        }
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

QImage buttonPicture(const QString &name)
{
    return load(QStringLiteral(":/quirlo/buttons/%1.png").arg(name));
}

void preloadPictures()
{
    for (const char *name : {"mix", "option", "pause", "sound", "music", "best", "exit", "durev", "zeduzi", "rode",
                             "razid", "tongue", "help", "info", "zintar"})
        buttonPicture(QLatin1String(name));
    for (int size : {16, 32, 48, 64, 128, 256})
        load(QStringLiteral(":/quirlo/icon%1.png").arg(size));
    resourceBitmap(rbDigitStrip);
    load(QStringLiteral(":/quirlo/splash.png"));   // kept until the splash takes it
}

} // namespace quirlo
