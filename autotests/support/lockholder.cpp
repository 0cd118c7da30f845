// Holds a lock for a test, from a process of its own, until its standard
// input ends:
//   lockholder FILE             a lock of Qt's (QLockFile, as KConfig and
//                               Qt's settings class take it), made with
//                               mode 0444 as under umask 0222
//   lockholder --flock FILE     an flock() on the file, as the session's
//                               writers hold theirs
//   lockholder --posix FILE     a POSIX lock (fcntl()) on the whole file,
//                               which Qt's lock files neither take nor heed
//   lockholder --unlocked FILE  a lock file of Qt's naming this process,
//                               without any kernel lock on it (as on a file
//                               system without flock()); removed at the end
//   lockholder --wait FILE      a lock of Qt's, taken as soon as it is free
//                               (tried every millisecond)
// It prints "locked" once it holds the lock, and at the end "kept" when the
// file at the path was still the one it locked, "lost" when another
// process had replaced or removed it.

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool sameFile(const char *path, const struct stat &held)
{
    struct stat now;
    return ::lstat(path, &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

// What Qt's lock class writes for this process, in a file of its own.
bool writeUnlocked(const char *path)
{
    QLockFile lock(QFile::decodeName(path));
    QFile made(QFile::decodeName(path));
    if (!lock.tryLock(0) || !made.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray contents = made.readAll();
    made.close();
    lock.unlock();
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    return fd >= 0 && ::close(fd) == 0 && written;
}
} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    if (argc != 2 && mode != "--flock" && mode != "--posix" && mode != "--unlocked" && mode != "--wait") {
        std::fputs("usage: lockholder [--flock | --posix | --unlocked | --wait] FILE\n", stderr);
        return 2;
    }
    const char *path = argv[argc - 1];
    std::unique_ptr<QLockFile> lock;
    struct stat held;
    if (mode == "--flock") {
        const int fd = ::open(path, O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0) {
            return 1;
        }
    } else if (mode == "--posix") {
        const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &whole) != 0 || ::fstat(fd, &held) != 0) {
            return 1;
        }
    } else if (mode == "--unlocked") {
        if (!writeUnlocked(path) || ::lstat(path, &held) != 0) {
            return 1;
        }
    } else {
        ::umask(0222);
        lock = std::make_unique<QLockFile>(QFile::decodeName(path));
        bool locked = lock->tryLock(0);
        while (mode == "--wait" && !locked) {
            ::usleep(1000);
            locked = lock->tryLock(0);
        }
        if (!locked || ::lstat(path, &held) != 0) {
            return 1;
        }
    }
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    const bool kept = sameFile(path, held);
    std::puts(kept ? "kept" : "lost");
    if (kept && mode == "--unlocked") {
        ::unlink(path);
    }
    return 0;
}
