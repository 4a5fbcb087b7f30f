#include "resources/Resources.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <iterator>

static void initQuirloResources() { Q_INIT_RESOURCE(quirlo); }

namespace quirlo {

namespace {

// Every embedded picture is decoded once and then shared (QImage copies are
// cheap until written). The format is fixed: left to guess, the reader would
// load every image plugin to ask each whether it knows the data.
QHash<QString, QImage> decoded;

QImage decode(const QString &path)
{
    static bool once = (initQuirloResources(), true);
    (void)once;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage load(const QString &path)
{
    auto it = decoded.constFind(path);
    if (it != decoded.constEnd())
        return *it;
    const QImage img = decode(path);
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
    return decode(QStringLiteral(":/quirlo/splash.png"));   // shown once a run: not worth keeping
}

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The window's own icon stops here: desktops take larger ones from the
// installed theme icons, and each size is sent to the window system as a
// copy of its own, the 256 pixel one alone a quarter of a megabyte.
constexpr int kWindowIconLargest = 128;

QString iconPath(int size)
{
    return QStringLiteral(":/quirlo/icon%1.png").arg(size);
}

// The program's icon in all its sizes, decoded each time a size is asked
// for and never kept: the window system copies a window's icon when the
// window is made, so holding the pixmaps (a third of a megabyte, most of it
// the 256 pixel one) would only cost memory for the rest of the run.
class ProgramIconEngine final : public QIconEngine {
public:
    explicit ProgramIconEngine(int largest) : largest_(largest) {}
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int want = std::max(size.width(), size.height());
        int pick = largest_;
        for (int s : kIconSizes)
            if (s >= want) {
                pick = std::min(s, largest_);
                break;
            }
        QImage img = decode(iconPath(pick));   // never kept: see the class's comment
        if (img.isNull())
            return {};
        if (pick > want && want > 0)
            img = img.scaled(want, want, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(img));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), largest_});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int s : kIconSizes)
            if (s <= largest_)
                sizes << QSize(s, s);
        return sizes;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("quirlo-program"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(largest_); }

private:
    int largest_;
};

} // namespace

QIcon appIcon()
{
    return QIcon(new ProgramIconEngine(kIconSizes[std::size(kIconSizes) - 1]));
}

QIcon windowIcon()
{
    return QIcon(new ProgramIconEngine(kWindowIconLargest));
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
    // Not the window icon: only X11 under a window manager asks for it, and
    // elsewhere (Wayland, a bare X server) pictures decoded for it would stay.
    resourceBitmap(rbDigitStrip);
    // Not the splash: it shows after the first paint and is decoded then.
}

} // namespace quirlo
