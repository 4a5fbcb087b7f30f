/*
 * Turns the record store's rows into CSV text: a fixed header, then one line per deal built from a
 * DealRecord, written to any QIODevice. exportHistoryCommand chooses standard output or a file for
 * the command line and reports a failure on standard error.
 */
#include "record/HistoryCsv.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace quirlo {

QByteArray historyCsvHeader()
{
    return "finished,puzzle,level,colours,deal,result,time_s,moves,shortest,undos,hints,restarts,counted,kind,resumed";
}

QByteArray historyCsvLine(const DealRecord &r)
{
    // Every field is a number or a fixed word: nothing needs quoting.
    const QByteArray when =
        QDateTime::fromMSecsSinceEpoch(r.finishedMs, Qt::UTC).toString(Qt::ISODate).toUtf8();
    QByteArray line;
    line.reserve(96);
    line += when;
    line += ',';
    line += puzzleName(r.puzzle);
    line += ',' + QByteArray::number(r.level);
    // Colours are written only for puzzle 2 and left empty otherwise; shortest is likewise left
    // empty when it is -1.
    line += ',' + (r.puzzle == 2 ? QByteArray::number(r.colours) : QByteArray());
    line += ',' + QByteArray::number(r.deal);
    line += r.solved ? ",solved," : ",given up,";
    // The clock counts fifths of a second, so 37 becomes "7.4".
    line += QByteArray::number(r.clock / 5.0, 'f', 1);
    line += ',' + QByteArray::number(r.moves);
    line += ',' + (r.shortest >= 0 ? QByteArray::number(r.shortest) : QByteArray());
    line += ',' + QByteArray::number(r.undos);
    line += ',' + QByteArray::number(r.hints);
    line += ',' + QByteArray::number(r.restarts);
    line += r.counted ? ",1," : ",0,";
    line += r.kind.toUtf8();
    line += r.resumed ? ",1" : ",0";
    return line;
}

bool exportHistory(RecordStore &store, QIODevice &out, QString *error)
{
    bool written = out.write(historyCsvHeader() + '\n') >= 0;
    // After the first failed write the callback stops writing, but the store still walks every
    // row. A read failure's message takes precedence over a write failure's.
    const bool read = store.read([&](const DealRecord &r) {
        if (written)
            written = out.write(historyCsvLine(r) + '\n') >= 0;
    });
    if (!read) {
        if (error)
            *error = store.error();
        return false;
    }
    if (!written && error)
        *error = out.errorString();
    return written;
}

int exportHistoryCommand(const QString &target)
{
    RecordStore store(RecordStore::defaultPath());
    QString error;
    bool ok = false;
    // No record yet: the header alone, and no file made for it.
    const bool none = !QFileInfo::exists(store.path());
    const auto write = [&](QIODevice &out) {
        return none ? out.write(historyCsvHeader() + '\n') >= 0 : exportHistory(store, out, &error);
    };
    if (target == QLatin1String("-")) {
        QFile out;
        ok = out.open(stdout, QIODevice::WriteOnly) && write(out);
        out.flush();
    } else {
        QSaveFile out(target);
        // QSaveFile replaces the target only on commit(), and commit() is skipped after a failed
        // write, so an existing file keeps its old content.
        ok = out.open(QIODevice::WriteOnly) && write(out) && out.commit();
        if (!ok && error.isEmpty())
            error = target + QStringLiteral(": ") + out.errorString();
    }
    if (!ok)
        std::fprintf(stderr, "quirlo: the history cannot be exported: %s\n", qPrintable(error));
    return ok ? 0 : 1;
}

} // namespace quirlo
