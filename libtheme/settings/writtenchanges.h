/*
    Internal: what the settings writer wrote into KDE configuration files
    while a record is open on this thread: for each entry that a write
    changed, its text before the first of them and the text the last one
    left there. A change that fails after its writes puts back only those
    (SettingsReplace::putBack), never what another writer wrote since.
    Records nest: a write goes to every open one.
*/
#ifndef WRITTENCHANGES_H
#define WRITTENCHANGES_H

#include "configentry.h"
#include "pexotheme_export.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class WrittenChangesPrivate;

class PEXOTHEME_EXPORT WrittenChanges
{
public:
    // An entry's text as KConfig reads it; nothing where there is none.
    struct Entry
    {
        std::optional<QString> before;
        std::optional<QString> written;
    };
    using Entries = QMap<ConfigEntry::Key, Entry>;
    struct File
    {
        // The file's content before the first write, and as the last one
        // left it; nothing where there was no file.
        std::optional<QByteArray> before;
        std::optional<QByteArray> written;
        Entries entries;
    };
    // By the path that the writer wrote.
    using Files = QMap<QString, File>;

    WrittenChanges();
    ~WrittenChanges();
    WrittenChanges(const WrittenChanges &) = delete;
    WrittenChanges &operator=(const WrittenChanges &) = delete;

    // What was written while this record was open.
    const Files &files() const;

    // Whether a record is open on this thread.
    static bool isOpen();
    // Notes a write of the file into every open record.
    static void note(const QString &file, const File &write);

private:
    std::unique_ptr<WrittenChangesPrivate> const d;
};

#endif
