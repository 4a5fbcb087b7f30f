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
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <cstring>

namespace quirlo {

namespace {

const char *const kTitleBoth = "Quirlo V1.2 – Hilfe / Help";
const char *const kTitleGerman = "Quirlo V1.2 – Hilfe";
const char *const kTitleEnglish = "Quirlo V1.2 – Help";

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
        setWindowTitle(QString::fromUtf8(kTitleBoth));
        setOpenLinks(true);
        setOpenExternalLinks(true);
        resize(640, 520);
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

bool HelpViewer::showContents()
{
    if (!ensureLoaded())
        return false;
    view_->setWindowTitle(QString::fromUtf8(kTitleBoth));
    view_->show();
    view_->raise();
    view_->activateWindow();
    view_->moveCursor(QTextCursor::Start);
    view_->verticalScrollBar()->setValue(0);
    return true;
}

bool HelpViewer::jumpTo(const QString &topic)
{
    if (!ensureLoaded())
        return false;
    if (topic == QLatin1String("Das_Spiel"))
        view_->setWindowTitle(QString::fromUtf8(kTitleGerman));
    else if (topic == QLatin1String("The_game"))
        view_->setWindowTitle(QString::fromUtf8(kTitleEnglish));
    view_->show();
    view_->raise();
    view_->activateWindow();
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
