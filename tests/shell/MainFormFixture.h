#pragma once
// What the main window's tests share: a settings file of their own per
// case, the data folder beside the program, and a hand on the next modal.
#include "language/Language.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace quirlo::test {

// Answers the next modal window with a key once it is up.
inline void answerNextModal(Qt::Key key, QString *seenText = nullptr)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key, seenText] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll->stop();
        if (seenText) {
            for (QLabel *l : w->findChildren<QLabel *>())
                *seenText += l->text() + QLatin1Char('|');
        }
        QTest::keyClick(w, key);
        poll->deleteLater();
    });
    poll->start(10);
}

inline QString dataDir()
{
    return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/');
}

// The test classes derive from this and call fresh() from their init().
class MainFormFixture : public QObject {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }
    Random rng{3};

    void store(const QString &name, const QString &value)
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), name, value);
        s.sync();
    }
    void fresh()
    {
        QFile::remove(ini());
        tongue = -1;
    }
};

} // namespace quirlo::test
