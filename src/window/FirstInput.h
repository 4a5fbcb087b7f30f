#pragma once
// Calls back once, on the first thing the player does in any of the
// program's windows (a key, a press, a move of the pointer, the wheel), then
// watches no more. For work that only a player's hand makes necessary.
#include <QObject>
#include <functional>

namespace quirlo {

class FirstInput final : public QObject {
public:
    // Watches every window of the application for as long as `owner` lives;
    // `touched` runs on the application's thread.
    FirstInput(QObject *application, QObject *owner, std::function<void()> touched);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QObject *application_;
    std::function<void()> touched_;
};

} // namespace quirlo
