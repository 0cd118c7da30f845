#include "localimage.h"
#include "localfile.h"

#include "svgdrawing.h"
#include "webpimage.h"

#include "localimagelog.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QSvgRenderer>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <zlib.h>

namespace {
const QByteArray drawingFormat = QByteArrayLiteral("svg");
const QByteArray gzipMagic = QByteArrayLiteral("\x1f\x8b");

bool fitsWhole(const QSize &size)
{
    return qint64(size.width()) * size.height() <= LocalImage::maxPixels;
}

// Reads a device in blocks, for a pass over every byte of a large file.
class ByteStream
{
public:
    explicit ByteStream(QIODevice *device)
        : m_device(device)
    {
    }

    // The next byte, or -1 at the end.
    int next()
    {
        if (m_position == m_block.size()) {
            m_block = m_device->read(65536);
            m_position = 0;
            if (m_block.isEmpty()) {
                return -1;
            }
        }
        return uchar(m_block.at(m_position++));
    }

    // Skips to the next 0xff byte, which next() then gives.
    void skipToMarker()
    {
        while (true) {
            const char *begin = m_block.constData() + m_position;
            const void *found = std::memchr(begin, 0xff, size_t(m_block.size() - m_position));
            if (found) {
                m_position += int(static_cast<const char *>(found) - begin);
                return;
            }
            m_block = m_device->read(65536);
            m_position = 0;
            if (m_block.isEmpty()) {
                return;
            }
        }
    }

    // Up to count bytes; fewer at the end.
    QByteArray read(qint64 count)
    {
        const qint64 inBlock = std::min<qint64>(count, m_block.size() - m_position);
        QByteArray bytes = m_block.mid(m_position, int(inBlock));
        m_position += int(inBlock);
        while (bytes.size() < count) {
            const QByteArray more = m_device->read(count - bytes.size());
            if (more.isEmpty()) {
                break;
            }
            bytes += more;
        }
        return bytes;
    }

    bool skip(qint64 count)
    {
        const qint64 inBlock = std::min<qint64>(count, m_block.size() - m_position);
        m_position += int(inBlock);
        return inBlock == count || m_device->seek(m_device->pos() + count - inBlock);
    }

private:
    QIODevice *const m_device;
    QByteArray m_block;
    int m_position = 0;
};

// What decoding a JPEG takes, seen in one pass over its markers to its end.
struct JpegScans
{
    // Its scans, counted up to one more than LocalImage::maxJpegScans.
    int count = 0;
    // True when its first scan holds every component of a sequential frame:
    // its reader then holds a row of blocks at a time, at any size. A progressive
    // JPEG, or one of a scan per component, is decoded through the
    // coefficients of the whole image, whatever the size it is decoded to.
    bool banded = false;
};

// The scans of the JPEG on the device. Markers are found as its reader finds
// them: in coded data a 0xff is followed by 0 (a stuffed byte) or a restart
// marker, which begin no segment.
JpegScans jpegScans(QIODevice *device)
{
    JpegScans scans;
    const qint64 start = device->pos();
    const auto restore = qScopeGuard([&] {
        device->seek(start);
    });
    if (!device->seek(0)) {
        return scans;
    }
    ByteStream bytes(device);
    int components = 0;
    bool progressive = false;
    while (scans.count <= LocalImage::maxJpegScans) {
        bytes.skipToMarker();
        int marker = bytes.next();
        while (marker == 0xff) {
            marker = bytes.next();
        }
        if (marker < 0 || marker == 0xd9) {
            break;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7)) {
            continue;
        }
        const QByteArray length = bytes.read(2);
        const qint64 size = length.size() == 2 ? ((uchar(length[0]) << 8) | uchar(length[1])) - 2 : -1;
        if (size < 0) {
            break;
        }
        const QByteArray head = bytes.read(std::min<qint64>(size, 6));
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc && head.size() == 6) {
            components = uchar(head[5]);
            progressive = (marker & 3) == 2;
        } else if (marker == 0xda && ++scans.count == 1) {
            scans.banded = !progressive && components > 0 && !head.isEmpty() && uchar(head[0]) == components;
        }
        if (!bytes.skip(size - head.size())) {
            break;
        }
    }
    return scans;
}

