#include "lockplaces.h"
#include "failedwrites.h"
#include "localfile.h"
#include "lockholder.h"
#include "qtlockjudge.h"
#include "smallfile.h"
#include "takenlock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The place that a writer removing a stale lock takes first, and the lock.
const char *const suffixes[] = {".lock.rmlock", ".lock"};

constexpr int pollMs = 10;

enum class Found {
    Free,
    // Nobody's lock: no regular file.
    Removable,
    // A folder holding files.
    Blocked,
    // Held, or taken for held by Qt.
    Held,
    // One that nobody holds and Qt takes for stale.
    Stale,
};

enum class Removal {
    Removed,
    // Another file stands there now: to be looked at again.
    Moved,
    // It, or the place of its removal, is held.
    Held,
    // A folder holding files stands in the place of its removal.
    Blocked,
    Failed,
};

// A folder holding files: no writer can take or remove a lock there.
bool isFullFolder(const QString &lock, const struct stat &link)
{
    return S_ISDIR(link.st_mode) && !QDir(lock).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

Found look(const QString &lock, struct stat *target, QtLockJudge &judge, const QDeadlineTimer &until)
{
    const QByteArray name = QFile::encodeName(lock);
    struct stat link;
    if (::lstat(name.constData(), &link) != 0) {
        return Found::Free;
    }
    if (S_ISDIR(link.st_mode)) {
        return isFullFolder(lock, link) ? Found::Blocked : Found::Removable;
    }
    if (::stat(name.constData(), target) != 0) {
        // A lock file that went meanwhile is looked at again; a link that
        // leads nowhere is nobody's lock.
        return S_ISREG(link.st_mode) ? Found::Free : Found::Removable;
    }
    if (!S_ISREG(target->st_mode)) {
        return Found::Removable;
    }
    // This thread's own lock, by another name: taken already.
    if (TakenLock::isHeldHere(*target)) {
        return Found::Free;
    }
    // Opened once, for what Qt reads of it and for its kernel lock. One
    // that cannot be read is judged by its time, as Qt judges it, and
    // looked up in the kernel's list.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        return Found::Free;
    }
    if (fd >= 0 && (::fstat(fd, target) != 0 || !S_ISREG(target->st_mode))) {
        ::close(fd);
        return Found::Removable;
    }
    // Qt's judgement first: it reads no list of the kernel's.
    const bool stale = judge.isStale(lock, fd, *target) && !LockHolder::isLocked(fd, *target, until);
    if (fd >= 0) {
        ::close(fd);
    }
    return stale ? Found::Stale : Found::Held;
}

// Gone, never followed or written through: an empty folder is removed, so
// that a lock made there once it has gone is looked at; anything else is
// replaced by a file of its own, which is removed.
bool replace(const QString &place)
{
    const QByteArray name = QFile::encodeName(place);
    struct stat link;
    if (::lstat(name.constData(), &link) == 0 && S_ISDIR(link.st_mode)) {
        return ::rmdir(name.constData()) == 0;
    }
    return SmallFile::place(place, QByteArray()) && ::unlink(name.constData()) == 0;
}

