#include "besttimes/P_high.h"

#include "besttimes/Chiffre.h"
#include "language/ClockWords.h"
#include "platform/graphics/Glyphs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Desktop.h"
#include "resources/Resources.h"
#include "window/Zoom.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace quirlo {

namespace {

const QString kSubkey = QStringLiteral("highscore");
const QString kPlayer = QStringLiteral("player");
const QString kNobody = QStringLiteral("Mr. Brain");
constexpr int kMaxStored = 255;
constexpr int kMaxName = 25;
constexpr int kRowTop = 20;
constexpr int kRowPitch = 21;

QFont arialBold15()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

// "MS Sans Serif" is a Windows bitmap face; the program maps it to Liberation
// Sans, the free sans closest to its shapes and widths at this size.
QFont msSansSerif11()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

QLabel *rowLabel(QWidget *parent, const QString &name, const QRect &r, Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(r);
    label->setAlignment(align | Qt::AlignTop);
    // Names are whatever the player typed: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(arialBold15());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

// Strict: digits only (no sign, no blank), within 32 bits.
bool parseTime(QStringView digits, std::int32_t *out)
{
    if (digits.isEmpty())
        return false;
    long long value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    *out = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

BestTime emptyBestTime()
{
    return {kNobody, 0};
}

QString cutStoredText(const QString &text)
{
    if (text.size() <= kMaxStored)
        return text;
    int n = kMaxStored;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

BestTime readBestTime(const QString &stored)
{
    const QString plain = Chiffre(cutStoredText(stored), -kChiffreKey);
    const qsizetype comma = plain.indexOf(u',');
    BestTime entry;
    if (plain.isEmpty() || comma < 0 || !parseTime(QStringView(plain).left(comma), &entry.time))
        return emptyBestTime();
    entry.name = plain.mid(comma + 1);
    return entry;
}

QString storedBestTime(const BestTime &entry)
{
    return Chiffre(cutStoredText(QString::number(entry.time) + u',' + entry.name), kChiffreKey);
}

int insertBestTime(BestTimeList &list, const BestTime &entry)
{
    int row = -1;
    for (int i = 0; i < kBestTimeRows && row < 0; ++i)
        if (list[i].time == 0 || list[i].time > entry.time)
            row = i;
    if (row < 0)
        return -1;
    for (int i = kBestTimeRows - 1; i > row; --i)
        list[i] = list[i - 1];
    list[row] = entry;
    return row;
}

THighscoreDlg::THighscoreDlg(QWidget *mainWindow, SettingsStore &store, std::function<bool()> german)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), mainWindow_(mainWindow), store_(store),
      german_(std::move(german))
{
    setObjectName(QStringLiteral("HighscoreDlg"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setFont(arialBold15());

    const QImage backdrop = resourceBitmap(rbDialogBackdrop);
    if (!backdrop.isNull())
        backdrop_ = QPixmap::fromImage(backdrop);

    // Created by rows in three passes, ranks first, so that the names and
    // times stack above the ranks.
    for (int i = 0; i < kBestTimeRows; ++i) {
        num[i] = rowLabel(this, QStringLiteral("num%1").arg(i), QRect(20, kRowTop + kRowPitch * i, 40, 21),
                          Qt::AlignRight);
        num[i]->setText(QStringLiteral("%1.   ").arg(i + 1));
    }
    for (int i = 0; i < kBestTimeRows; ++i)
        pla[i] = rowLabel(this, QStringLiteral("pla%1").arg(i), QRect(60, kRowTop + kRowPitch * i, 140, 21),
                          Qt::AlignLeft);
    for (int i = 0; i < kBestTimeRows; ++i)
        sco[i] = rowLabel(this, QStringLiteral("sco%1").arg(i), QRect(200, kRowTop + kRowPitch * i, 90, 21),
                          Qt::AlignRight);

    ClearBox = new QCheckBox(this);
    ClearBox->setObjectName(QStringLiteral("ClearBox"));
    ClearBox->setGeometry(175, 139, 13, 13);

    delcheck = new QLabel(this);
    delcheck->setObjectName(QStringLiteral("delcheck"));
    // A fixed 1x box that holds either language's words: sized from the text
    // at each opening, it would be measured in the zoomed font, and the zoom
    // would then take that size (and its place) for a new 1x layout.
    delcheck->setGeometry(196, 140, 116, 14);
    delcheck->setFont(msSansSerif11());
    delcheck->setAttribute(Qt::WA_TranslucentBackground);
    // A click on the words ticks the box, as players expect of a check box.
    delcheck->installEventFilter(this);

    auto makeButton = [this](const char *name, int x, Glyph glyph) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 164, 70, 27);
        b->setFont(msSansSerif11());
        b->setIcon(glyphIcon(glyph));
        b->setIconSize(QSize(16, 16));
        return b;
    };
    CancelBtn = makeButton("CancelBtn", 168, Glyph::Cross);
    OKBtn = makeButton("OKBtn", 244, Glyph::Check);
    OKBtn->setText(QStringLiteral("OK"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &THighscoreDlg::okClick);
    // Both buttons end the dialog alike; only OK writes.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::accept);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setMaxLength(kMaxName);
    Edit1->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    Edit1->setFont(arialBold15());
    // Qt keeps two pixels before the text; the name sits where the label's would.
    Edit1->setTextMargins(-2, 0, 0, 0);
    Edit1->setContentsMargins(0, 0, 0, 0);
    QPalette pal = Edit1->palette();
    pal.setColor(QPalette::Base, QColor(255, 128, 128));
    pal.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(pal);
    Edit1->setAutoFillBackground(true);
    Edit1->hide();

    player_ = store_.readText(kSubkey, kPlayer, kNobody);
    Edit1->setText(player_);

    onSaveFailed = [this](const QString &message) {
        errorBox(this, german_() ? QStringLiteral("Quirlo - Bestenliste") : QStringLiteral("Quirlo - Highscore"),
                 message);
    };
}

bool THighscoreDlg::prepare(const QString &scoreKey, std::int32_t score)
{
    scoreKey_ = scoreKey;
    ClearBox->setChecked(false);
    newRow_ = -1;

    // Another copy of the game may have entered a time since this one started.
    store_.refresh();
    read_ = entries_ = storedList(scoreKey);
    if (score > 0) {
        newRow_ = insertBestTime(entries_, {player_, score});
        if (newRow_ < 0)
            return false;
    }

    fillLabels();
    if (newRow_ >= 0) {
        Edit1->setGeometry(60, kRowTop + kRowPitch * newRow_, 140, 15);
        Edit1->setText(player_);
        Edit1->setEnabled(true);
        Edit1->show();
        // Selected, so that a new player simply types over the last name.
        Edit1->selectAll();
        Edit1->setFocus(Qt::OtherFocusReason);
    } else {
        Edit1->hide();
        OKBtn->setFocus(Qt::OtherFocusReason);
    }

    if (qEnvironmentVariableIsSet("QUIRLO_TRACE_BESTTIMES")) {
        // For the end-to-end test: what the list shows, one row a line.
        for (int i = 0; i < kBestTimeRows; ++i)
            std::fprintf(stderr, "besttimes %s %d %s|%s\n", qPrintable(scoreKey), i,
                         qPrintable(pla[i]->text()), qPrintable(sco[i]->text()));
        std::fflush(stderr);
    }
    return true;
}

int THighscoreDlg::ShowModal(const QString &scoreKey, std::int32_t score)
{
    if (!prepare(scoreKey, score))
        return 0;
    return exec();
}

void THighscoreDlg::fillLabels()
{
    for (int i = 0; i < kBestTimeRows; ++i) {
        pla[i]->setText(entries_[i].name);
        sco[i]->setText(entries_[i].time == 0 ? QStringLiteral("-----") : QString::number(entries_[i].time));
    }
}

BestTimeList THighscoreDlg::storedList(const QString &scoreKey) const
{
    BestTimeList list;
    for (int i = 0; i < kBestTimeRows; ++i)
        list[i] = readBestTime(store_.readText(kSubkey, scoreKey + QString::number(i), QString()));
    // Rows read as empty (never stored, or damaged) go below the times, so a
    // damaged row never splits the list. A well-kept list is already in order.
    std::stable_sort(list.begin(), list.end(), [](const BestTime &a, const BestTime &b) {
        if ((a.time == 0) != (b.time == 0))
            return b.time == 0;
        return a.time != 0 && a.time < b.time;
    });
    return list;
}

void THighscoreDlg::okClick()
{
    const bool clear = ClearBox->isChecked();
    if (clear) {
        player_ = kNobody;
        Edit1->setText(player_);
        newRow_ = -1;
    }
    BestTime added;
    if (newRow_ >= 0) {
        player_ = Edit1->text();
        added = {player_, entries_[newRow_].time};
    }
    Edit1->hide();

    // Made to the list as it is on disk now, under the lock: what another
    // copy entered while this dialog was open stays.
    const bool saved = store_.update([&] {
        BestTimeList list = storedList(scoreKey_);
        if (clear) {
            // Only what this dialog showed goes.
            std::vector<BestTime> rest(list.begin(), list.end());
            for (const BestTime &shown : read_) {
                const auto it = std::find(rest.begin(), rest.end(), shown);
                if (shown.time != 0 && it != rest.end())
                    rest.erase(it);
            }
            list.fill(emptyBestTime());
            int row = 0;
            for (const BestTime &e : rest)
                if (e.time != 0)
                    list[row++] = e;
        }
        if (added.time > 0)
            insertBestTime(list, added);
        entries_ = list;
        store_.writeText(kSubkey, kPlayer, player_);
        for (int i = 0; i < kBestTimeRows; ++i)
            store_.writeText(kSubkey, scoreKey_ + QString::number(i), storedBestTime(entries_[i]));
    });
    if (!saved && onSaveFailed) {
        QString message = german_() ? QStringLiteral("Die Bestenliste konnte nicht gespeichert werden: Die "
                                                     "Einstellungsdatei ist nicht beschreibbar.")
                                    : QStringLiteral("The best times could not be saved: the settings file "
                                                     "cannot be written.");
        if (saveReason)
            message += QStringLiteral("\n\n") + saveReason(store_.lastError());
        onSaveFailed(message);
    }
    accept();
}

void THighscoreDlg::FormActivate()
{
    centreOver(this, mainWindow_);

    const bool de = german_();
    setWindowTitle(de ? QStringLiteral("Quirlo - Bestenliste") : QStringLiteral("Quirlo - Highscore"));
    delcheck->setText(de ? QStringLiteral("alle Einträge löschen") : QStringLiteral("remove all entries"));
    CancelBtn->setText(de ? QStringLiteral("Abbruch") : QStringLiteral("Cancel"));
    // The times are counts of fifths of a second; their tooltips say so.
    for (int i = 0; i < kBestTimeRows; ++i)
        sco[i]->setToolTip(entries_[i].time == 0 ? QString() : clockInWords(entries_[i].time, de));
}

void THighscoreDlg::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void THighscoreDlg::FormPaint(QPainter &p)
{
    p.fillRect(rect(), QColor(236, 232, 220)); // while the picture is missing
    if (!backdrop_.isNull())
        p.drawPixmap(QPoint(0, 0), backdrop_, QRect(0, 200 - kHeight, kWidth, kHeight));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A Qt outline covers w + 1 x h + 1 pixels; these frames cover w x h.
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);  // Shape2
    p.drawRect(8, 8, 305 - 1, 121 - 1);         // Shape1
    p.drawRect(168, 136, 145 - 1, 21 - 1);      // Shape3
}

void THighscoreDlg::paintEvent(QPaintEvent *)
{
    ZoomPaint zp(this);
    FormPaint(zp.painter());
}

void THighscoreDlg::keyPressEvent(QKeyEvent *e)
{
    // While a name is being entered Escape does nothing: the name is kept or
    // dropped by a button only. A list that only shows closes on it, as Cancel.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (newRow_ < 0)
            accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool THighscoreDlg::eventFilter(QObject *o, QEvent *e)
{
    if (o == delcheck && e->type() == QEvent::MouseButtonRelease) {
        ClearBox->toggle();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace quirlo
