/*
 * Unpacks archive entries into the file system without ever replacing what is there, and logs each
 * file and folder it creates so that a failed import can be taken back. Files open with O_EXCL and
 * folders with mkdir, either straight at their target or inside a hidden staging folder kept per
 * target directory, which is then moved into place; a successful move rewrites the logged paths
 * below the staged name. Once a disk-level failure is seen, creating, staging and moveIntoPlace()
 * all refuse, so callers check writeFailed() and roll back with removeCreated() from a
 * createdCount() taken earlier. The sameContent() overloads let a caller reuse an identical file
 * instead of writing it again.
 */
#include "safeextractor.h"
#include "stagingdir.h"

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KTar>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reading, copying and comparing go in pieces of this size, so memory use stays the same however
// large an entry is.
constexpr qint64 chunkSize = 64 * 1024;

// Zip archives keep the file type in the mode; tar archives usually do not.
bool hasType(const KArchiveEntry *entry, mode_t type)
{
    // A format of 0 means the archive gave no type, and the entry is then accepted on its other
    // checks.
    const mode_t format = entry->permissions() & S_IFMT;
    return format == 0 || format == type;
}

// Errors saying the disk takes no more. Others (a name taken, a directory
// not writable) only refuse one entry.
bool isWriteFailure(int error)
{
    // Only these errors set writeFailed, which stops every later create and move of the import.
    return error == ENOSPC || error == EDQUOT || error == EIO || error == EFBIG;
}

// True when path is dir or lies below it.
bool isWithin(const QString &path, const QString &dir)
{
    // The slash check keeps a sibling that shares a prefix out: for dir "/t/a", "/t/a/x" and
    // "/t/a" match, "/t/ab" does not.
    return path.startsWith(dir) && (path.size() == dir.size() || path.at(dir.size()) == QLatin1Char('/'));
}
} // namespace

class SafeExtractorPrivate
{
public:
    bool isPlainTarFile(const KArchiveFile *file) const;
    // Records why creating path failed; a write failure is logged.
    void failed(const QString &path, int error);
    bool createFile(const QString &path, const KArchiveFile *file);
    bool createDir(const QString &path);
    // The hidden folder in dir, made when first asked for; null when it
    // cannot be made.
    const StagingDir *stagingDir(const QString &dir);
    StagingDir::Move move(const QString &staged, const QString &path);
    void removeStaged(const QString &staged);
    void removeLeftBehind(const QString &dir);

    struct Created
    {
        QString path;
        // Tells removeCreated() whether to rmdir or unlink the path.
        bool dir;
    };
    // The tar stream, or null for other formats.
    QIODevice *tar = nullptr;
    // What was created, oldest first: a directory before what is in it.
    std::vector<Created> created;
    // Every assignment runs while it is false or ors into it, so once set it stays set for the
    // life of the extractor.
    bool writeFailed = false;
    // Reason for the last refusal, returned by errorString().
    QString error;
    // One staging folder per target directory, keyed by its cleaned path; an empty pointer marks a
    // directory not yet tried or reset.
    std::map<QString, std::unique_ptr<StagingDir>> staging;
    // The directories looked at for folders left behind, links followed.
    QSet<QString> swept;
};

// KTar gives devices and fifos as empty files; the type lies in the entry's
// header, the 512 bytes before its data.
bool SafeExtractorPrivate::isPlainTarFile(const KArchiveFile *file) const
{
    // A tar header takes one 512-byte block, and its type flag sits at byte 156 of it.
    constexpr qint64 headerSize = 512;
    constexpr qint64 typeOffset = 156;
    char type = 0;
    // An entry whose data begins within the first 512 bytes has no header before it and is
    // refused.
    if (file->position() < headerSize || !tar->seek(file->position() - headerSize + typeOffset) || tar->read(&type, 1) != 1) {
        return false;
    }
    // Regular file, its old form, and a contiguous file.
    return type == '0' || type == '\0' || type == '7';
}

SafeExtractor::SafeExtractor(const KArchive *archive)
    : d(new SafeExtractorPrivate)
{
    // Only tar archives get the header check; other formats rely on the type bits that hasType()
    // reads.
    if (dynamic_cast<const KTar *>(archive)) {
        d->tar = archive->device();
    }
}

SafeExtractor::~SafeExtractor() = default;