// A stale lock goes as Qt's lock class removes one, whether the user may
// write it or not: under its ".rmlock", which every such remover takes
// first; while it is still the file judged, held here (flock) so that no
// one else holds it meanwhile, and still taken for stale; by its name.
// Where the removal could not go on, *place is what to name.
Removal removeStale(const QString &lock, const struct stat &judged, QtLockJudge &judge, const QDeadlineTimer &until, QString *place, bool nested = false)
{
    const QString rmlock = lock + QStringLiteral(".rmlock");
    struct stat target;
    switch (look(rmlock, &target, judge, until)) {
    case Found::Blocked:
        *place = rmlock;
        return Removal::Blocked;
    case Found::Removable:
        *place = rmlock;
        return replace(rmlock) ? Removal::Moved : Removal::Failed;
    case Found::Held:
        return Removal::Held;
    case Found::Stale:
        // One that Qt cannot remove, such as one left by a remover that
        // was killed under umask 0222. Qt removes the next one itself.
        if (!nested) {
            if (const Removal removal = removeStale(rmlock, target, judge, until, place, true); removal != Removal::Removed) {
                return removal;
            }
        }
        break;
    case Found::Free:
        break;
    }
    TakenLock::Result result = TakenLock::Result::Failed;
    const std::unique_ptr<TakenLock> removing = TakenLock::take(rmlock, &result);
    if (!removing) {
        *place = lock;
        return result == TakenLock::Result::Held ? Removal::Held : Removal::Failed;
    }
    const QByteArray name = QFile::encodeName(lock);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened;
    Removal removal = Removal::Moved;
    if (fd >= 0 ? ::fstat(fd, &opened) == 0 && LocalFile::isSameFile(opened, judged)
                : errno == EACCES && ::stat(name.constData(), &opened) == 0 && LocalFile::isSameFile(opened, judged)) {
        // One that cannot be read is looked up in the kernel's list instead.
        const bool stale = fd >= 0 ? ::flock(fd, LOCK_EX | LOCK_NB) == 0 && judge.isStale(lock, fd, opened)
                                   : judge.isStale(lock, fd, opened) && !LockHolder::isLocked(fd, opened, until);
        struct stat standing;
        if (!stale) {
            removal = Removal::Held;
        } else if (::stat(name.constData(), &standing) == 0 && LocalFile::isSameFile(standing, opened) && ::unlink(name.constData()) == 0) {
            removal = Removal::Removed;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return removal;
}

// The file and who holds its lock, for a message: as the kernel lists it,
// else as the file names it while Qt takes it for held.
QString held(const QString &file, const QString &lock, const struct stat &target, const QtLockJudge &judge, const QDeadlineTimer &until)
{
    QString holder = LockHolder::listed(target, until);
    if (holder.isEmpty()) {
        holder = judge.named(target);
    }
    return holder.isEmpty() ? QStringLiteral("%1 (its lock %2 is held by another program)").arg(file, lock)
                            : QStringLiteral("%1 (its lock is held by %2)").arg(file, holder);
}
} // namespace

QString LockPlaces::blocked(const QString &file)
{
    for (const char *suffix : suffixes) {
        const QString lock = file + QLatin1String(suffix);
        struct stat link;
        if (::lstat(QFile::encodeName(lock).constData(), &link) == 0 && isFullFolder(lock, link)) {
            return lock;
        }
    }
    return QString();
}

QString LockPlaces::heldPast(const QString &file, const QDeadlineTimer &until)
{
    const QString lock = file + QStringLiteral(".lock");
    QtLockJudge judge;
    struct stat target;
    while (look(lock, &target, judge, until) == Found::Held) {
        if (until.hasExpired()) {
            return held(file, lock, target, judge, until);
        }
        QThread::msleep(pollMs);
    }
    return QString();
}

std::unique_ptr<TakenLock> LockPlaces::take(const QString &file, const QDeadlineTimer &until)
{
    // Something else may be put in the place meanwhile: a few turns.
    constexpr int removals = 8;
    const QString lock = file + QStringLiteral(".lock");
    QtLockJudge judge;
    int removed = 0;
    for (;;) {
        QString place = blocked(file);
        struct stat target;
        const Found found = place.isEmpty() ? look(lock, &target, judge, until) : Found::Blocked;
        place = place.isEmpty() ? lock : place;
        if (found == Found::Free) {
            // Taken as the writers take it, in the folder that they would
            // make; a stale one that stands there now goes as they remove it.
            QDir().mkpath(QFileInfo(file).absolutePath());
            TakenLock::Result result = TakenLock::Result::Failed;
            if (std::unique_ptr<TakenLock> taken = TakenLock::take(lock, &result)) {
                return taken;
            }
            // One that cannot be made (a full disk, a folder it may not
            // write): the file is noted by its writer.
            if (result == TakenLock::Result::Failed) {
                return nullptr;
            }
        } else if (found != Found::Held) {
            const Removal removal = found == Found::Blocked ? Removal::Blocked
                : found == Found::Removable                 ? (replace(lock) ? Removal::Moved : Removal::Failed)
                                                            : removeStale(lock, target, judge, until, &place);
            if (removal == Removal::Blocked || removal == Removal::Failed || (removal != Removal::Held && removed++ >= removals)) {
                FailedWrites::note(place);
                return nullptr;
            }
            if (removal != Removal::Held) {
                continue;
            }
        }
        // Held, or taken by another program since it was looked at.
        if (until.hasExpired()) {
            FailedWrites::note(::stat(QFile::encodeName(lock).constData(), &target) == 0 ? held(file, lock, target, judge, until) : lock);
            return nullptr;
        }
        QThread::msleep(pollMs);
    }
}
