#include "qtlockjudge.h"
#include "leftbehind.h"
#include "localfile.h"
#include "lockholder.h"
#include "outsidetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Qt's lock class reads the first five lines of a lock file, each whole
// however long: the process, the program, the host, the machine's and the
// boot's ids. It writes them in well under 1 KiB (a program's name is at
// most 255 bytes, a host's 64). Lines far longer are copied as they are up
// to a bound that keeps the copy, made at every look while a writer waits,
// cheap.
constexpr int qtLockLines = 5;
constexpr qint64 longestQtLock = 4 * 1024 * 1024;
// What Qt's lock class writes beside the copy when it takes it for stale:
// the lock of its removal and a lock of its own.
constexpr qint64 qtRoom = 2 * 4096;

const char copyName[] = "lock";
// The folder made in the temporary or the runtime folder, "pexo-lock-XXXXXX".
const QByteArray placePrefix = QByteArrayLiteral("pexo-lock-");
// The folder made beside a lock file, ".NAME.lock.judge-XXXXXXXX".
const char besideWhat[] = "judge";

// What Qt's lock class reads of the file open at fd: its first five lines,
// byte for byte. Of one whose lines pass the bound, nothing: Qt then judges
// the copy by its time alone, and takes it for stale only where it takes
// the file for stale too.
QByteArray headOf(int fd)
{
    QByteArray head;
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return head;
    }
    for (int line = 0; line < qtLockLines && !file.atEnd(); ++line) {
        // A line read up to one byte past the bound, which then ends it.
        head += file.readLine(longestQtLock + 2 - head.size());
        if (head.size() > longestQtLock) {
            return QByteArray();
        }
    }
    return head;
}

// Qt's verdict on a copy made at the path; nothing when the copy could not
// be made, or Qt could not write beside it.
std::optional<bool> askQt(const QString &copy, const QByteArray &head, const struct stat &status)
{
    const QByteArray name = QFile::encodeName(copy);
    struct statvfs room;
    if (::statvfs(QFile::encodeName(QFileInfo(copy).path()).constData(), &room) != 0 || qint64(room.f_bavail) * qint64(room.f_frsize) < head.size() + qtRoom) {
        return std::nullopt;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    // The copy of an earlier question that Qt took for held.
    ::unlink(name.constData());
    // Its owner may write it, whatever the umask: Qt removes a stale one.
    if (!LocalFile::writeNew(copy, head) || ::chmod(name.constData(), 0600) != 0 || ::utimensat(AT_FDCWD, name.constData(), times, 0) != 0) {
        return std::nullopt;
    }
    QLockFile lock(copy);
    if (lock.tryLock(0)) {
        return true;
    }
    return lock.error() == QLockFile::LockFailedError ? std::optional<bool>(false) : std::nullopt;
}

// What the copy at the path names of its holder.
QString nameIn(const QString &copy)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(copy).getLockInfo(&pid, &host, &application)) {
        return QString();
    }
    QString holder = LockHolder::process(application, pid);
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        holder += QStringLiteral(" on ") + OutsideText::shown(host);
    }
    return holder;
}
} // namespace

QtLockJudge::QtLockJudge() = default;

QtLockJudge::~QtLockJudge()
{
    dropFolder();
}

void QtLockJudge::dropFolder()
{
    if (m_folderFd >= 0) {
        QDir(m_folder).removeRecursively();
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

bool QtLockJudge::isStale(const QString &path, int fd, const struct stat &status)
{
    m_held = false;
    m_named.clear();
    const QByteArray head = headOf(fd);
    std::optional<bool> stale;
    const QString places[] = {QDir::tempPath(), QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"))};
    while (!stale && m_place < int(std::size(places))) {
        if (m_folderFd < 0 && !places[m_place].isEmpty()) {
            // What judges killed there left goes first: the folders of this
            // user that nobody holds.
            const QByteArray place = QFile::encodeName(places[m_place]) + '/';
            LeftBehind::remove(places[m_place], LeftBehind::Type::Folder, [&place](const QByteArray &name) -> bool {
                struct stat folder;
                return LeftBehind::isMadeFolder(name, placePrefix) && ::lstat(QByteArray(place + name).constData(), &folder) == 0 &&
                    folder.st_uid == ::geteuid();
            });
            m_folderFd = LeftBehind::makeFolder(places[m_place], placePrefix, &m_folder);
        }
        if (m_folderFd >= 0) {
            stale = askQt(m_folder + QLatin1Char('/') + QLatin1String(copyName), head, status);
        }
        if (!stale) {
            // This place will not do: the next one, from now on.
            dropFolder();
            ++m_place;
        }
    }
    if (!stale) {
        // Beside the lock file, held while it lives so that no one takes it
        // for one that a killed judge left.
        LeftBehind::removeBeside(path, besideWhat, LeftBehind::Type::Folder);
        const QString folder = LeftBehind::besideName(path, besideWhat);
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) != 0) {
            return false;
        }
        const int held = LeftBehind::hold(name, LeftBehind::Type::Folder);
        const QString copy = folder + QLatin1Char('/') + QLatin1String(copyName);
        stale = held >= 0 ? askQt(copy, head, status) : std::nullopt;
        if (stale == false) {
            m_named = nameIn(copy);
        }
        QDir(folder).removeRecursively();
        if (held >= 0) {
            ::close(held);
        }
    }
    m_held = stale == false;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return stale.value_or(false);
}

QString QtLockJudge::named(const struct stat &status) const
{
    if (!m_held || status.st_dev != m_device || status.st_ino != m_inode) {
        return QString();
    }
    return m_folderFd >= 0 ? nameIn(m_folder + QLatin1Char('/') + QLatin1String(copyName)) : m_named;
}
