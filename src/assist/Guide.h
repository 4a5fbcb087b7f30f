#pragma once
// The first-visit guide: the first time a player sees a puzzle, a card over
// the playing area gives its goal, what the mouse buttons do and the keys;
// the first card of all also says where the help is. A click on it or any
// key closes it, and that press does nothing else. Each puzzle has one bit
// in the stored value "guide"; a card is shown once per puzzle.
#include <QWidget>
#include <functional>

namespace quirlo {

class PaintBox;

class GuideCard : public QWidget {
    Q_OBJECT
public:
    // Over the box, built at 1x like it so the zoom grows both alike.
    GuideCard(PaintBox *box, QWidget *window);

    // The puzzles seen so far, a bit per game (bit g for game g).
    void setSeen(int bits) { seen_ = bits; }
    int seen() const { return seen_; }

    // Shows the card of `game` when the player has never seen it; true when shown.
    bool showFirstVisit(int game);
    void close();

    // The card went up or came down (the main window holds its clock meanwhile).
    std::function<void()> opened, closed;

    // The card's text for a game, in the present language.
    static QString title(int game);
    static QStringList lines(int game, bool withHelp);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *window_;
    int seen_ = 0;
    int game_ = 0;
    bool withHelp_ = false;
};

} // namespace quirlo
