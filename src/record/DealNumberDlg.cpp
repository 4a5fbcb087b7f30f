/*
 * Builds and runs a modal dialog that asks for a deal number, checks the typed text when OK is
 * pressed, and keeps the dialog open with a red reason line until the text passes or the player
 * cancels. ask() resets the fields and runs exec(). OK goes through the overridden accept(), which
 * calls the static parse() and stores its result in chosen_ before closing. ask() returns chosen_
 * only for an accepted dialog.
 */
#include "record/DealNumberDlg.h"

#include "language/Language.h"
#include "platform/system/Random.h"
#include "window/Zoom.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quirlo {

DealNumberDlg::DealNumberDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DealNumberDlg"));
    auto *layout = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("number"));
    edit_->setMaxLength(20);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    // The problem label gets dark red text through its own palette, so the other widgets keep
    // their colours.
    QPalette warn = problem_->palette();
    warn.setColor(QPalette::WindowText, QColor(180, 0, 0));
    problem_->setPalette(warn);
    // OK is wired to this class's accept() rather than QDialog's, so every OK passes through
    // parse() first.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DealNumberDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    zoomWindow(this);
}

std::optional<std::uint32_t> DealNumberDlg::parse(const QString &text, QString *why)
{
    // Spaces and the thousands marks people write are let through.
    QString digits = text.trimmed();
    // Separators are stripped anywhere in the text, not only between digit groups, so "1.234" and
    // "1 234" both become "1234".
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('.')).remove(QLatin1Char(',')).remove(QChar(0x202f));
    bool number = !digits.isEmpty();
    for (const QChar c : digits)
        number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const QString range = pick("Spielnummern gehen von 1 bis %1.", "Deal numbers run from 1 to %1.")
                              .arg(QLocale(german() ? QLocale::German : QLocale::English).toString(kMaxDealNumber));
    if (!number) {
        if (why)
            *why = pick("Das ist keine Zahl. ", "That is not a number. ") + range;
        return std::nullopt;
    }
    bool fits = false;
    // More than 12 digits is not converted at all and leaves fits false. An overlong number
    // therefore gets the same "no such deal" reason as 0 or a number above kMaxDealNumber.
    const qulonglong value = digits.size() <= 12 ? digits.toULongLong(&fits) : 0;
    if (!fits || value < 1 || value > kMaxDealNumber) {
        if (why)
            *why = pick("Diese Nummer gibt es nicht. ", "There is no such deal. ") + range;
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void DealNumberDlg::accept()
{
    QString why;
    chosen_ = parse(edit_->text(), &why);
    if (!chosen_) {
        problem_->setText(why);
        problem_->show();
        // The bad text is selected so the next keystroke replaces it.
        edit_->selectAll();
        edit_->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<std::uint32_t> DealNumberDlg::ask()
{
    setWindowTitle(pick("Spiel Nummer", "Play deal"));
    prompt_->setText(pick("Welche Spielnummer? Dieselbe Nummer gibt bei gleichem Rätsel und gleicher Stufe "
                          "überall dasselbe Spiel.",
                          "Which deal number? The same number gives the same deal for the same puzzle and "
                          "level everywhere."));
    prompt_->setWordWrap(true);
    // Each call clears the text, the reason and the last choice, so one dialog object can be asked
    // again.
    edit_->clear();
    problem_->clear();
    problem_->hide();
    chosen_.reset();
    edit_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen_;
}

} // namespace quirlo