bool SafeExtractor::isSafeName(const QString &name)
{
    // A safe name can only name one item directly inside its target folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}

const KArchiveFile *SafeExtractor::regularFile(const KArchiveEntry *entry) const
{
    // Hard links come with the name they point to, like symbolic links.
    if (!entry || !entry->isFile() || !entry->symLinkTarget().isEmpty() || !hasType(entry, S_IFREG)) {
        return nullptr;
    }
    const auto *file = static_cast<const KArchiveFile *>(entry);
    // An entry that is not a plain tar file in its header is refused, even when KTar reports it as
    // a file.
    if (d->tar && !d->isPlainTarFile(file)) {
        return nullptr;
    }
    return file;
}

const KArchiveDirectory *SafeExtractor::directory(const KArchiveEntry *entry)
{
    if (!entry || !entry->isDirectory() || !entry->symLinkTarget().isEmpty() || !hasType(entry, S_IFDIR)) {
        return nullptr;
    }
    return static_cast<const KArchiveDirectory *>(entry);
}

void SafeExtractorPrivate::failed(const QString &path, int code)
{
    error = qt_error_string(code);
    // Any other error, such as EEXIST, leaves writeFailed false, so only this entry is refused.
    writeFailed = isWriteFailure(code);
    if (writeFailed) {
        qWarning() << "Cannot create" << path << error;
    }
}

bool SafeExtractorPrivate::createFile(const QString &path, const KArchiveFile *file)
{
    if (writeFailed) {
        return false;
    }
    // O_EXCL: fails on any existing file, a link included.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed(path, errno);
        return false;
    }
    QFile out;
    // On failure the descriptor is closed here and the empty file removed, so nothing unlogged is
    // left.
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        error = out.errorString();
        ::close(fd);
        QFile::remove(path);
        return false;
    }
    const std::unique_ptr<QIODevice> in(file->createDevice());
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qint64 copied = 0;
    bool readable = in != nullptr;
    bool written = true;
    // A zip entry may unpack to more than it declares: never copy more.
    while (readable && written && copied <= file->size()) {
        // Asking for one byte more than the stated size exposes an overlong entry: with size 10
        // the first read asks for 11; if 11 come, copied is 11, the loop stops and copied differs
        // from size below.
        const qint64 read = in->read(buffer.data(), std::min(chunkSize, file->size() - copied + 1));
        readable = read >= 0;
        // A read of 0 ends the copy; a short entry then fails the size check.
        if (read <= 0) {
            break;
        }
        written = out.write(buffer.constData(), read) == read;
        copied += read;
    }
    written = written && out.flush();
    // The message is taken before close(), and the error checked after it, so a failure while
    // closing also counts as a failed write.
    const QString writeError = out.errorString();
    out.close();
    written = written && out.error() == QFileDevice::NoError;
    bool ok = false;
    // An unreadable or wrongly sized archive copy refuses this entry only; a failed write sets
    // writeFailed.
    if (!readable) {
        error = QStringLiteral("the archive's copy cannot be read");
    } else if (!written) {
        error = writeError;
        qWarning() << "Cannot write" << path << writeError;
        writeFailed = true;
    } else if (copied != file->size()) {
        error = QStringLiteral("the archive's copy does not hold its stated size");
    } else {
        ok = true;
    }
    if (!ok) {
        QFile::remove(path);
    } else {
        // Only a complete file is logged; every other outcome removes it.
        created.push_back({path, false});
    }
    return ok;
}

bool SafeExtractorPrivate::createDir(const QString &path)
{
    if (writeFailed) {
        return false;
    }
    // An existing name fails with EEXIST, which refuses this folder without setting writeFailed.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        failed(path, errno);
        return false;
    }
    created.push_back({path, true});
    return true;
}

const StagingDir *SafeExtractorPrivate::stagingDir(const QString &dir)
{
    if (writeFailed) {
        return nullptr;
    }
    // operator[] gives an empty pointer for a directory seen for the first time.
    std::unique_ptr<StagingDir> &made = staging[QDir::cleanPath(dir)];
    // One that failed is tried again, one taken back with what was created
    // around it is made anew.
    if (made && !QFileInfo(made->path()).isDir()) {
        made.reset();
    } else if (!made) {
        // The first time a directory is asked for, folders left behind there are removed before a
        // new staging folder is made.
        removeLeftBehind(dir);
    }
    if (!made) {
        made = std::make_unique<StagingDir>(dir);
    }
    // An empty path means the staging folder could not be made; its errno decides whether the
    // whole import stops.
    if (made->path().isEmpty()) {
        error = qt_error_string(made->error());
        writeFailed = isWriteFailure(made->error());
        if (writeFailed) {
            qWarning() << "Cannot create a folder to unpack into in" << dir << error;
        }
        return nullptr;
    }
    return made.get();
}

