#include "lockholder.h"
#include "localfile.h"
#include "outsidetext.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A line of the kernel's list of locks is far shorter.
constexpr int longestLine = 4096;

// What the kernel lists of the locks on one file.
struct Listed
{
    // False when the list could not be read through.
    bool known = true;
    // The holder of a lock on it: nothing when none is listed, an empty
    // text when it cannot tell the holder.
    std::optional<QString> holder;
};

// The holder named by a line of the list when it holds an flock() on the
// file (as "MAJOR:MINOR:INODE"); nothing for another line.
std::optional<QString> holderIn(const QByteArray &line, const QByteArray &file)
{
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters show "->".
    // Most lines of a long list are POSIX ones.
    if (!line.contains(" FLOCK ")) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != file) {
        return std::nullopt;
    }
    // A holder outside this process's namespace shows no process.
    const QByteArray pid = fields.at(4);
    if (pid.toLongLong() <= 0) {
        return QString();
    }
    const std::optional<QByteArray> commandLine = LocalFile::read(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)), LocalFile::Kind::Settings);
    return LockHolder::process(commandLine ? QFile::decodeName(commandLine->left(commandLine->indexOf('\0'))) : QString(), pid.toLongLong());
}

// The list is read line by line, bounded in time rather than in size: a
// machine may hold many locks, and each read of it starts from its head
// again. Past the deadline no block is read but the first, which is as
// quick as a short list.
Listed listedLock(const struct stat &status, const QDeadlineTimer &deadline)
{
    const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
        QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':' + QByteArray::number(qulonglong(status.st_ino));
    Listed listed;
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        listed.known = false;
        return listed;
    }
    QByteArray pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            listed.known = n == 0;
            break;
        }
        pending.append(buffer, int(n));
        int start = 0;
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            listed.holder = holderIn(pending.mid(start, end - start), file);
            if (listed.holder) {
                ::close(fd);
                return listed;
            }
            start = end + 1;
        }
        pending.remove(0, start);
        if (pending.size() > longestLine || deadline.hasExpired()) {
            listed.known = false;
            break;
        }
    }
    ::close(fd);
    return listed;
}

} // namespace

bool LockHolder::isLocked(int fd, const struct stat &status, const QDeadlineTimer &deadline)
{
    if (fd < 0) {
        // A list that cannot be read through tells nothing: the file may be held.
        const Listed listed = listedLock(status, deadline);
        return !listed.known || listed.holder.has_value();
    }
    // Qt removes a stale lock under an exclusive flock(), which any other
    // holds up; let go at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return true;
    }
    ::flock(fd, LOCK_UN);
    return false;
}

QString LockHolder::listed(const struct stat &status, const QDeadlineTimer &deadline)
{
    return listedLock(status, deadline).holder.value_or(QString());
}

QString LockHolder::process(const QString &program, qint64 pid)
{
    const QString name = OutsideText::shown(QFileInfo(program).fileName());
    return name.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("%1, process %2").arg(name).arg(pid);
}
