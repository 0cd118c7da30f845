#include "webpimage.h"

#include "guardedmapping.h"
#include "localfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <webp/decode.h>
#include <webp/demux.h>

namespace {
bool isFrameChunk(const uchar *header)
{
    for (const char *type : {"ANMF", "ALPH", "VP8 ", "VP8L"}) {
        if (std::memcmp(header, type, 4) == 0) {
            return true;
        }
    }
    return false;
}

// True when libwebp's demuxer, given the bytes, indexes no more chunks than
// real pictures hold. In a file of the extended format it indexes every
// chunk and passes their headers as this walk does: into a frame's chunk,
// whose images it reads from within it, going on from where they end. A
// simple file's first chunk is its picture, after which it stops. Whatever
// else is wrong with the bytes is libwebp's to find.
bool withinBounds(const uchar *data, qint64 size)
{
    // The RIFF header, then the first chunk; a simple file's is its picture.
    constexpr qint64 first = 12;
    if (size < first + 8 || std::memcmp(data + first, "VP8X", 4) != 0) {
        return true;
    }
    const qint64 end = std::min<qint64>(size, 8 + qint64(qFromLittleEndian<quint32>(data + 4)));
    bool framed = false;
    int before = 0;
    int chunks = 0;
    for (qint64 at = first; at + 8 <= end;) {
        const uchar *header = data + at;
        const qint64 payload = qFromLittleEndian<quint32>(header + 4);
        if (++chunks > WebpImage::maxChunks) {
            return false;
        }
        framed = framed || isFrameChunk(header);
        if (!framed && ((at > first && ++before > WebpImage::maxChunksBeforeFrame) || at + 8 + payload > WebpImage::maxBytesBeforeFrame)) {
            return false;
        }
        // A frame's header, then its images.
        at += 8 + (std::memcmp(header, "ANMF", 4) == 0 ? 16 : payload + (payload & 1));
    }
    return true;
}

// An unnamed temporary file open for reading and writing; null when none
// can be made.
std::unique_ptr<QFile> temporaryFile()
{
    // Qt gives no folder for a TMPDIR that is not one.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        return nullptr;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        auto file = std::make_unique<QFile>();
        if (file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            return file;
        }
        ::close(fd);
        return nullptr;
    }
    // A file system without unnamed files: a named one, removed at once.
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/pexo-picture-XXXXXX"));
    if (!file->open() || ::unlink(QFile::encodeName(file->fileName()).constData()) != 0) {
        return nullptr;
    }
    file->setAutoRemove(false);
    return file;
}
} // namespace

class WebpImagePrivate
{
public:
    ~WebpImagePrivate();

    void map(QFile *file, bool guardedOnly);
    void copy(QIODevice *device);
    void take();
    bool isIntact() const;

    // The copy of a device's bytes, and the mapping the bytes are of.
    std::unique_ptr<QFile> copied;
    std::unique_ptr<GuardedMapping> mapping;
    // A buffer's bytes.
    QByteArray bytes;
    const uchar *data = nullptr;
    qint64 size = 0;

    WebPDemuxer *demuxer = nullptr;
    WebPIterator frame = {};
    bool alpha = false;
    bool valid = false;
};

WebpImagePrivate::~WebpImagePrivate()
{
    WebPDemuxDelete(demuxer);
}

void WebpImagePrivate::map(QFile *file, bool guardedOnly)
{
    auto mapped = std::make_unique<GuardedMapping>(file);
    if (mapped->data() && (mapped->isGuarded() || !guardedOnly)) {
        data = mapped->data();
        size = mapped->size();
        mapping = std::move(mapped);
    }
}

void WebpImagePrivate::copy(QIODevice *device)
{
    const qint64 limit = LocalFile::sizeLimit(LocalFile::Kind::Image);
    copied = temporaryFile();
    QByteArray block(65536, '\0');
    qint64 length = 0;
    bool written = bool(copied);
    for (qint64 read; written && (read = device->read(block.data(), block.size())) > 0;) {
        length += read;
        if (length > limit) {
            return;
        }
        written = copied->write(block.constData(), read) == read;
    }
    if (written && copied->flush()) {
        // A file of the process's own, which no other program cuts shorter.
        map(copied.get(), false);
        return;
    }
    // No temporary file to be had (no room, no folder): the bytes are held
    // instead, no more than an image file may hold. What was given to the
    // file is read again, where the device lets it.
    copied.reset();
    if (length > 0 && !device->seek(0)) {
        return;
    }
    bytes = device->read(limit + 1);
    if (bytes.size() <= limit) {
        data = reinterpret_cast<const uchar *>(bytes.constData());
        size = bytes.size();
    }
}

