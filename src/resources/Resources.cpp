#include "resources/Resources.h"

static void initQuirloResources() { Q_INIT_RESOURCE(quirlo); }

namespace quirlo {

static QImage load(const QString &path)
{
    static bool once = (initQuirloResources(), true);
    (void)once;
    return QImage(path);
}

QImage resourceBitmap(int item)
{
    switch (item) {
    case rbDigitStrip: return load(QStringLiteral(":/quirlo/digits.png"));
    case rbDialogBackdrop: return load(QStringLiteral(":/quirlo/backdrop.png"));
    default: return {};
    }
}

QImage splashPicture() { return load(QStringLiteral(":/quirlo/splash.png")); }

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage img = load(QStringLiteral(":/quirlo/icon%1.png").arg(size));
        if (!img.isNull())
            icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

QImage buttonPicture(const QString &name)
{
    return load(QStringLiteral(":/quirlo/buttons/%1.png").arg(name));
}

} // namespace quirlo