// A raster picture ready to decode, of the format told from its first
// bytes and of no other, and what its header says: a WebP as libwebp takes
// it, any other with its reader.
struct Raster
{
    std::unique_ptr<WebpImage> webp;
    std::unique_ptr<QImageReader> reader;
    QSize size;
    // Where the image decoded lies in the picture: all of it, but for an
    // animation's first frame that is not.
    QRect place;
    // Formats whose readers decode straight to a smaller size, or a part
    // alone; others, whatever they claim, decode the whole image first.
    bool decodesScaled = false;
    bool banded = false;

    bool isWhole() const
    {
        return place == QRect(QPoint(0, 0), size);
    }
};

// The raster picture of the format on the device; none, with a message
// naming it, when it is not a format decoded here, its header is not one
// of it, it is a WebP that WebpImage refuses, or it is a JPEG of more than
// maxJpegScans scans or one that an eighth of its size does not bring
// within maxPixels.
std::optional<Raster> raster(QIODevice *device, const QByteArray &format, const QString &name)
{
    if (format.isEmpty() || format == drawingFormat) {
        qCWarning(LOCAL_IMAGE_LOG) << "Not a picture of a format decoded here:" << name;
        return std::nullopt;
    }
    Raster picture;
    if (format == "webp") {
        picture.webp = std::make_unique<WebpImage>(device);
        if (!picture.webp->isValid()) {
            qCWarning(LOCAL_IMAGE_LOG) << "Not decoded: a WebP that libwebp does not take, of more chunks than real pictures hold, or cut short while read:"
                                       << name;
            return std::nullopt;
        }
        picture.size = picture.webp->canvasSize();
        picture.place = picture.webp->frameRect();
        return picture;
    }
    picture.reader = std::make_unique<QImageReader>(device, format);
    picture.reader->setAutoDetectImageFormat(false);
    if (!picture.reader->canRead()) {
        return std::nullopt;
    }
    const QSize size = picture.reader->size();
    if (size.isEmpty()) {
        return std::nullopt;
    }
    picture.size = size;
    picture.place = QRect(QPoint(0, 0), size);
    if (format == "jpeg") {
        const JpegScans scans = jpegScans(device);
        if (scans.count > LocalImage::maxJpegScans) {
            qCWarning(LOCAL_IMAGE_LOG) << "Not decoded: a JPEG of more than" << LocalImage::maxJpegScans << "scans:" << name;
            return std::nullopt;
        }
        if (!fitsWhole(QSize((size.width() + 7) / 8, (size.height() + 7) / 8))) {
            qCWarning(LOCAL_IMAGE_LOG) << "Not decoded: a JPEG too large even at an eighth of its size:" << name << size;
            return std::nullopt;
        }
        picture.decodesScaled = true;
        picture.banded = scans.banded;
    }
    return picture;
}

// Whether the picture is decoded at some size: whole, or scaled while it
// is decoded a few rows at a time.
bool decodesAtSomeSize(const Raster &picture)
{
    return fitsWhole(picture.size) || (picture.decodesScaled && picture.banded);
}

// The drawing parsed from its bytes; none when SvgDrawing::load() refuses
// it or it has no size.
std::unique_ptr<QSvgRenderer> parsedDrawing(const QByteArray &drawing)
{
    std::unique_ptr<QSvgRenderer> renderer = SvgDrawing::load(drawing);
    if (!renderer || renderer->defaultSize().isEmpty()) {
        return nullptr;
    }
    return renderer;
}

