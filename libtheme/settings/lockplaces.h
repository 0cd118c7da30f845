/*
    Internal: the places beside a settings file where KConfig and Qt's
    settings class take its lock: "NAME.lock", and "NAME.lock.rmlock" while
    one of them removes a stale lock. They wait for ever for a lock that
    they can neither take nor remove, so the settings writer takes the lock
    itself, as they take it, before it writes: they wait for it meanwhile.

    What cannot be anybody's lock (a folder, a fifo, a socket, a device, a
    link that leads nowhere) goes: an empty folder is removed, anything else
    replaced by a file of its own, which is removed; in the lock's place,
    and in the other when a stale lock is to be removed. A lock that
    another program makes there once it has gone is looked at as any other.
    A folder holding files in either refuses the write. A
    regular file (links followed), whatever its mode and owner, may be a
    lock: it is waited for while another process holds an flock() on it,
    or while Qt's lock class would still take it for held (QtLockJudge).
    One that Qt takes for stale goes as Qt removes it, also when Qt could
    not (a file the user may not write): under "NAME.lock.rmlock", taken as
    Qt takes it, and only while it is still the file judged. A wait ends at
    the deadline given, the change's (SessionLock::lockDeadline()) taken
    once for all the files and names that a write waits for, which every
    look at the kernel's list of locks counts against; past it, a lock
    still held is given up at once. A lock that this thread holds already
    is free to it (TakenLock).
*/
#ifndef LOCKPLACES_H
#define LOCKPLACES_H

#include <QString>

#include <memory>

class QDeadlineTimer;
class TakenLock;

namespace LockPlaces {
// The first of the file's lock places where a folder holding files stands;
// empty when there is none.
QString blocked(const QString &file);

// Waits while another program holds a lock of the file. Empty when the
// writer will take it; else the file and who holds its lock, for a message.
QString heldPast(const QString &file, const QDeadlineTimer &until);

// Makes the lock places ready and takes the file's lock, waiting as
// heldPast() does: held until the lock goes. Null, with the place noted in
// the open FailedWrites collections, when a folder holding files stands
// there, what stands there could not be removed, or the lock was still
// held at the deadline (named with its holder); null, noting nothing, when
// the lock could not be made.
std::unique_ptr<TakenLock> take(const QString &file, const QDeadlineTimer &until);
} // namespace LockPlaces

#endif