StagingDir::Move SafeExtractorPrivate::move(const QString &staged, const QString &path)
{
    const StagingDir::Move moved = StagingDir::moveIntoPlace(staged, path);
    if (moved == StagingDir::Moved) {
        // What was made in it, after it, is now below path.
        for (auto made = created.rbegin(); made != created.rend(); ++made) {
            if (isWithin(made->path, staged)) {
                made->path.replace(0, staged.size(), path);
                if (made->path == path) {
                    break;
                }
            }
        }
    } else if (moved == StagingDir::Taken) {
        error = qt_error_string(EEXIST);
    } else {
        error = QStringLiteral("it cannot be moved into place");
    }
    // A taken target refuses only this item; a failed move stops the import.
    writeFailed = writeFailed || moved == StagingDir::Failed;
    return moved;
}

void SafeExtractorPrivate::removeStaged(const QString &staged)
{
    const QFileInfo info(staged);
    // A link is removed itself, never followed into.
    if (info.isDir() && !info.isSymLink()) {
        QDir(staged).removeRecursively();
    } else {
        QFile::remove(staged);
    }
    // Log entries at or below the staged path are dropped, since none of them exists any more.
    created.erase(std::remove_if(created.begin(),
                                 created.end(),
                                 [&](const Created &made) {
                                     return isWithin(made.path, staged);
                                 }),
                  created.end());
}

bool SafeExtractor::placeNewFile(const QString &path, const KArchiveFile *file) const
{
    const QFileInfo info(path);
    // The copy is staged in a hidden folder of the target's own directory and then moved into
    // place.
    const StagingDir *staging = d->stagingDir(info.absolutePath());
    if (!staging) {
        return false;
    }
    const QString staged = staging->path() + QLatin1Char('/') + info.fileName();
    if (!d->createFile(staged, file)) {
        return false;
    }
    const StagingDir::Move moved = d->move(staged, path);
    if (moved != StagingDir::Moved) {
        // Whatever stopped the move, the staged copy is removed, so nothing is left in the staging
        // folder.
        d->removeStaged(staged);
    }
    return moved == StagingDir::Moved;
}

bool SafeExtractor::writeNewFile(const QString &path, const KArchiveFile *file) const
{
    // Written straight at path with O_EXCL and no staging folder.
    return d->createFile(path, file);
}

QString SafeExtractor::makeStagedDir(const QString &path) const
{
    const QFileInfo info(path);
    const StagingDir *staging = d->stagingDir(info.absolutePath());
    const QString staged = staging ? staging->path() + QLatin1Char('/') + info.fileName() : QString();
    // Empty on any failure; the caller fills the folder and then moves it with moveIntoPlace() or
    // removes it with removeStaged().
    return !staged.isEmpty() && d->createDir(staged) ? staged : QString();
}

bool SafeExtractor::moveIntoPlace(const QString &staged, const QString &path) const
{
    // After a write failure nothing is moved, and the staged item stays for the caller to remove.
    return !d->writeFailed && d->move(staged, path) == StagingDir::Moved;
}

bool SafeExtractor::makeDir(const QString &path) const
{
    return d->createDir(path);
}

bool SafeExtractor::makePath(const QString &path) const
{
    // The path is made absolute against the current directory and cleaned, and each missing parent
    // is made first: for "/h/u/a/b" with only "/h/u" present, "a" is made and then "b", each
    // logged.
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    if (info.isDir()) {
        return true;
    }
    if (info.isRoot() || !makePath(info.absolutePath())) {
        return false;
    }
    // A folder that mkdir could not make but that is now there counts as made, unless the disk
    // failed.
    if (makeDir(info.absoluteFilePath()) || (!d->writeFailed && QFileInfo(info.absoluteFilePath()).isDir())) {
        return true;
    }
    // Something else holds its name: a file, a link.
    if (QFileInfo(info.absoluteFilePath()).exists() || QFileInfo(info.absoluteFilePath()).isSymLink()) {
        // Otherwise the error left by createDir() stays.
        d->error = qt_error_string(ENOTDIR);
    }
    return false;
}

QString SafeExtractor::errorString() const
{
    return d->error;
}

namespace {
// True when the device holds size bytes, those of file.
bool holdsContent(QIODevice &device, qint64 size, const KArchiveFile *file)
{
    const std::unique_ptr<QIODevice> in(file->createDevice());
    // A length mismatch fails before anything is read.
    if (!in || size != file->size()) {
        return false;
    }
    qint64 compared = 0;
    while (compared < file->size()) {
        const QByteArray theirs = in->read(chunkSize);
        // An archive copy that ends early, or bytes that differ, give false.
        if (theirs.isEmpty() || device.read(theirs.size()) != theirs) {
            return false;
        }
        compared += theirs.size();
    }
    return compared == file->size();
}
} // namespace

