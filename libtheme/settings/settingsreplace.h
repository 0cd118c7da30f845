/*
    Internal: the one writer of every settings file (KDE's and Qt's
    configuration files, and files written whole, such as the compositor's,
    the desktop folders' and the palette variables).

    KConfig, QSettings and QSaveFile replace a file with a temporary one. On
    a nearly full disk the last part of the temporary file may never be
    written, and the short file still takes the old one's place while the
    writer reports success. So a rewrite is refused when the file (links
    followed) is no regular file within the settings size, when the user
    cannot write it, or when its file system clearly lacks the room for it.

    Every writer writes the file that resolved() gives: links followed, a
    link to a file not made yet included, which is then made where it
    leads. Other programs take a file's lock while they write it, and
    KConfig and Qt's settings class wait for it without end. So the file's
    lock is taken here first, as they take it (LockPlaces), within the
    change's patience, and held until the write is made, checked and in
    place; a write is refused when the lock is still held by another
    program then. They take it beside the file, and beside the name given
    where that is a link: each place is taken once, known by its real
    folder and name.
    Whatever a write derives from the file's content is read once the lock
    is held. Every writer makes the new content beside the file, as a copy
    of its own (".NAME.copy-XXXXXXXX", which starts as a link of the file
    where the writer merges into it, or as a copy where no link can be made
    or KConfig would write through one): the configuration writers take
    their lock beside that name, which nobody waits for. The copy is
    checked against the old content, which stays in the file's place until
    then: one that lost or moved an entry the old content held and the
    change did not remove, that does not read back an entry as the change
    wrote it, or that ends within a line, is dropped, and the
    file keeps its old content. Else it is renamed into the file's place: a failed
    write never has anything to put back. KConfig merges its changes into
    the file as it is then: the changes are made again on a configuration
    of the copy.
    Every failure is noted in the open FailedWrites collections.

    The next write of a file removes the copies that writers killed during
    a save left beside it, and the old content that earlier versions of
    this writer kept there (".NAME.kept-XXXXXXXX"), where nobody holds them:
    only the holder of the file's lock makes them.
*/
#ifndef SETTINGSREPLACE_H
#define SETTINGSREPLACE_H

#include "pexotheme_export.h"
#include "writtenchanges.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace SettingsReplace {
enum class Result {
    // Written.
    Replaced,
    // Refused: no usable file, one the user cannot write, or no room.
    // Nothing was written.
    Refused,
    // The writer reported a failure.
    Failed,
    // The new content lost an entry or came out short: the file keeps its
    // old content.
    CutShort,
};

// The file that the writers write for the path: links followed (a link to
// a file not made yet too), in its real folder.
PEXOTHEME_EXPORT QString resolved(const QString &path);

// Of files rewritten one after another, those that may not be replaced
// (or the place of a file's lock, where a folder holding files stands);
// all of them when each may be but their file systems lack the room for
// all of them together, each as it is and a little more; else the first
// whose lock another program held past the change's patience, named with
// its holder ("FILE (its lock is held by PROGRAM, process PID)"). Empty
// when a change that rewrites them may go ahead.
PEXOTHEME_EXPORT QStringList unreplaceable(const QStringList &files);

// Entries of a KDE configuration file: the value written, or nothing for one
// removed.
using ConfigChanges = QMap<ConfigEntry::Key, std::optional<QVariant>>;

// Writes the changes into the KDE configuration file at the path, links
// followed, merged into the file as it is once its lock is held, as KConfig
// merges them. What they changed goes to the open WrittenChanges records.
PEXOTHEME_EXPORT Result sync(const QString &file, const ConfigChanges &changes);

// Sets the values (keys within the group) in the INI file of Qt's settings
// class at the path and writes it; values that it holds already are not
// written again. False when they did not reach the file.
PEXOTHEME_EXPORT bool store(const QString &file, const QString &group, const QVariantMap &values);
// The same with the values that the update makes of those the group holds
// once the file's lock is held.
using Update = std::function<QVariantMap(const QVariantMap &held)>;
PEXOTHEME_EXPORT bool store(const QString &file, const QString &group, const Update &update);

// Writes the bytes as the whole new content of the file. False when they
// did not reach it.
PEXOTHEME_EXPORT bool write(const QString &file, const QByteArray &bytes);

// The format of a file that edit() rewrites.
enum class Format {
    // An INI file (a desktop folder's record, a colour scheme, the
    // palette): the new content must hold every group and key line of the
    // old one, as it held it, that the edit does not remove.
    Ini,
    // The compositor's file, which libconfig reads and writes whole.
    Libconfig,
};

// Which entries of an INI file an edit removes: by the group, as its line
// names it between the brackets (empty before the first), and the key.
using Removes = std::function<bool(const QByteArray &group, const QByteArray &key)>;

// Makes the new content of the file from its content as it is once its
// lock is held (nothing when there is no file), and writes it whole;
// nothing leaves the file as it is. A new content of an INI file that lost
// or moved an entry other than those that the edit removes is not written.
// False when the content could not be read, or the new one did not reach
// the file.
using Edit = std::function<std::optional<QByteArray>(const std::optional<QByteArray> &content)>;
PEXOTHEME_EXPORT bool edit(const QString &file, Format format, const Edit &edit, const Removes &removes = Removes());

// Puts back, in each KDE configuration file once its lock is held, the
// entries that the writes recorded changed and that it still holds as
// they left them; a file that they made goes where it holds nothing else.
// False when a file could not be written.
PEXOTHEME_EXPORT bool putBack(const WrittenChanges::Files &files);
} // namespace SettingsReplace

#endif
