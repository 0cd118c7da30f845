/*
 * Builds a hidden folder beside a target so that files or trees can be made there before being
 * moved under their final name, and removes that folder with everything in it when the object
 * goes. Moves never replace what already stands at the target.
 */
#include "stagingdir.h"

#include "leftbehind.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Marks the hidden folders, so that removeLeftBehind() finds those that killed runs left.
const QByteArray prefix = QByteArrayLiteral(".pexo-import-");
} // namespace

class StagingDirPrivate
{
public:
    QString path;
    int fd = -1;
    int error = 0;
};

StagingDir::StagingDir(const QString &parent)
    : d(new StagingDirPrivate)
{
    d->fd = LeftBehind::makeFolder(parent, prefix, &d->path);
    if (d->fd < 0) {
        // Saved at once, before any other call can change errno; error() reports it.
        d->error = errno;
    }
}

StagingDir::~StagingDir()
{
    if (!d->path.isEmpty()) {
        QDir(d->path).removeRecursively();
    }
    if (d->fd >= 0) {
        ::close(d->fd);
    }
}

QString StagingDir::path() const
{
    return d->path;
}

int StagingDir::error() const
{
    return d->error;
}

StagingDir::Move StagingDir::moveIntoPlace(const QString &source, const QString &target)
{
    // With RENAME_NOREPLACE the rename fails with EEXIST instead of replacing the target.
    if (::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0) {
        return Moved;
    }
    const int error = errno;
    if (error == EEXIST) {
        return Taken;
    }
    // These errors mean the kernel or file system lacks the flag; falling back to a plain rename
    // could overwrite, so it counts as Failed.
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        qWarning() << "Cannot move" << target << "into place: its file system cannot rename without replacing";
    } else {
        qWarning() << "Cannot move" << target << "into place:" << qt_error_string(error);
    }
    return Failed;
}

void StagingDir::removeLeftBehind(const QString &parent)
{
    // Only folders whose names carry this prefix are removed.
    LeftBehind::remove(parent, LeftBehind::Type::Folder, [](const QByteArray &name) {
        return LeftBehind::isMadeFolder(name, prefix);
    });
}