bool SafeExtractor::sameContent(const QString &path, const KArchiveFile *file) const
{
    const QFileInfo info(path);
    // Links and anything but a regular file never count as the same file.
    if (info.isSymLink() || !info.isFile()) {
        return false;
    }
    QFile existing(path);
    return existing.open(QIODevice::ReadOnly) && holdsContent(existing, info.size(), file);
}

bool SafeExtractor::sameContent(const KArchiveFile *one, const KArchiveFile *other)
{
    // The devices of one archive share its stream: read one after the other.
    const auto digest = [](const KArchiveFile *file) {
        const std::unique_ptr<QIODevice> device(file->createDevice());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 read = 0;
        while (device && read < file->size()) {
            const QByteArray chunk = device->read(std::min(chunkSize, file->size() - read));
            if (chunk.isEmpty()) {
                return QByteArray();
            }
            hash.addData(chunk);
            read += chunk.size();
        }
        return device ? hash.result() : QByteArray();
    };
    // Equal pointers need no reading, and sizes that differ never match; two empty files hash
    // alike and do match.
    if (one == other) {
        return true;
    }
    if (one->size() != other->size()) {
        return false;
    }
    const QByteArray digest1 = digest(one);
    // An unreadable entry gives an empty digest and so never matches.
    return !digest1.isEmpty() && digest1 == digest(other);
}

SafeExtractor::Extracted SafeExtractor::extractTree(const KArchiveDirectory *source, const QString &label, const QString &target, QString *failedEntry) const
{
    Extracted result = Extracted::Whole;
    const QStringList names = source->entries();
    for (const QString &name : names) {
        // Checked before each entry, so a failure in an earlier sibling or nested folder stops the
        // walk.
        if (d->writeFailed) {
            return Extracted::Failed;
        }
        const QString entryLabel = label + QLatin1Char('/') + name;
        if (!isSafeName(name)) {
            qWarning() << "Refusing archive entry" << entryLabel;
            // A refused entry is skipped, its siblings still go.
            result = Extracted::Refused;
            continue;
        }
        const KArchiveEntry *entry = source->entry(name);
        const QString path = target + QLatin1Char('/') + name;
        const KArchiveDirectory *dir = directory(entry);
        const KArchiveFile *file = dir ? nullptr : regularFile(entry);
        if (!dir && !file) {
            qWarning() << "Refusing archive entry that is not a plain file or directory" << entryLabel;
            result = Extracted::Refused;
            continue;
        }
        // failedEntry must not be null; any failure to create, EEXIST included, ends the whole
        // tree.
        if (dir ? !d->createDir(path) : !d->createFile(path, file)) {
            *failedEntry = entryLabel;
            return Extracted::Failed;
        }
        if (dir) {
            // The folder exists before its contents are made, keeping the log's order, and the
            // results combine by the order of Extracted with std::max.
            result = std::max(result, extractTree(dir, entryLabel, path, failedEntry));
            if (result == Extracted::Failed) {
                return result;
            }
        }
    }
    return result;
}

void SafeExtractor::removeStaged(const QString &staged) const
{
    d->removeStaged(staged);
}

void SafeExtractorPrivate::removeLeftBehind(const QString &dir)
{
    // A folder still missing has nothing in it yet.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    // Keyed by the resolved path, so a folder reached through a link is swept once; a missing
    // folder is not recorded and can be swept once it exists.
    if (!canonical.isEmpty() && !swept.contains(canonical)) {
        swept.insert(canonical);
        StagingDir::removeLeftBehind(canonical);
    }
}

void SafeExtractor::removeLeftBehind(const QString &dir) const
{
    d->removeLeftBehind(dir);
}

bool SafeExtractor::writeFailed() const
{
    return d->writeFailed;
}

int SafeExtractor::createdCount() const
{
    // A mark to pass to removeCreated() later.
    return int(d->created.size());
}

void SafeExtractor::removeCreated(int since) const
{
    auto &created = d->created;
    // since is clamped: a negative mark removes all, one past the end removes nothing.
    const auto first = created.begin() + std::clamp(since, 0, int(created.size()));
    // Files go first, newest first, so the folders holding them are empty for the second pass.
    for (auto made = created.end(); made != first;) {
        --made;
        if (!made->dir) {
            ::unlink(QFile::encodeName(made->path).constData());
        }
    }
    for (auto made = created.end(); made != first;) {
        --made;
        // Folders go newest first, children before parents; rmdir leaves any folder that still
        // holds something.
        if (made->dir) {
            // The hidden folder in it is this import's own.
            d->staging.erase(QDir::cleanPath(made->path));
            ::rmdir(QFile::encodeName(made->path).constData());
        }
    }
    // The log then ends at the mark, and the staging folders erased above are made anew when next
    // asked for.
    created.erase(first, created.end());
}
