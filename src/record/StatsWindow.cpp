/*
 * Shows the statistics of one game key at a time. load() reads the store, turns its records into
 * GameStats with computeStats and fills the combo box. showEntry() writes one entry's figures into
 * the values label and hands its solves to the TimePlot. The names and values labels hold one
 * figure per line in the same order, which lets figuresText() pair them again. Export writes the
 * store as CSV through a QSaveFile.
 */
#include "record/StatsWindow.h"

#include "language/Language.h"
#include "platform/system/Desktop.h"
#include "record/HistoryCsv.h"
#include "record/TimePlot.h"
#include "window/Zoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace quirlo {

namespace {

// This is the combo box caption for an entry. Only puzzle 2 adds its colour count, so its entries
// that differ only in colours stay distinct.
QString keyText(const GameKey &k)
{
    QString t = QString::fromLatin1(puzzleName(k.puzzle)) + QStringLiteral(" – ") + pick("Stufe", "level") +
                QLatin1Char(' ') + QString::number(k.level);
    if (k.puzzle == 2)
        t += QStringLiteral(", ") + pick("Farben", "colours") + QLatin1Char(' ') + QString::number(k.colours);
    return t;
}

// Clock values are fifths of a second. -1 is how GameStats marks that there is no counted solve,
// and it shows as a dash.
QString timeOrDash(std::int32_t clock)
{
    return clock < 0 ? QStringLiteral("–") : secondsText(clock) + QStringLiteral(" s");
}

} // namespace

