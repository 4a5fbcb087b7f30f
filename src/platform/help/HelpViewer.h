#pragma once
// The help window: shows the topics of the help file (HTML with named anchors).
// It is a window of its own, independent of the main window.
#include <QString>
#include <functional>
#include <memory>

class QTextBrowser;
class QWidget;

namespace quirlo {

class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();
    void setHelpFile(const QString &path);
    const QString &helpFile() const { return file_; }
    // Opens the file at its contents; false (with a message box) when it
    // cannot be read: missing, no regular file (a pipe, a device), too large.
    bool showContents();
    // Scrolls to the anchor named topic; opens the window first when needed.
    bool jumpTo(const QString &topic);
    void quit();
    // How the next opening looks: the title in the player's language only,
    // the text grown with the game's zoom, and a window that is not open yet
    // placed beside `beside` (the game's window) where the screen has room.
    void setGerman(bool german) { german_ = german; }
    void setZoom(int factor);
    void setBeside(const QWidget *beside) { beside_ = beside; }
    bool isOpen() const;
    QTextBrowser *window() const { return view_.get(); }

    // Far above the help file as shipped; a larger one is refused at once.
    static constexpr qint64 kMaxFileBytes = 4LL << 20;

    // How a help file that cannot be read is reported (title, text); an error
    // message box unless replaced. Tests replace it so that no modal box blocks them.
    using ErrorReporter = std::function<void(const QString &title, const QString &text)>;
    static void setErrorReporter(ErrorReporter reporter);

private:
    bool ensureLoaded();
    void present();
    QString file_;
    bool german_ = false;
    int zoom_ = 1;
    const QWidget *beside_ = nullptr;
    std::unique_ptr<QTextBrowser> view_;
};

} // namespace quirlo
