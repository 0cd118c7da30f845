/*
    Internal: whether another process holds a lock file, and who: the
    flock() that the kernel keeps on the file, which goes with its holder,
    killed or not. Qt's lock class (QLockFile, which KConfig and Qt's
    settings class take) takes no other kind of kernel lock, and heeds no
    other: a lock by fcntl() or lockf() holds nothing.
*/
#ifndef LOCKHOLDER_H
#define LOCKHOLDER_H

#include <QString>

#include <sys/stat.h>

class QDeadlineTimer;

namespace LockHolder {
// Whether another process holds an flock() on the file of that status
// (links followed): tried on the file open at fd, else (-1) looked up in
// the kernel's list of locks, which is read up to the deadline. True also
// when that list was not read through: nobody can tell that it is free.
bool isLocked(int fd, const struct stat &status, const QDeadlineTimer &deadline);

// "program, process PID" of the process that holds an flock() on the file
// of that status, as the kernel lists it; empty when it cannot tell by the
// deadline. Past the deadline, only the head of the list is read.
QString listed(const struct stat &status, const QDeadlineTimer &deadline);

// "PROGRAM, process PID" for a message, the program as its file's name;
// "process PID" without one.
QString process(const QString &program, qint64 pid);
} // namespace LockHolder

#endif
