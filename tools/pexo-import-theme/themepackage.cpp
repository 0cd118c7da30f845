/*
 * ThemePackage opens an archive file once, reads it as a zip or, for the tar family, as a tar
 * stream (decompressed first into a temporary file when compressed), and rejects it when it
 * unpacks to more than maxUnpackedSize. open() must succeed before archive() is non-null and
 * before diskUse() has anything to count. measure() walks every entry once at open time, and
 * diskUse() turns those counts into blocks and inodes for a given block size.
 */
#include "themepackage.h"

#include "localfile.h"

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KCompressionDevice>
#include <KTar>
#include <KZip>

#include <QDebug>
#include <QDir>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <vector>

namespace {
// Used both when a decompressed stream outgrows the limit and when the entry sizes add up past it.
const char *const tooLarge = "Refusing archive that unpacks to more than 1 GiB:";
const char *const noRoom = "Not enough free space to unpack";
} // namespace

class ThemePackagePrivate
{
public:
    std::unique_ptr<QIODevice> openTar();
    // Notes the sizes of the files and the number of directories.
    void measure();

    QString path;
    // The archive file, opened once; the archive reads it or device.
    std::unique_ptr<QFile> file;
    std::unique_ptr<QIODevice> device;
    // Works on file or device, so it goes after them.
    std::unique_ptr<KArchive> archive;
    std::vector<qint64> fileSizes;
    qint64 directories = 0;
    qint64 unpackedSize = 0;
};

// Counts every directory below the root and records each file's size. The walk takes from the end
// of pending, so it goes depth first.
void ThemePackagePrivate::measure()
{
    QList<const KArchiveDirectory *> pending{archive->directory()};
    while (!pending.isEmpty()) {
        const KArchiveDirectory *dir = pending.takeLast();
        const QStringList names = dir->entries();
        for (const QString &name : names) {
            const KArchiveEntry *entry = dir->entry(name);
            if (entry->isDirectory()) {
                pending.append(static_cast<const KArchiveDirectory *>(entry));
                ++directories;
            } else if (entry->isFile()) {
                // A negative size is counted as zero bytes.
                const qint64 size = std::max<qint64>(0, static_cast<const KArchiveFile *>(entry)->size());
                fileSizes.push_back(size);
                // Kept from overflowing by headers that lie.
                unpackedSize = std::min(unpackedSize + std::min(size, ThemePackage::maxUnpackedSize + 1), ThemePackage::maxUnpackedSize + 1);
            }
        }
    }
}

// The tar stream: the file itself, or its decompressed copy in a temporary
// file. The compression is found from the content, as KTar does.
std::unique_ptr<QIODevice> ThemePackagePrivate::openTar()
{
    // Sniffing the content reads from the file, hence the seek back to the start below.
    const KCompressionDevice::CompressionType type = KCompressionDevice::compressionTypeForMimeType(QMimeDatabase().mimeTypeForData(file.get()).name());
    if (!file->seek(0)) {
        return nullptr;
    }
    // For a plain tar, ownership of the file moves into the returned device, so d->file is null
    // from here on.
    if (type == KCompressionDevice::None) {
        return std::move(file);
    }

    // Qt gives no folder for a TMPDIR that is not one.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        qWarning() << "Cannot unpack" << path << "- TMPDIR is no folder:" << qEnvironmentVariable("TMPDIR");
        return nullptr;
    }
    // The decompressor reads the file but does not take ownership of it.
    KCompressionDevice input(file.get(), false, type);
    auto temporary = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/pexo-import-XXXXXX.tar"));
    if (!input.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot decompress" << path;
        return nullptr;
    }
    if (!temporary->open()) {
        qWarning() << "Cannot unpack" << path << "- no temporary file can be made in" << folder << ":" << temporary->errorString();
        return nullptr;
    }
    // This is -1 when the free space is unknown; the loop then relies only on the result of each
    // write.
    const qint64 room = QStorageInfo(folder).bytesAvailable();
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 read = input.read(buffer.data(), buffer.size());
        if (read < 0) {
            qWarning() << "Cannot decompress" << path << "- it is damaged";
            return nullptr;
        }
        if (read == 0) {
            break;
        }
        total += read;
        // The limit is checked before each write, so no more than maxUnpackedSize bytes ever reach
        // the temporary file.
        if (total > ThemePackage::maxUnpackedSize) {
            qWarning() << tooLarge << path;
            return nullptr;
        }
        if ((room >= 0 && total > room) || temporary->write(buffer.constData(), read) != read) {
            qWarning() << noRoom << path;
            return nullptr;
        }
    }
    // The data is flushed and rewound so that KTar reads the tar from its first byte.
    if (!temporary->flush() || !temporary->seek(0)) {
        return nullptr;
    }
    return temporary;
}

ThemePackage::ThemePackage(const QString &path)
    : d(new ThemePackagePrivate)
{
    d->path = path;
}

ThemePackage::~ThemePackage() = default;

ThemePackage::Result ThemePackage::open()
{
    // Opened once, so that what is read is what was looked at.
    d->file = LocalFile::open(d->path, LocalFile::Kind::Archive);
    if (!d->file) {
        return NotReadable;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(d->path, d->file.get());
    if (!d->file->seek(0)) {
        return NotReadable;
    }
    // Any type not matched here or in the list below leaves archive null, which yields
    // UnsupportedFormat.
    if (mime.inherits(QStringLiteral("application/zip"))) {
        d->archive = std::make_unique<KZip>(d->file.get());
    } else {
        for (const char *type : {"application/x-compressed-tar",
                                 "application/x-gzip",
                                 "application/x-tar",
                                 "application/x-bzip-compressed-tar",
                                 "application/x-xz",
                                 "application/x-lzma"}) {
            if (mime.inherits(QLatin1String(type))) {
                d->device = d->openTar();
                if (!d->device) {
                    return NotReadable;
                }
                d->archive = std::make_unique<KTar>(d->device.get());
                break;
            }
        }
    }
    if (!d->archive) {
        qWarning() << "Could not open package file, unsupported archive format:" << d->path << mime.name();
        return UnsupportedFormat;
    }
    // Resetting on every failure keeps archive() null unless open() returned Opened.
    if (!d->archive->open(QIODevice::ReadOnly)) {
        d->archive.reset();
        return NotReadable;
    }
    d->measure();
    if (d->unpackedSize > maxUnpackedSize) {
        qWarning() << tooLarge << d->path;
        d->archive.reset();
        return NotReadable;
    }
    return Opened;
}

const KArchive *ThemePackage::archive() const
{
    return d->archive.get();
}

// blockSize must be positive. Each directory takes one block and one inode. Each file takes one
// inode and its size rounded up to whole blocks, with at least one block. With 4096-byte blocks, a
// 5000-byte file takes 2 blocks and an empty file takes 1.
ThemePackage::DiskUse ThemePackage::diskUse(qint64 blockSize) const
{
    DiskUse use;
    use.blocks = d->directories;
    use.inodes = d->directories + qint64(d->fileSizes.size());
    for (const qint64 size : d->fileSizes) {
        use.blocks += std::max<qint64>(1, size / blockSize + (size % blockSize != 0));
    }
    return use;
}