// A picture as its first bytes tell it: a drawing parsed, or a raster
// picture ready to decode; its size either way.
struct Picture
{
    std::unique_ptr<QSvgRenderer> drawing;
    std::optional<Raster> raster;
    QSize size;
};

// The picture on the device, open for reading at its start, as every
// reader of pictures here takes it; none when it is no picture decoded
// here: of another format, a drawing larger than a drawing may be or that
// SvgDrawing::load() refuses, or a raster picture that raster() refuses.
std::optional<Picture> openPicture(QIODevice *device, const QString &name)
{
    const QByteArray format = LocalImage::format(device->peek(LocalImage::headLength));
    Picture picture;
    if (format == drawingFormat) {
        const qint64 limit = LocalFile::sizeLimit(LocalFile::Kind::Svg);
        const QByteArray drawing = device->read(limit + 1);
        picture.drawing = drawing.size() <= limit ? parsedDrawing(drawing) : nullptr;
        if (!picture.drawing) {
            return std::nullopt;
        }
        picture.size = picture.drawing->defaultSize();
        return picture;
    }
    picture.raster = raster(device, format, name);
    if (!picture.raster) {
        return std::nullopt;
    }
    picture.size = picture.raster->size;
    return picture;
}

// The part of the drawing (in its own pixels) painted over transparency into
// an image of the size, as an image reader paints it; null when it is not
// painted before the deadline.
QImage paintDrawing(QSvgRenderer &renderer, const QRect &part, const QSize &size, const QDeadlineTimer &deadline)
{
    if (part.isEmpty() || size.isEmpty() || !fitsWhole(size) || deadline.hasExpired()) {
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return QImage();
    }
    image.fill(Qt::transparent);
    const qreal scaleX = qreal(size.width()) / part.width();
    const qreal scaleY = qreal(size.height()) / part.height();
    const QSize natural = renderer.defaultSize();
    const QRectF bounds(-part.x() * scaleX, -part.y() * scaleY, natural.width() * scaleX, natural.height() * scaleY);
    return SvgDrawing::paint(renderer, &image, bounds, deadline) ? image : QImage();
}

// The part of a picture (in its own pixels) of which the image decoded
// covers only the place, painted over transparency into an image of the
// size: an animation's first frame drawn on no larger a canvas than shown.
QImage onCanvas(const QImage &image, const QRect &place, const QRect &part, const QSize &size)
{
    if (part.isEmpty()) {
        return QImage();
    }
    // At its own scale the frame's pixels are taken as they are: painting
    // would round them through premultiplied ones.
    if (size == part.size()) {
        QImage canvas(size, QImage::Format_ARGB32);
        const QImage frame = image.convertToFormat(QImage::Format_ARGB32);
        if (canvas.isNull() || frame.isNull()) {
            return QImage();
        }
        canvas.fill(Qt::transparent);
        const QRect shown = place.translated(-part.topLeft()) & canvas.rect();
        const int from = shown.left() - place.left() + part.left();
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            std::memcpy(canvas.scanLine(y) + 4 * shown.left(), frame.constScanLine(y - place.top() + part.top()) + 4 * from, size_t(4 * shown.width()));
        }
        return canvas;
    }
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return QImage();
    }
    canvas.fill(Qt::transparent);
    const qreal scaleX = qreal(size.width()) / part.width();
    const qreal scaleY = qreal(size.height()) / part.height();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF((place.x() - part.x()) * scaleX, (place.y() - part.y()) * scaleY, place.width() * scaleX, place.height() * scaleY), image);
    return canvas;
}

