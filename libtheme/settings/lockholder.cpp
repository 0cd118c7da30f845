#include "lockholder.h"
#include "localfile.h"
#include "outsidetext.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A program's name for a message.
QString programName(const QString &name)
{
    return OutsideText::shown(QFileInfo(name).fileName());
}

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

// The holder named by a line of the list when it locks the file (as
// "MAJOR:MINOR:INODE"); nothing for another line.
std::optional<QString> holderIn(const QByteArray &line, const QByteArray &file)
{
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters show "->".
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6 || fields.at(1) == "->" || fields.at(5) != file) {
        return std::nullopt;
    }
    // A holder outside this process's namespace shows no process.
    const QByteArray pid = fields.at(4);
    if (pid.toLongLong() <= 0) {
        return QString();
    }
    const std::optional<QByteArray> commandLine = LocalFile::read(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)), LocalFile::Kind::Settings);
    const QString program = commandLine ? programName(QFile::decodeName(commandLine->left(commandLine->indexOf('\0')))) : QString();
    return program.isEmpty() ? QStringLiteral("process %1").arg(QString::fromLatin1(pid))
                             : QStringLiteral("%1, process %2").arg(program, QString::fromLatin1(pid));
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

// Qt's lock class reads the first five lines of a lock file: the process,
// the program, the host, the machine's and the boot's ids. Far shorter.
constexpr int qtLockLines = 5;
constexpr qint64 longestQtLock = 65536;

// A lock file as Qt's lock class sees it, for that class to judge: what
// it reads of the file (nothing of one it cannot read) and the file's
// time, in a private folder where nobody holds it. Qt judges a file by
// nothing else of it: the class takes the copy exactly when it would take
// the file for stale.
class QtLockCopy
{
public:
    QtLockCopy(const QString &path, const struct stat &status)
    {
        QByteArray head;
        struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        // Whatever stands there now, a fifo included, never holds it up.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        QFile file;
        struct stat opened;
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            times[1] = opened.st_mtim;
            for (int line = 0; line < qtLockLines && head.size() < longestQtLock && !file.atEnd(); ++line) {
                head += file.readLine(longestQtLock - head.size());
            }
        } else if (fd >= 0) {
            ::close(fd);
        }
        const QString copy = m_folder.filePath(QStringLiteral("lock"));
        const QByteArray name = QFile::encodeName(copy);
        // Its owner may write it, whatever the umask: Qt removes a stale one.
        if (m_folder.isValid() && LocalFile::writeNew(copy, head) && ::chmod(name.constData(), 0600) == 0 &&
            ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0) {
            m_lock = std::make_unique<QLockFile>(copy);
        }
    }

    // Whether Qt takes the file for stale; false when no copy was made.
    bool isStale()
    {
        return m_lock && m_lock->tryLock(0);
    }

    // What the file says of its holder, when Qt takes it for held.
    QString holder()
    {
        qint64 pid = 0;
        QString host;
        QString application;
        if (isStale() || !m_lock || !m_lock->getLockInfo(&pid, &host, &application)) {
            return QString();
        }
        const QString program = programName(application);
        QString holder = program.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("%1, process %2").arg(program).arg(pid);
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            holder += QStringLiteral(" on ") + OutsideText::shown(host);
        }
        return holder;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
} // namespace

bool LockHolder::isLocked(const QString &path, const struct stat &status, const QDeadlineTimer &deadline)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
        if (fd >= 0) {
            ::close(fd);
        }
        // A list that cannot be read through tells nothing: the file may be held.
        const Listed listed = listedLock(status, deadline);
        return !listed.known || listed.holder.has_value();
    }
    // A shared lock conflicts only with a holder's exclusive one; it is let go at once.
    bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!locked) {
        ::flock(fd, LOCK_UN);
        struct flock region = {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        locked = ::fcntl(fd, F_GETLK, &region) == 0 && region.l_type != F_UNLCK;
    }
    ::close(fd);
    return locked;
}

QString LockHolder::listed(const struct stat &status, const QDeadlineTimer &deadline)
{
    return listedLock(status, deadline).holder.value_or(QString());
}

bool LockHolder::isStale(const QString &path, const struct stat &status)
{
    return QtLockCopy(path, status).isStale();
}

QString LockHolder::describe(const QString &path, const struct stat &status, const QDeadlineTimer &deadline)
{
    const QString holder = listed(status, deadline);
    return holder.isEmpty() ? QtLockCopy(path, status).holder() : holder;
}
