/*
 * Takes a lock file at a path. Where none stands, it is created exclusively, put under flock() and
 * filled with contents(); where one stands, QLockFile tries it once without waiting. Each lock
 * taken is noted by device and inode in a thread-local list, so take() on any name leading to a
 * file this thread holds returns a lock with no descriptor, no QLockFile and no note, whose
 * unlock() does nothing.
 */
#include "takenlock.h"
#include "localfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The locks that this thread holds, a file each time it took it.
thread_local std::vector<std::pair<dev_t, ino_t>> heldHere;

// Loops until every byte is written; EINTR retries, and a write of zero bytes counts as failure so
// the loop cannot spin.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}
} // namespace

QByteArray TakenLock::contents()
{
    // Worked out once per process: the executable's file name, without the " (deleted)" mark its
    // link carries after the executable is replaced.
    static const QByteArray program = [] {
        QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        exe.remove(QStringLiteral(" (deleted)"));
        return QFileInfo(exe).fileName().toUtf8();
    }();
    return QByteArray::number(qint64(::getpid())) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
        QSysInfo::bootUniqueId() + '\n';
}

bool TakenLock::isHeldHere(const struct stat &file)
{
    return std::find(heldHere.cbegin(), heldHere.cend(), std::make_pair(file.st_dev, file.st_ino)) != heldHere.cend();
}

std::unique_ptr<TakenLock> TakenLock::take(const QString &path, Result *result)
{
    std::unique_ptr<TakenLock> lock(new TakenLock);
    lock->m_path = path;
    const QByteArray name = QFile::encodeName(path);
    struct stat standing;
    if (::stat(name.constData(), &standing) == 0 && isHeldHere(standing)) {
        *result = Result::Taken;
        return lock;
    }
    // Made before the file, which a writer killed meanwhile would leave
    // empty: stale only by its age.
    const QByteArray bytes = contents();
    // O_EXCL makes creation fail with EEXIST when any file stands at the path, so only one creator
    // fills it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX | LOCK_NB);
        // On a short write the file is unlinked before its descriptor closes, so no lock without
        // its holder's lines is left.
        if (writeAll(fd, bytes)) {
            lock->m_fd = fd;
            lock->hold();
            *result = Result::Taken;
            return lock;
        }
        ::unlink(name.constData());
        ::close(fd);
        *result = Result::Failed;
        return nullptr;
    }
    // Any error but EEXIST, such as a folder it may not write, is a failure, not a lock held
    // elsewhere.
    if (errno != EEXIST) {
        *result = Result::Failed;
        return nullptr;
    }
    lock->m_qtLock = std::make_unique<QLockFile>(path);
    if (lock->m_qtLock->tryLock(0)) {
        lock->hold();
        *result = Result::Taken;
        return lock;
    }
    *result = lock->m_qtLock->error() == QLockFile::LockFailedError ? Result::Held : Result::Failed;
    return nullptr;
}

TakenLock::~TakenLock()
{
    unlock();
}

void TakenLock::unlock()
{
    if (m_held) {
        if (const auto held = std::find(heldHere.begin(), heldHere.end(), *m_held); held != heldHere.end()) {
            heldHere.erase(held);
        }
        m_held.reset();
    }
    if (m_qtLock) {
        m_qtLock->unlock();
    }
    if (m_fd < 0) {
        return;
    }
    // The file is removed only while the path still names this descriptor's file, so a lock
    // another process made there since is left standing.
    if (LocalFile::isAtPath(m_fd, m_path)) {
        ::unlink(QFile::encodeName(m_path).constData());
    }
    ::close(m_fd);
    m_fd = -1;
}

void TakenLock::hold()
{
    struct stat held;
    // Qt's lock has no descriptor here, so it is found by its path; when the stat fails nothing is
    // noted, and a later take() of that file does not see it as held here.
    if (m_fd >= 0 ? ::fstat(m_fd, &held) == 0 : ::stat(QFile::encodeName(m_path).constData(), &held) == 0) {
        m_held = std::make_pair(held.st_dev, held.st_ino);
        heldHere.push_back(*m_held);
    }
}