// What is decoded of the picture (a WebP's first frame), as the part of the
// picture (in its own pixels) shown at the size.
QImage shownPart(const Raster &raster, const QRect &part, const QSize &shown)
{
    const QImage image = raster.webp ? raster.webp->firstFrame() : raster.reader->read();
    if (image.isNull()) {
        return image;
    }
    if (!raster.isWhole()) {
        return onCanvas(image, raster.place, part, shown);
    }
    const QImage cut = part == QRect(QPoint(0, 0), raster.size) ? image : image.copy(part);
    return cut.size() == shown ? cut : cut.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The natural size scaled down to fit, keeping its aspect; as it is when it
// fits or fit is empty.
QSize fitted(const QSize &natural, const QSize &fit)
{
    if (fit.isEmpty() || (natural.width() <= fit.width() && natural.height() <= fit.height())) {
        return natural;
    }
    return natural.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}
} // namespace

std::optional<QByteArray> LocalImage::drawingText(const QByteArray &drawing)
{
    if (!drawing.startsWith(gzipMagic)) {
        return drawing;
    }
    const qint64 limit = LocalFile::sizeLimit(LocalFile::Kind::Svg);
    z_stream stream = {};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(drawing.constData()));
    stream.avail_in = uInt(drawing.size());
    QByteArray text;
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        const int produced = int(sizeof(buffer) - stream.avail_out);
        if (text.size() + produced > limit) {
            status = Z_DATA_ERROR;
            break;
        }
        text.append(buffer, produced);
    }
    inflateEnd(&stream);
    // A reader would inflate a drawing compressed twice without a limit.
    if (status != Z_STREAM_END || text.startsWith(gzipMagic)) {
        return std::nullopt;
    }
    return text;
}

QByteArray LocalImage::format(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        return QByteArrayLiteral("png");
    }
    if (head.startsWith("\xff\xd8\xff")) {
        return QByteArrayLiteral("jpeg");
    }
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
        return QByteArrayLiteral("gif");
    }
    if (head.startsWith("BM")) {
        return QByteArrayLiteral("bmp");
    }
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") {
        return QByteArrayLiteral("webp");
    }
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && std::isspace(uchar(head[2]))) {
        static const char *const netpbm[] = {"pbm", "pgm", "ppm"};
        return netpbm[(head[1] - '1') % 3];
    }
    if (head.startsWith("/* XPM")) {
        return QByteArrayLiteral("xpm");
    }
    // A drawing, compressed or not; its loader tells whether it is one.
    const int text = head.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const QByteArray start = head.mid(text).trimmed();
    if (head.startsWith(gzipMagic) || start.startsWith('<')) {
        return drawingFormat;
    }
    return QByteArray();
}

QList<QByteArray> LocalImage::formats()
{
    static const char *const rasters[] = {"png", "jpeg", "gif", "bmp", "webp", "pbm", "pgm", "ppm", "xpm"};
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QList<QByteArray> names;
    for (const char *raster : rasters) {
        if (readable.contains(raster)) {
            names.append(raster);
        }
    }
    return names << drawingFormat << QByteArrayLiteral("svgz");
}

namespace {
// Whether the picture is a WebP whose first frame's data libwebp's decoder
// finds broken: its header tells nothing of it. One of more than maxPixels
// is never decoded here, and not checked.
bool isDamagedWebp(const Picture &picture, const QString &name)
{
    const WebpImage *webp = picture.raster ? picture.raster->webp.get() : nullptr;
    if (!webp || !fitsWhole(webp->frameRect().size()) || !webp->isDamaged()) {
        return false;
    }
    qCWarning(LOCAL_IMAGE_LOG) << "Not decoded: a WebP whose first frame libwebp cannot draw:" << name;
    return true;
}

QSize takenSize(const std::optional<Picture> &picture, const QString &name)
{
    return picture && !isDamagedWebp(*picture, name) ? picture->size : QSize();
}
} // namespace

QSize LocalImage::size(const QString &path)
{
    const std::unique_ptr<QFile> file = LocalFile::open(path, LocalFile::Kind::Image);
    return takenSize(file ? openPicture(file.get(), path) : std::nullopt, path);
}

