#pragma once
// The record of play as CSV: UTF-8, a header line, one deal a line, oldest
// first. For `quirlo --export-history FILE` and the statistics window.
#include "record/RecordStore.h"

#include <QIODevice>

namespace quirlo {

// The header line, without its line end.
QByteArray historyCsvHeader();
QByteArray historyCsvLine(const DealRecord &record);
// Writes the whole record to `out`; false with `error` set when the store
// cannot be read or the device not written.
bool exportHistory(RecordStore &store, QIODevice &out, QString *error);

// The command line's export: FILE, or "-" for standard output. Needs no
// display. Returns the program's exit code (0 done, 1 failed, with a line on
// standard error).
int exportHistoryCommand(const QString &target);

} // namespace quirlo
