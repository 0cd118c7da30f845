/*
    Internal: a lock file taken as Qt's lock files take it (QLockFile, for
    which KConfig and Qt's settings class wait): "PID\nPROGRAM\nHOST\n" and
    the machine's and the boot's ids, under flock() while it is held. It is
    not flushed to disk: it goes with its holder.

    A lock that this thread holds already (another name may lead to it) is
    never taken or waited for again: taking it gives a lock that lets go of
    nothing.
*/
#ifndef TAKENLOCK_H
#define TAKENLOCK_H

#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include <sys/types.h>

class QLockFile;
struct stat;

class TakenLock
{
public:
    enum class Result {
        Taken,
        // Another process holds it, or Qt takes it for held.
        Held,
        // It could not be made (a full disk, a folder it may not write).
        Failed,
    };

    // The lock file at the path, taken at once; null, with why, when it
    // was not. One that stands and Qt takes for stale goes as Qt removes it.
    static std::unique_ptr<TakenLock> take(const QString &path, Result *result);

    ~TakenLock();
    TakenLock(const TakenLock &) = delete;
    TakenLock &operator=(const TakenLock &) = delete;

    // Lets go: the file goes, unless another stands in its place.
    void unlock();

    // Whether the file is a lock that this thread holds.
    static bool isHeldHere(const struct stat &file);

    // What Qt's lock files hold, for this process.
    static QByteArray contents();

private:
    TakenLock() = default;
    // Notes the lock at the path as held here.
    void hold();

    QString m_path;
    int m_fd = -1;
    // The file held, while it is.
    std::optional<std::pair<dev_t, ino_t>> m_held;
    // Where a stale one was replaced by Qt's own.
    std::unique_ptr<QLockFile> m_qtLock;
};

#endif
