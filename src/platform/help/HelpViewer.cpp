#include "platform/help/HelpViewer.h"
#include "platform/help/HtmlNesting.h"
#include "platform/system/Desktop.h"
#include "platform/system/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace quirlo {

namespace {

const char *const kTitleGerman = "Quirlo V1.2 – Hilfe";
const char *const kTitleEnglish = "Quirlo V1.2 – Help";
constexpr QSize kWindowAt1x(640, 520);
constexpr int kGap = 8;   // between the game's window and the help beside it

constexpr int kNarrowest = 400;   // a help narrower than this overlaps the game instead

// Where a window of `size` goes beside `main` on its screen: on the side with
// more room, as wide as that room allows (the text wraps), top edges level;
// where neither side has room enough, at the screen's right edge over the game.
QRect besideRect(const QRect &main, const QRect &screen, QSize size)
{
    size = size.boundedTo(screen.size());
    const int right = screen.right() - main.right() - kGap, left = main.left() - screen.left() - kGap;
    const int room = std::max(right, left);
    QRect r(QPoint(0, main.top()), size);
    if (room >= kNarrowest) {
        r.setWidth(std::min(size.width(), room));
        if (right >= left)
            r.moveLeft(main.right() + 1 + kGap);
        else
            r.moveRight(main.left() - 1 - kGap);
    } else {
        r.moveRight(screen.right());
    }
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

HelpViewer::ErrorReporter &reporter()
{
    static HelpViewer::ErrorReporter r;
    return r;
}

void reportError(const QString &title, const QString &text)
{
    if (reporter())
        reporter()(title, text);
    else
        errorBox(nullptr, title, text);
}

// The browser window remembers which file (and which state of it) it shows,
// so that opening the help again does not read the file again.
class HelpWindow : public QTextBrowser {
public:
    HelpWindow()
    {
        // No parent: a top-level window of its own that lives beside the main
        // window and never blocks it.
        setWindowFlag(Qt::Window);
        setWindowModality(Qt::NonModal);
        // An open help window must not keep the program alive after the main window closed.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(QString::fromUtf8(kTitleEnglish));
        setOpenLinks(true);
        setOpenExternalLinks(true);
        baseFont_ = font();
        resize(kWindowAt1x);
    }

    // The text at `zoom` times its own size; the document follows the widget's font.
    void zoomText(int zoom)
    {
        QFont f = baseFont_;
        if (f.pixelSize() > 0)
            f.setPixelSize(f.pixelSize() * zoom);
        else
            f.setPointSizeF(f.pointSizeF() * zoom);
        setFont(f);
    }

    // Pictures and pages named in the help come from the program's folder
    // only, and only regular files: a link to /dev/zero or a pipe there is
    // an empty picture, never a hang.
    void setFolder(const QString &folder) { folder_ = QFileInfo(folder).canonicalFilePath(); }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Data inside the page itself is Qt's to decode: no file is read.
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return {};
        FileRead r;
        if (!folder_.isEmpty() && (name.isRelative() || name.isLocalFile())) {
            QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
            if (QDir::isRelativePath(path))
                path = folder_ + u'/' + path;
            const QString real = QFileInfo(path).canonicalFilePath();
            if (!real.isEmpty() && real.startsWith(folder_ + u'/'))
                r = readRegularFile(real, HelpViewer::kMaxFileBytes);
        }
        if (type == QTextDocument::ImageResource) {
            // Never nothing: for a resource it is given none of, Qt opens
            // the named file itself, pipe or device alike.
            QImage image;
            if (r.ok())
                image.loadFromData(r.bytes);
            if (image.isNull()) {
                image = QImage(1, 1, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
            }
            return image;
        }
        if (type == QTextDocument::HtmlResource)
            return limitNesting(QString::fromUtf8(r.bytes));
        return r.bytes;
    }

    bool shows(const QFileInfo &fi) const
    {
        return loaded_ && path_ == fi.absoluteFilePath() && stamp_ == fi.lastModified()
            && size_ == fi.size();
    }

    void remember(const QFileInfo &fi)
    {
        loaded_ = true;
        path_ = fi.absoluteFilePath();
        stamp_ = fi.lastModified();
        size_ = fi.size();
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape) {
            hide();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }

private:
    QFont baseFont_;
    bool loaded_ = false;
    QString folder_;
    QString path_;
    QDateTime stamp_;
    qint64 size_ = -1;
};

QString cannotRead(const QString &path, const QString &whyDe, const QString &whyEn)
{
    const QString shown = QDir::toNativeSeparators(path.isEmpty() ? QStringLiteral("QRLO.HLP") : path);
    return QString::fromUtf8("Die Hilfedatei „%1“ kann nicht gelesen werden: %2.\n\n"
                             "The help file \"%1\" cannot be read: %3.")
        .arg(shown, whyDe, whyEn);
}

} // namespace

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() = default;

void HelpViewer::setErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void HelpViewer::setHelpFile(const QString &path) { file_ = path; }

bool HelpViewer::ensureLoaded()
{
    const QFileInfo fi(file_);
    const QString title = QStringLiteral("Quirlo V1.2");
    if (view_ && static_cast<HelpWindow *>(view_.get())->shows(fi))
        return true;
    // Only a regular file of a sane size: a pipe, a device or a huge file
    // in its place gives this one message and the game goes on.
    FileRead r = file_.isEmpty() ? FileRead{} : readRegularFile(file_, kMaxFileBytes);
    switch (r.status) {
    case FileRead::Ok:
        break;
    case FileRead::Missing:
        reportError(title, cannotRead(file_, QStringLiteral("sie fehlt"), QStringLiteral("it is missing")));
        return false;
    case FileRead::NotRegular:
        reportError(title, cannotRead(file_, QStringLiteral("„%1“ ist keine gewöhnliche Datei").arg(r.target),
                                      QStringLiteral("\"%1\" is not a regular file").arg(r.target)));
        return false;
    case FileRead::TooLarge:
        reportError(title, cannotRead(file_, QStringLiteral("sie ist größer als %1 MB").arg(kMaxFileBytes >> 20),
                                      QStringLiteral("it is larger than %1 MB").arg(kMaxFileBytes >> 20)));
        return false;
    case FileRead::Failed:
        reportError(title, cannotRead(file_, QStringLiteral("kein Zugriff"),
                                      QString::fromLocal8Bit(std::strerror(r.error))));
        return false;
    }

    if (!view_)
        view_ = std::make_unique<HelpWindow>();
    auto *w = static_cast<HelpWindow *>(view_.get());
    w->setFolder(fi.absolutePath());
    w->setHtml(limitNesting(QString::fromUtf8(r.bytes)));
    w->document()->setDocumentMargin(12);
    w->remember(fi);
    return true;
}

void HelpViewer::setZoom(int factor)
{
    zoom_ = std::clamp(factor, 1, 8);
}

void HelpViewer::present()
{
    auto *w = static_cast<HelpWindow *>(view_.get());
    w->setWindowTitle(QString::fromUtf8(german_ ? kTitleGerman : kTitleEnglish));
    w->zoomText(zoom_);
    if (!w->isVisible()) {
        // A window already open stays where the player put it.
        const QSize size = kWindowAt1x * zoom_;
        if (beside_ && beside_->window()->isVisible()) {
            const QWidget *main = beside_->window();
            const QScreen *screen = main->screen();
            const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
            const QRect frame = main->frameGeometry();
            // The help's own frame: as wide as the main window's border.
            const QMargins border(main->geometry().left() - frame.left(), main->geometry().top() - frame.top(),
                                  frame.right() - main->geometry().right(), frame.bottom() - main->geometry().bottom());
            const QRect outer = besideRect(frame, area, size.grownBy(border));
            w->setGeometry(outer.marginsRemoved(border));
        } else {
            w->resize(size);
        }
    }
    w->show();
    w->raise();
    w->activateWindow();
}

bool HelpViewer::showContents()
{
    if (!ensureLoaded())
        return false;
    present();
    view_->moveCursor(QTextCursor::Start);
    view_->verticalScrollBar()->setValue(0);
    return true;
}

bool HelpViewer::jumpTo(const QString &topic)
{
    if (!ensureLoaded())
        return false;
    present();
    view_->scrollToAnchor(topic);
    return true;
}

void HelpViewer::quit()
{
    if (view_)
        view_->hide();
}

bool HelpViewer::isOpen() const { return view_ && view_->isVisible(); }

} // namespace quirlo
