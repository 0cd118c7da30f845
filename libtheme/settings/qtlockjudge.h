/*
    Internal: what Qt's lock class (QLockFile, which KConfig and Qt's
    settings class take) makes of a lock file: stale, which it removes once
    nobody holds a kernel lock on it, or held, which it waits for. Asked of
    the class itself, on a private copy of what it reads of the file (its
    first five lines, whole) and of the file's time: it judges a file by
    nothing else, so it takes the copy for stale exactly when it would take
    the file for stale. Only where those lines pass 4 MiB (Qt writes well
    under 1 KiB) is the copy left empty: Qt then judges it by its time
    alone, so a lock is never taken for stale that Qt takes for held.

    One judge serves one wait. The copy lives in a private folder made at
    its first question and kept, held (flock), while the judge lives: in the
    temporary folder, else in the runtime folder. Where neither will do
    (missing, read-only, full), it is made in a hidden folder beside the
    lock file, which goes at once. What a judge killed meanwhile left in
    the place where the next one makes its folder goes with that one.
*/
#ifndef QTLOCKJUDGE_H
#define QTLOCKJUDGE_H

#include <QString>

#include <sys/stat.h>

class QtLockJudge
{
public:
    QtLockJudge();
    ~QtLockJudge();
    QtLockJudge(const QtLockJudge &) = delete;
    QtLockJudge &operator=(const QtLockJudge &) = delete;

    // Whether Qt takes the lock file at the path for stale, given the file
    // open for reading at fd (-1 when it cannot be read: Qt reads nothing
    // of it then) and its status; false when no copy could be made.
    bool isStale(const QString &path, int fd, const struct stat &status);

    // "PROGRAM, process PID" (and " on HOST" for another host) as the
    // file of that status names its holder, when the last question found
    // it held; else empty.
    QString named(const struct stat &status) const;

private:
    // Removes the kept folder, and lets it go.
    void dropFolder();

    // The kept folder, held while the judge lives.
    QString m_folder;
    int m_folderFd = -1;
    // The next place to try for a kept folder once one failed.
    int m_place = 0;
    // What the last question found held, and who the file names then
    // (read from the kept copy when asked, else at once).
    bool m_held = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QString m_named;
};

#endif
