#pragma once
// Whole small files written in one piece: a write goes to a new
// file beside the target and is renamed over it, so a crash or a power cut
// leaves the old file or the new one, never half of either. Shared by the
// settings and the game in progress.
#include <QByteArray>
#include <QString>

namespace quirlo {

// Writes `bytes` to a new file beside `target` (keeping the target's
// permissions), flushes it to the disk, renames it over the target and
// flushes the folder, so the rename itself survives a power cut. Returns the
// system's error number, 0 when all went well; on failure the target is
// untouched and no temporary file stays behind.
int writeAtomically(const QString &target, const QByteArray &bytes);

} // namespace quirlo
