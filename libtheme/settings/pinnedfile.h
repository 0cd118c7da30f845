/*
    Internal: a scope in which the configuration-file storages of this
    thread keep a settings file as they last read or wrote it: they do not
    read it again, even after KConfigStorage::readFilesAgain(). A change
    that read a stored theme, and writes into it what it changed, then
    writes only what differs from what it read (another writer's values in
    the file meanwhile are neither read in nor written over), and reads
    back what it wrote, not what another writer put there since.
*/
#ifndef PINNEDFILE_H
#define PINNEDFILE_H

#include "pexotheme_export.h"

#include <QString>

class PEXOTHEME_EXPORT PinnedFile
{
public:
    explicit PinnedFile(const QString &path);
    ~PinnedFile();
    PinnedFile(const PinnedFile &) = delete;
    PinnedFile &operator=(const PinnedFile &) = delete;

    // Whether a scope of this thread keeps the file.
    static bool isPinned(const QString &path);

private:
    QString m_path;
};

#endif