StatsWindow::StatsWindow(QWidget *parent, PlayRecord &record, RecordStore &store,
                         std::function<std::int32_t(int, int)> fifthBest)
    : QDialog(parent), record_(record), store_(store), fifthBest_(std::move(fifthBest))
{
    setObjectName(QStringLiteral("StatsWindow"));
    auto *layout = new QVBoxLayout(this);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("choice"));
    layout->addWidget(choice_);
    auto *figures = new QHBoxLayout;
    names_ = new QLabel(this);
    values_ = new QLabel(this);
    values_->setObjectName(QStringLiteral("figures"));
    figures->addWidget(names_);
    figures->addWidget(values_);
    figures->addStretch(1);
    layout->addLayout(figures);
    plot_ = new TimePlot(this);
    layout->addWidget(plot_, 1);
    auto *buttons = new QHBoxLayout;
    practice_ = new QCheckBox(this);
    // Checked from the start to agree with TimePlot, which shows practice solves until told
    // otherwise; toggled fires only on a change, so the two would otherwise disagree.
    practice_->setChecked(true);
    buttons->addWidget(practice_);
    buttons->addStretch(1);
    export_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("export"));
    close_ = new QPushButton(this);
    close_->setDefault(true);
    buttons->addWidget(export_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    // A hand-picked entry redraws here. load() blocks this signal and calls showEntry itself.
    connect(choice_, &QComboBox::currentIndexChanged, this, [this](int i) { showEntry(i); });
    connect(practice_, &QCheckBox::toggled, plot_, &TimePlot::setShowPractice);
    connect(export_, &QPushButton::clicked, this, [this] { exportClicked(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // Laid out by Qt, grown with the zoom through its fonts.
    zoomWindow(this);
}

void StatsWindow::retranslate()
{
    // Called on each load(), so the constructor leaves the buttons and names without text until
    // the first load.
    setWindowTitle(pick("Statistik", "Statistics"));
    practice_->setText(pick("Übungsrunden zeigen (hohl)", "Show practice deals (hollow)"));
    export_->setText(pick("Exportieren…", "Export…"));
    close_->setText(pick("Schließen", "Close"));
    names_->setText(QStringList{pick("Gespielt", "Played"), pick("Gelöst", "Solved"), pick("Lösungsrate", "Solve rate"),
                                pick("Bestzeit", "Best"), pick("Median", "Median"),
                                pick("Mittel der letzten zehn", "Mean of the last ten"),
                                pick("Serie gelöster Runden (jetzt / längste)", "Run of solved deals (now / longest)"),
                                pick("Tipps genutzt", "Hints used"),
                                pick("Züge / kürzeste Lösung", "Moves / shortest solution")}
                        .join(QLatin1Char('\n')));
}

void StatsWindow::load(const GameKey &current)
{
    retranslate();
    // A message from opening the record goes to the notice label. The store is read only if it is
    // open; otherwise the stats come from no records and every figure is empty.
    const QString trouble = record_.openForReading();
    std::vector<DealRecord> all;
    if (store_.isOpen())
        all = store_.readAll();
    stats_ = computeStats(all);
    notice_->setText(trouble);
    notice_->setVisible(!trouble.isEmpty());

    // Blocked so that clearing and refilling the box does not call showEntry for each passing
    // index. The chosen entry is shown explicitly below.
    const QSignalBlocker quiet(choice_);
    choice_->clear();
    int at = -1;
    for (std::size_t i = 0; i < stats_.size(); ++i) {
        choice_->addItem(keyText(stats_[i].key));
        // GameKey compares puzzle, then level, then colours, and the stats come in key order, so
        // this is the first entry at or after current. Example: with entries (0,1), (0,3), (1,1)
        // and current (0,2), at becomes 1, the (0,3) entry. If current is past all of them, at
        // stays -1 and the last entry is chosen.
        if (at < 0 && stats_[i].key >= current)
            at = int(i);
    }
    // The current game's own entry, else the one nearest after it.
    showEntry(stats_.empty() ? -1 : (at < 0 ? int(stats_.size()) - 1 : at));
    choice_->setCurrentIndex(stats_.empty() ? -1 : (at < 0 ? int(stats_.size()) - 1 : at));
}

void StatsWindow::showEntry(int index)
{
    // No entry to show, as with an empty record: the nine slots get zeros and dashes, and the plot
    // is emptied.
    if (index < 0 || index >= int(stats_.size())) {
        values_->setText(QStringLiteral("0\n0\n–\n–\n–\n–\n0 / 0\n0\n–"));
        plot_->setSolves({}, 0);
        return;
    }
    const GameStats &s = stats_[index];
    // These are means over the compared solves only. Example: moves 120 and shortest 90 over 3
    // compared solves give "40.0 / 30.0 (mean of 3 deals)".
    const QString moves = s.compared
                              ? QStringLiteral("%1 / %2").arg(double(s.moves) / s.compared, 0, 'f', 1)
                                    .arg(double(s.shortest) / s.compared, 0, 'f', 1) +
                                    pick(" (Mittel, %1 Runden)", " (mean of %1 deals)").arg(s.compared)
                              : QStringLiteral("–");
    // The solve rate is a whole percentage, so 7 of 10 gives "70 %". lastTenMean is a double in
    // fifths, so it is divided by 5 here instead of going through secondsText.
    values_->setText(QStringList{QString::number(s.played), QString::number(s.solved),
                                 QString::number(100.0 * s.solveRate(), 'f', 0) + QStringLiteral(" %"),
                                 timeOrDash(s.best), timeOrDash(s.median),
                                 s.lastTenMean < 0 ? QStringLiteral("–")
                                                   : QString::number(s.lastTenMean / 5.0, 'f', 1) + QStringLiteral(" s"),
                                 QStringLiteral("%1 / %2").arg(s.currentRun).arg(s.longestRun),
                                 QString::number(s.hints), moves}
                         .join(QLatin1Char('\n')));
    // Without a fifthBest callback the plot gets 0 and draws no reference line.
    plot_->setSolves(s.solves, fifthBest_ ? fifthBest_(s.key.puzzle, s.key.level) : 0);
}

QString StatsWindow::figuresText() const
{
    const QStringList n = names_->text().split(QLatin1Char('\n'));
    const QStringList v = values_->text().split(QLatin1Char('\n'));
    QStringList lines;
    for (int i = 0; i < n.size() && i < v.size(); ++i)
        lines << n[i] + QStringLiteral(": ") + v[i];
    return lines.join(QLatin1Char('\n'));
}

bool StatsWindow::exportTo(const QString &path)
{
    QSaveFile out(path);
    QString error;
    // Short-circuit order: a failed open or export never reaches commit. QSaveFile then discards
    // its temporary file, leaving any file already at path unchanged.
    if (out.open(QIODevice::WriteOnly) && exportHistory(store_, out, &error) && out.commit())
        return true;
    // The exporter's own message takes precedence. Only when it gave none does the file's error
    // string explain the failure.
    if (error.isEmpty())
        error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + out.errorString();
    errorBox(this, QStringLiteral("Quirlo V1.2"),
             pick("Der Spielverlauf kann nicht exportiert werden.", "The record of play cannot be exported.") +
                 QStringLiteral("\n\n") + error);
    return false;
}

void StatsWindow::exportClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, pick("Spielverlauf exportieren", "Export the record of play"),
                                                      QDir::home().filePath(QStringLiteral("quirlo-history.csv")),
                                                      QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled. exportTo shows its own message on failure.
    if (!path.isEmpty())
        exportTo(path);
}

} // namespace quirlo
