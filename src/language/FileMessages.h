#pragma once
// What the player reads when a file lets the game down: a picture file that
// cannot be loaded, settings that cannot be saved. In the player's language,
// naming the file and the reason.
#include "platform/graphics/Bitmap.h"
#include "platform/settings/SettingsStore.h"
#include <QString>

namespace quirlo {

QString pictureFailureText(BmpFault fault, const QString &path);
// Why a save failed, in one sentence naming the file or folder.
QString saveReasonText(const SaveError &error);
// The whole message shown before the program ends.
QString saveFailureText(const SaveError &error);
// What lies where a file should be ("a named pipe (FIFO)", "a device", ...).
QString fileKindText(FileKind kind);
// The settings file could not be read at start: what, where, and that the
// game goes on with its defaults and leaves the file alone.
QString loadFailureText(const SaveError &error);
// Once a run, when the games in progress cannot be written: play goes on.
QString keepFailureText(const SaveError &error);

} // namespace quirlo
