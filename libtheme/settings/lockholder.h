/*
    Internal: whether another process holds a lock file, and who: the lock
    the kernel keeps on the file (flock() or fcntl()), which goes with its
    holder, killed or not, and what Qt's lock class (QLockFile, which
    KConfig and Qt's settings class take) makes of the file, asked of that
    class itself.
*/
#ifndef LOCKHOLDER_H
#define LOCKHOLDER_H

#include <QString>

#include <sys/stat.h>

class QDeadlineTimer;

namespace LockHolder {
// Whether another process holds a lock on the file at the path, whose
// status (links followed) is given: tried on the file when it can be
// opened, else looked up in the kernel's list of locks, which is read up
// to the deadline. True also when that list was not read through: nobody
// can tell that it is free.
bool isLocked(const QString &path, const struct stat &status, const QDeadlineTimer &deadline);

// "program, process PID" of the process that holds a lock on the file of
// that status, as the kernel lists it; empty when it cannot tell by the
// deadline. Past the deadline, only the head of the list is read.
QString listed(const struct stat &status, const QDeadlineTimer &deadline);

// Whether Qt's lock class takes the lock file at the path, of that status,
// for stale: one it removes when nobody holds it and it may write it, and
// waits for otherwise. Asked of the class, on a private copy of what it
// reads of the file and of the file's time; false when no copy can be made.
bool isStale(const QString &path, const struct stat &status);

// The holder of a lock file for a message: as the kernel lists it by the
// deadline, else as the file names it while Qt takes it for held; empty
// when neither tells.
QString describe(const QString &path, const struct stat &status, const QDeadlineTimer &deadline);
} // namespace LockHolder

#endif
