#include "platform/help/HelpViewer.h"
#include "platform/system/Desktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>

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
    if (file_.isEmpty() || !fi.exists()) {
        reportError(title, cannotRead(file_, QStringLiteral("sie fehlt"), QStringLiteral("it is missing")));
        return false;
    }
    if (!fi.isFile()) {
        reportError(title, cannotRead(file_, QStringLiteral("sie ist keine Datei"), QStringLiteral("it is not a file")));
        return false;
    }

    if (!view_)
        view_ = std::make_unique<HelpWindow>();
    auto *w = static_cast<HelpWindow *>(view_.get());
    if (w->shows(fi))
        return true;

    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) {
        reportError(title, cannotRead(file_, QStringLiteral("kein Zugriff"), f.errorString()));
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        reportError(title, cannotRead(file_, QStringLiteral("Lesefehler"), f.errorString()));
        return false;
    }
    // Pictures and further pages named in the file are looked up beside it.
    w->setSearchPaths({fi.absolutePath()});
    w->setHtml(QString::fromUtf8(bytes));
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