void WebpImagePrivate::take()
{
    // Qt's reader reads the features from as many of the first bytes.
    WebPBitstreamFeatures features;
    if (!data || WebPGetFeatures(data, size_t(std::min<qint64>(size, sizeof(features))), &features) != VP8_STATUS_OK || !withinBounds(data, size)) {
        return;
    }
    const WebPData whole{data, size_t(size)};
    demuxer = WebPDemux(&whole);
    WebPBitstreamFeatures frameFeatures;
    if (!demuxer || !WebPDemuxGetFrame(demuxer, 1, &frame) || WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &frameFeatures) != VP8_STATUS_OK) {
        return;
    }
    alpha = features.has_alpha;
    valid = true;
}

bool WebpImagePrivate::isIntact() const
{
    return !mapping || mapping->isIntact();
}

WebpImage::WebpImage(QIODevice *device)
    : d(new WebpImagePrivate)
{
    if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        d->bytes = buffer->data();
        d->data = reinterpret_cast<const uchar *>(d->bytes.constData());
        d->size = d->bytes.size();
    } else if (auto *file = qobject_cast<QFile *>(device)) {
        // Unguarded, a file that another program cuts shorter would end
        // the process: without a guard free, it is copied.
        d->map(file, true);
    }
    // A file that says it is empty, as those of /proc do, is read as any device.
    if (!d->data && device) {
        d->copy(device);
    }
    d->take();
}

WebpImage::~WebpImage() = default;

bool WebpImage::isValid() const
{
    return d->valid && d->isIntact();
}

QSize WebpImage::canvasSize() const
{
    return isValid() ? QSize(int(WebPDemuxGetI(d->demuxer, WEBP_FF_CANVAS_WIDTH)), int(WebPDemuxGetI(d->demuxer, WEBP_FF_CANVAS_HEIGHT))) : QSize();
}

QRect WebpImage::frameRect() const
{
    return isValid() ? QRect(d->frame.x_offset, d->frame.y_offset, d->frame.width, d->frame.height) : QRect();
}

bool WebpImage::isStill() const
{
    return isValid() && WebPDemuxGetI(d->demuxer, WEBP_FF_FRAME_COUNT) == 1 && !(WebPDemuxGetI(d->demuxer, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG);
}

QImage WebpImage::firstFrame() const
{
    if (!isValid()) {
        return QImage();
    }
    QImage image(d->frame.width, d->frame.height, d->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        return QImage();
    }
    if (d->mapping) {
        d->mapping->willRead(d->frame.fragment.bytes, qint64(d->frame.fragment.size));
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const auto decode = WebPDecodeBGRAInto;
#else
    const auto decode = WebPDecodeARGBInto;
#endif
    if (!decode(d->frame.fragment.bytes, d->frame.fragment.size, image.bits(), size_t(image.sizeInBytes()), image.bytesPerLine()) || !d->isIntact()) {
        return QImage();
    }
    return image;
}

bool WebpImage::isDamaged() const
{
    if (!isValid()) {
        return true;
    }
    // Every block of the frame is decoded whatever the output's size.
    constexpr int side = 16;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return false;
    }
    config.options.use_scaling = 1;
    config.options.scaled_width = std::max(1, std::min(side, d->frame.width));
    config.options.scaled_height = std::max(1, std::min(side, d->frame.height));
    config.output.colorspace = MODE_BGRA;
    if (d->mapping) {
        d->mapping->willRead(d->frame.fragment.bytes, qint64(d->frame.fragment.size));
    }
    const VP8StatusCode status = WebPDecode(d->frame.fragment.bytes, d->frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    return (status != VP8_STATUS_OK && status != VP8_STATUS_OUT_OF_MEMORY) || !d->isIntact();
}
