#pragma once
// "Play deal…": asks for a deal number. A text that is not a whole number,
// or one outside 1..999 999 999, is refused in the dialog itself with the
// reason, and the dialog stays open; Cancel or Escape changes nothing.
#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace quirlo {

class DealNumberDlg final : public QDialog {
    Q_OBJECT
public:
    explicit DealNumberDlg(QWidget *parent);

    // The number the player chose; nothing when they cancelled.
    std::optional<std::uint32_t> ask();
    // A typed number, or nothing with the reason in the player's language.
    static std::optional<std::uint32_t> parse(const QString &text, QString *why);

    QLineEdit *edit() const { return edit_; }
    QLabel *problem() const { return problem_; }
    void accept() override;

private:
    QLabel *prompt_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QLabel *problem_ = nullptr;
    std::optional<std::uint32_t> chosen_;
};

} // namespace quirlo
