/*
 * Builds the player's messages for failed file work, each picked in German or English at call time
 * through pick(). saveReasonText is the shared core: it chooses a template by the error kind and
 * fills in the path, plus the detail when the template has a second slot. saveFailureText,
 * loadFailureText and keepFailureText wrap that reason, or one of their own, in a full message
 * that names the file. fileKindText words what stands where a regular file was expected.
 */
#include "language/FileMessages.h"

#include "language/Language.h"
#include <QDir>
#include <QFileInfo>

namespace quirlo {

QString pictureFailureText(BmpFault fault, const QString &path)
{
    // This general wording stays for BmpFault::None.
    const char *de = "Die Bilddatei „%1“ kann nicht geladen werden.";
    const char *en = "The picture file \"%1\" cannot be loaded.";
    switch (fault) {
    case BmpFault::Missing:
        de = "Die Bilddatei „%1“ fehlt.";
        en = "The picture file \"%1\" does not exist.";
        break;
    case BmpFault::Unreadable:
        de = "Die Bilddatei „%1“ kann nicht gelesen werden.";
        en = "The picture file \"%1\" cannot be read.";
        break;
    case BmpFault::NotBmp:
        de = "Die Datei „%1“ ist kein lesbares BMP-Bild.";
        en = "The file \"%1\" is not a readable BMP picture.";
        break;
    case BmpFault::Incomplete:
        de = "Die Bilddatei „%1“ ist unvollständig (beschädigt oder abgeschnitten).";
        en = "The picture file \"%1\" is incomplete (damaged or cut short).";
        break;
    case BmpFault::None:
        break;
    }
    // The path is shown with the platform's own separators.
    return pick(de, en).arg(QDir::toNativeSeparators(path));
}

QString saveReasonText(const SaveError &e)
{
    QString why;
    switch (e.kind) {
    case SaveError::Locked:
        // A folder in the lock's place is never taken over: tell what to remove.
        if (QFileInfo(e.path).isDir())
            why = pick("Die Sperrdatei „%1“ ist ein Ordner; bitte lösche ihn.",
                       "The lock file \"%1\" is a folder; please remove it.");
        else
            why = pick("Die Sperrdatei „%1“ ist belegt (von einem anderen Programm oder liegen geblieben).",
                       "The lock file \"%1\" is taken (by another program, or left behind).");
        break;
    case SaveError::LockHeld:
        // This has two slots; the second takes e.detail, filled in by the check at the end.
        why = pick("Die Sperrdatei „%1“ hält ein laufendes Programm (%2); bitte schließe es und versuche es erneut.",
                   "A running program holds the lock file \"%1\" (%2); please close it and try again.");
        break;
    case SaveError::NotAFolder:
        why = pick("„%1“ ist eine Datei, kein Ordner.", "\"%1\" is a file, not a folder.");
        break;
    case SaveError::IsAFolder:
        why = pick("„%1“ ist ein Ordner.", "\"%1\" is a folder.");
        break;
    case SaveError::Missing:
        why = pick("„%1“ fehlt oder verweist ins Leere.", "\"%1\" is missing or links to nowhere.");
        break;
    case SaveError::NoPermission:
        why = pick("Keine Berechtigung, „%1“ zu schreiben.", "No permission to write \"%1\".");
        break;
    case SaveError::NoSpace:
        why = pick("Der Datenträger mit „%1“ ist voll.", "The disk holding \"%1\" is full.");
        break;
    case SaveError::ReadOnly:
        why = pick("„%1“ liegt auf einem schreibgeschützten Datenträger.", "\"%1\" is on a read-only disk.");
        break;
    case SaveError::NotAFile:
        // Returns at once, because its second slot takes the kind's words from fileKindText, not
        // e.detail.
        return pick("„%1“ ist keine gewöhnliche Datei, sondern %2.", "\"%1\" is no regular file but %2.")
            .arg(e.path, fileKindText(e.what));
    case SaveError::TooLarge:
        why = pick("„%1“ ist zu groß (%2).", "\"%1\" is too large (%2).");
        break;
    case SaveError::None:
    case SaveError::Other:
        // The system's own words are all there is; they come in English.
        why = pick("Fehler bei „%1“: %2", "Trouble with \"%1\": %2");
        break;
    }
    // Templates with a %2 take the path and e.detail, the rest only the path; so TooLarge shows
    // e.detail inside its parentheses.
    return why.contains(QLatin1String("%2")) ? why.arg(e.path, e.detail) : why.arg(e.path);
}

QString saveFailureText(const SaveError &e)
{
    const QString why = saveReasonText(e);
    // This message says the program will end.
    return pick("Die Einstellungen konnten nicht gespeichert werden.\n\nDatei: %1\nGrund: %2\n\nDas Programm wird beendet.",
                "The settings could not be saved.\n\nFile: %1\nReason: %2\n\nThe program will end.")
        .arg(e.file, why);
}

QString fileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder: return pick("ein Ordner", "a folder");
    case FileKind::Fifo: return pick("eine benannte Pipe (FIFO)", "a named pipe (FIFO)");
    case FileKind::CharDevice:
    // Character and block devices share one wording.
    case FileKind::BlockDevice: return pick("ein Gerät", "a device");
    case FileKind::Socket: return pick("ein Socket", "a socket");
    case FileKind::Missing:
    case FileKind::Regular:
    // Missing, Regular and Other have no wording of their own and fall through to the general one
    // below.
    case FileKind::Other: break;
    }
    return pick("etwas anderes", "something else");
}

QString loadFailureText(const SaveError &e)
{
    QString why;
    switch (e.kind) {
    case SaveError::NoPermission:
        // Reading needs its own permission sentence, since the save wording says write.
        why = pick("Keine Berechtigung, „%1“ zu lesen.", "No permission to read \"%1\".").arg(e.path);
        break;
    case SaveError::IsAFolder:
    case SaveError::NotAFile:
    case SaveError::TooLarge:
        // These kinds read the same for loading and saving, so the save reasons are reused.
        why = saveReasonText(e);
        break;
    default:
        // Any other kind names the path and the system's detail.
        why = pick("„%1“ kann nicht gelesen werden: %2", "\"%1\" cannot be read: %2").arg(e.path, e.detail);
        break;
    }
    return pick("Die Einstellungen können nicht gelesen werden.\n\nDatei: %1\nGrund: %2\n\n"
                "Das Spiel läuft mit den Grundeinstellungen. Einstellungen und Bestzeiten dieses Spiels "
                "werden nicht gespeichert; „%1“ bleibt, wie es ist.",
                "The settings cannot be read.\n\nFile: %1\nReason: %2\n\n"
                "The game goes on with its defaults. Settings and best times of this game are not saved; "
                "\"%1\" stays as it is.")
        .arg(e.file, why);
}

QString keepFailureText(const SaveError &e)
{
    // Unlike the other save and load messages, this one shows the file with native separators, and
    // it says that play goes on.
    return pick("Das laufende Spiel kann nicht aufbewahrt werden: Nach dem Beenden beginnt es neu. Du kannst "
                "weiterspielen.\n\nDatei: %1\nGrund: %2",
                "The game in progress cannot be kept: after quitting it starts afresh. You can play on.\n\n"
                "File: %1\nReason: %2")
        .arg(QDir::toNativeSeparators(e.file), saveReasonText(e));
}

} // namespace quirlo