QSize LocalImage::size(QIODevice *device)
{
    if (!device || device->size() > LocalFile::sizeLimit(LocalFile::Kind::Image)) {
        return QSize();
    }
    const QString name = QStringLiteral("(picture data)");
    return takenSize(openPicture(device, name), name);
}

QImage LocalImage::read(const QString &path, const QSize &bounds, bool autoTransform)
{
    const QDeadlineTimer deadline(drawingTimeoutMs);
    const std::unique_ptr<QFile> file = LocalFile::open(path, LocalFile::Kind::Image);
    const std::optional<Picture> picture = file ? openPicture(file.get(), path) : std::nullopt;
    if (!picture) {
        return QImage();
    }
    const QSize natural = picture->size;
    if (picture->drawing) {
        return paintDrawing(*picture->drawing, QRect(QPoint(0, 0), natural), fitted(natural, bounds), deadline);
    }
    const Raster &raster = *picture->raster;
    if (!decodesAtSomeSize(raster)) {
        return QImage();
    }
    QImageReader *const reader = raster.reader.get();
    if (reader) {
        reader->setAutoTransform(autoTransform);
    }
    // The bounds apply to the image as shown, the scaled size to the stored
    // one; a WebP is shown as stored, as Qt's reader shows it.
    const bool turned = reader && autoTransform && (reader->transformation() & QImageIOHandler::TransformationRotate90);
    const QSize target = fitted(natural, turned ? bounds.transposed() : bounds);
    const bool fits = fitsWhole(natural);
    if (target != natural && raster.decodesScaled && (fits || raster.banded)) {
        reader->setScaledSize(target);
        return reader->read();
    }
    if (!fits) {
        return QImage();
    }
    return shownPart(raster, QRect(QPoint(0, 0), natural), turned ? target.transposed() : target);
}

QImage LocalImage::readPart(const QString &path, const QRect &part)
{
    const QDeadlineTimer deadline(drawingTimeoutMs);
    const std::unique_ptr<QFile> file = LocalFile::open(path, LocalFile::Kind::Image);
    const std::optional<Picture> picture = file ? openPicture(file.get(), path) : std::nullopt;
    if (!picture) {
        return QImage();
    }
    const QSize natural = picture->size;
    const QRect clip = part.intersected(QRect(QPoint(0, 0), natural));
    if (picture->drawing) {
        return paintDrawing(*picture->drawing, clip, clip.size(), deadline);
    }
    const Raster &raster = *picture->raster;
    if (clip.isEmpty() || !fitsWhole(clip.size())) {
        return QImage();
    }
    const bool fits = fitsWhole(natural);
    if (clip.size() != natural && raster.decodesScaled && (fits || raster.banded)) {
        raster.reader->setClipRect(clip);
        return raster.reader->read();
    }
    if (!fits) {
        return QImage();
    }
    return shownPart(raster, clip, clip.size());
}

QImage LocalImage::fromData(const QByteArray &data)
{
    const QDeadlineTimer deadline(drawingTimeoutMs);
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    const std::optional<Picture> picture = buffer.open(QIODevice::ReadOnly) ? openPicture(&buffer, QStringLiteral("(picture data)")) : std::nullopt;
    if (!picture || !fitsWhole(picture->size)) {
        return QImage();
    }
    const QRect whole(QPoint(0, 0), picture->size);
    if (picture->drawing) {
        return paintDrawing(*picture->drawing, whole, picture->size, deadline);
    }
    return shownPart(*picture->raster, whole, picture->size);
}

QSize LocalImage::rasterSize(const QByteArray &data)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return QSize();
    }
    const QString name = QStringLiteral("(picture data)");
    const std::optional<Picture> picture = openPicture(&buffer, name);
    if (!takenSize(picture, name).isValid() || !picture->raster || !fitsWhole(picture->size)) {
        return QSize();
    }
    // Its reader is given the bytes as they are.
    return !picture->raster->webp || picture->raster->webp->isStill() ? picture->size : QSize();
}
