/*
 * Finds, holds and removes the files and folders that writers keep beside a settings file, so that
 * ones left by a killed writer can be told from live ones. Each live entry is held by its maker
 * with an exclusive flock(). hold() takes the same lock without waiting, so it succeeds only on an
 * entry nobody holds, and remove() deletes only what hold() gave. The names made by makeFolder()
 * and besideName() must keep the lengths that isMadeFolder() and removeBeside()'s filter check.
 */
#include "leftbehind.h"
#include "localfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int suffixDigits = 8;
// What mkdtemp() fills in.
constexpr int madeSuffix = 6;

QByteArray besidePrefix(const QString &path, const char *what)
{
    return QFile::encodeName(QStringLiteral(".%1.%2-").arg(QFileInfo(path).fileName(), QLatin1String(what)));
}
} // namespace

int LeftBehind::hold(const QByteArray &path, Type type)
{
    // O_NOFOLLOW makes a link at the name fail rather than be followed, and O_NONBLOCK keeps a
    // fifo put there from blocking the open.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (type == Type::Folder ? O_DIRECTORY : 0);
    const int fd = ::open(path.constData(), flags);
    if (fd < 0) {
        return -1;
    }
    // The lock is taken before the checks, so an entry swapped in between open() and flock() fails
    // the same-file test and gives -1.
    struct stat opened;
    struct stat named;
    // An entry removed meanwhile has no links left.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && (type == Type::Folder || S_ISREG(opened.st_mode)) && opened.st_nlink > 0 &&
        ::lstat(path.constData(), &named) == 0 && LocalFile::isSameFile(opened, named)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

int LeftBehind::makeFolder(const QString &parent, const QByteArray &prefix, QString *path)
{
    // Another writer removing what killed ones left may take the folder
    // before it is held.
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // mkdtemp() fills the six trailing X's in place, so the name must be a writable copy.
        QByteArray name = QFile::encodeName(parent) + '/' + prefix + QByteArray(madeSuffix, 'X');
        if (!::mkdtemp(name.data())) {
            return -1;
        }
        const int fd = hold(name, Type::Folder);
        if (fd >= 0) {
            *path = QFile::decodeName(name);
            return fd;
        }
        ::rmdir(name.constData());
    }
    // Every attempt made a folder that someone else held first; errno says so to the caller.
    errno = EAGAIN;
    return -1;
}

bool LeftBehind::isMadeFolder(const QByteArray &name, const QByteArray &prefix)
{
    // With prefix ".f.tmp-" (7 bytes), ".f.tmp-aB3xZ9" passes: 13 bytes, the last six ASCII
    // letters or digits.
    return name.size() == prefix.size() + madeSuffix && name.startsWith(prefix) && std::all_of(name.cbegin() + prefix.size(), name.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

void LeftBehind::remove(const QString &dir, Type type, const std::function<bool(const QByteArray &name)> &isLeftBehind)
{
    const QByteArray directory = QFile::encodeName(dir);
    DIR *listing = ::opendir(directory.constData());
    if (!listing) {
        return;
    }
    while (const struct dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!isLeftBehind(name)) {
            continue;
        }
        const QByteArray path = directory + '/' + name;
        // A name that cannot be held belongs to a live writer, or is no longer what was listed,
        // and is left alone.
        const int fd = hold(path, type);
        if (fd < 0) {
            continue;
        }
        // Held while it goes, so that no writer takes it meanwhile.
        if (type == Type::Folder) {
            QDir(QFile::decodeName(path)).removeRecursively();
        } else {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    ::closedir(listing);
}

QString LeftBehind::besideName(const QString &path, const char *what)
{
    // A 32-bit random number as eight zero-padded hexadecimal digits: 0x1f gives "0000001f".
    const QString suffix = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), suffixDigits, 16, QLatin1Char('0'));
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + QFile::decodeName(besidePrefix(path, what)) + suffix;
}

void LeftBehind::removeBeside(const QString &path, const char *what, Type type)
{
    const QByteArray prefix = besidePrefix(path, what);
    remove(QFileInfo(path).absolutePath(), type, [&prefix, type](const QByteArray &name) {
        if (name.size() < prefix.size() + suffixDigits || !name.startsWith(prefix)) {
            return false;
        }
        const auto digits = name.cbegin() + prefix.size();
        if (!std::all_of(digits, digits + suffixDigits, [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            return false;
        }
        // With prefix ".kdeglobals.x-", files ".kdeglobals.x-0000001f",
        // ".kdeglobals.x-0000001f.lock" and ".kdeglobals.x-0000001f.a1B2c3" match; folders match
        // only the first form.
        const QByteArray rest = name.mid(prefix.size() + suffixDigits);
        if (rest.isEmpty() || type == Type::Folder) {
            return rest.isEmpty();
        }
        // What the file's own writer makes beside it: its lock, and the
        // new content it renames into place (".XXXXXX").
        constexpr int saveSuffix = 7;
        return rest == ".lock" || (rest.size() == saveSuffix && rest.startsWith('.') && std::all_of(rest.cbegin() + 1, rest.cend(), [](char c) {
                                       return std::isalnum(static_cast<unsigned char>(c)) != 0;
                                   }));
    });
}
