#pragma once
// What the best-times tests share: a settings store in a temporary folder,
// lists stored and read back as plain "time,name" rows, and the dialog
// opened over the store as at program start.
#include "besttimes/Chiffre.h"
#include "besttimes/P_high.h"
#include "platform/settings/SettingsStore.h"

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace quirlo::test {

// The faces the program maps its Windows fonts to.
inline void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

inline const QString kSub = QStringLiteral("highscore");

// Rows as plain "time,name"; an empty string is a value never stored.
using Rows = QStringList;

inline Rows emptyRows()
{
    return Rows(5, QStringLiteral("0,Mr. Brain"));
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    bool german = false;
    std::unique_ptr<THighscoreDlg> dlg;
    QStringList failures;

    explicit Fixture(const QString &file = QStringLiteral("q.ini"))
        : store(std::make_unique<SettingsStore>(dir.filePath(file)))
    {
    }
    void storeRows(const QString &key, const Rows &rows)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (!rows[i].isEmpty())
                store->writeText(kSub, key + QString::number(i), Chiffre(rows[i], kChiffreKey));
        store->sync();
    }
    Rows storedRows(const QString &key) const
    {
        store->refresh();   // another store may have written the file
        Rows rows;
        for (int i = 0; i < 5; ++i)
            rows << Chiffre(store->readText(kSub, key + QString::number(i), QString()), -kChiffreKey);
        return rows;
    }
    // As at program start: the dialog reads the player name once.
    THighscoreDlg &open()
    {
        dlg = std::make_unique<THighscoreDlg>(nullptr, *store, [this] { return german; });
        dlg->onSaveFailed = [this](const QString &m) { failures << m; };
        return *dlg;
    }
    Rows shown() const
    {
        Rows rows;
        for (int i = 0; i < 5; ++i)
            rows << dlg->findChild<QLabel *>(QStringLiteral("pla%1").arg(i))->text() + u'|' +
                        dlg->findChild<QLabel *>(QStringLiteral("sco%1").arg(i))->text();
        return rows;
    }
};

inline const Rows kFull = {"10,Ann", "20,Ben", "30,Cid", "40,Dee", "50,Eve"};

} // namespace quirlo::test
