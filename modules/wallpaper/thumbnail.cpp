/*
 * A Qt Quick painted item that draws a pixmap scaled to fit and centred inside a rounded clip and
 * border, and that takes image drops. Entering a drag accepts data that offers URLs, image data or
 * any "image/" format, and sets a drag-over flag that makes paint draw a filled frame with a
 * prompt instead of the pixmap. A drop is turned into a file path, either a local URL that
 * LocalImage can size or an image taken from the data and saved as PNG under a generated wallpaper
 * name. The path goes out through fileDropped, and a failure goes out through errorOccured with
 * the readable formats. Setters emit their signal and repaint only on a real change, except
 * setPixmap, which always does both.
 */
#include "thumbnail.h"

#include "localimage.h"
#include "moduleutils.h"

#include <KLocalizedString>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QString imageFormatPrefix = QStringLiteral("image/");
const QString imageDataFormat = QStringLiteral("application/x-qt-image");

// Decides only whether the drag is accepted, and is looser than the drop: any URL passes here,
// whatever its scheme, so what can actually be used is settled later in downloadImage.
bool offersImage(const QMimeData *data)
{
    if (data->hasUrls() || data->hasImage()) {
        return true;
    }
    const QStringList formats = data->formats();
    return std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format.startsWith(imageFormatPrefix);
    });
}

// The image carried as image data or in an "image/" format, or a null image.
// Image bytes are decoded within the local image reader's bounds; another
// program's image data comes as such bytes, so it is taken from them, not
// decoded whole as image data.
QImage imageOf(const QMimeData *data)
{
    const QStringList formats = data->formats();
    // The same "image/" test as offersImage. When such a format is present, the per-format loop
    // below is used even if Qt image data is also offered.
    const bool carriesBytes = std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format.startsWith(imageFormatPrefix);
    });
    if (data->hasImage() && !carriesBytes) {
        // Offered by another program alone, the image data's bytes would be
        // decoded whole by whichever of Qt's readers takes them.
        const QByteArray bytes = data->data(imageDataFormat);
        // Raw bytes under the Qt image format go through LocalImage::fromData. The variant is used
        // only when those bytes are empty.
        if (!bytes.isEmpty()) {
            return LocalImage::fromData(bytes);
        }
        const QVariant value = data->imageData();
        if (value.canConvert<QImage>()) {
            return value.value<QImage>();
        }
        if (value.canConvert<QPixmap>()) {
            return value.value<QPixmap>().toImage();
        }
        return QImage();
    }
    // Formats are tried in the order the data lists them. One that fails to decode does not end
    // the search, and the first non-null image wins.
    for (const QString &format : formats) {
        if (!format.startsWith(imageFormatPrefix)) {
            continue;
        }
        const QImage image = LocalImage::fromData(data->data(format));
        if (!image.isNull()) {
            return image;
        }
    }
    return QImage();
}

// Assigns and returns true only when the value differs. For example, setRadius(4) called twice
// makes the second call return false, so it emits nothing and does not repaint.
template<typename T>
bool changeValue(T &member, const T &value)
{
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

// Joins the names from LocalImage::formats with ", ", so formats a and b give "a, b", for the drop
// error message.
QString readableFormats()
{
    QStringList names;
    const QList<QByteArray> formats = LocalImage::formats();
    for (const QByteArray &format : formats) {
        names.append(QString::fromLatin1(format));
    }
    return names.join(QStringLiteral(", "));
}
} // namespace

class ThumbnailPrivate
{
public:
    QPixmap pixmap;
    int borderWidth = 0;
    int radius = 0;
    QColor borderColor = Qt::transparent;
    QColor textColor = Qt::black;
    QColor color = Qt::gray;
    // Changed only through setDragOver, which repaints but emits no signal.
    bool dragOver = false;
};

Thumbnail::Thumbnail(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , d(new ThumbnailPrivate)
{
    // The item takes no mouse buttons. Drops still arrive because ItemAcceptsDrops is set below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
    setSmooth(true);
    setFlag(ItemAcceptsDrops, true);
    setFlag(ItemHasContents, true);
}

Thumbnail::~Thumbnail() = default;

QPixmap Thumbnail::pixmap() const
{
    return d->pixmap;
}

void Thumbnail::setPixmap(const QPixmap &pixmap)
{
    // There is no equality check here, unlike the other setters, so every call emits pixmapChanged
    // and repaints.
    d->pixmap = pixmap;
    Q_EMIT pixmapChanged();
    update();
}

int Thumbnail::borderWidth() const
{
    return d->borderWidth;
}

void Thumbnail::setBorderWidth(int width)
{
    if (changeValue(d->borderWidth, width)) {
        Q_EMIT borderWidthChanged();
        update();
    }
}

QColor Thumbnail::borderColor() const
{
    return d->borderColor;
}

void Thumbnail::setBorderColor(const QColor &color)
{
    if (changeValue(d->borderColor, color)) {
        Q_EMIT borderColorChanged();
        update();
    }
}

int Thumbnail::radius() const
{
    return d->radius;
}

void Thumbnail::setRadius(int radius)
{
    if (changeValue(d->radius, radius)) {
        Q_EMIT radiusChanged();
        update();
    }
}

QColor Thumbnail::textColor() const
{
    return d->textColor;
}

void Thumbnail::setTextColor(const QColor &color)
{
    if (changeValue(d->textColor, color)) {
        Q_EMIT textColorChanged();
        update();
    }
}

QColor Thumbnail::color() const
{
    return d->color;
}

void Thumbnail::setColor(const QColor &color)
{
    if (changeValue(d->color, color)) {
        Q_EMIT colorChanged();
        update();
    }
}

void Thumbnail::setDragOver(bool dragOver)
{
    if (changeValue(d->dragOver, dragOver)) {
        update();
    }
}

void Thumbnail::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data) {
        event->ignore();
        return;
    }
    const bool acceptable = offersImage(data);
    if (acceptable) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
    // Set from the same test that accepted or ignored the drag, so a rejected drag never shows the
    // drop prompt.
    setDragOver(acceptable);
}

void Thumbnail::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
}

void Thumbnail::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event)
    setDragOver(false);
}

void Thumbnail::dropEvent(QDropEvent *event)
{
    // Cleared before any early return, so every path out of the drop removes the prompt.
    setDragOver(false);
    const QMimeData *data = event->mimeData();
    if (!data) {
        event->ignore();
        return;
    }
    const QString path = downloadImage(data);
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        Q_EMIT fileDropped(path);
        return;
    }
    Q_EMIT errorOccured(i18n("This does not appear to be an image file. Please use files of these formats:\n%1", readableFormats()));
    event->ignore();
}

QString Thumbnail::downloadImage(const QMimeData *data) const
{
    if (!data) {
        return QString();
    }
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        // The first local URL that LocalImage can size wins. Non-local or unreadable URLs are
        // skipped, and if none qualifies the data's image content is tried next.
        for (const QUrl &url : urls) {
            if (url.isLocalFile() && canReadImage(url)) {
                return url.toLocalFile();
            }
        }
    }
    const QImage image = imageOf(data);
    if (image.isNull()) {
        return QString();
    }
    const QString path = Kcm::Utils::generateNameForWallpaper();
    // A failed save yields an empty path, which dropEvent reports as not an image.
    return image.save(path, "PNG") ? path : QString();
}

bool Thumbnail::canReadImage(const QUrl &url) const
{
    if (url.scheme() != QLatin1String("file")) {
        return false;
    }
    // A file counts as readable when LocalImage reports a valid size for it, without decoding the
    // whole image.
    return LocalImage::size(url.toLocalFile()).isValid();
}

void Thumbnail::paint(QPainter *painter)
{
    // Nothing is painted while the pixmap is null, not even the drag-over prompt.
    if (d->pixmap.isNull()) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const qreal ratio = d->pixmap.devicePixelRatio();
    // Scales in device pixels, then converts back to logical size. For example, with an item of
    // 200x100, a ratio of 2 and an 800x800 pixmap, the pixmap fits 400x200 as 200x200, so logical
    // is 100x100, x is 50 and y is 0.
    const QPixmap scaled = d->pixmap.scaled((size() * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSizeF logical = QSizeF(scaled.size()) / ratio;
    const qreal x = (width() - logical.width()) * 0.5;
    const qreal y = (height() - logical.height()) * 0.5;
    const QRectF frame(QPointF(x, y), logical);

    QPainterPath clip;
    // Clipping to the rounded frame cuts the corners of both the pixmap and the square fill below.
    clip.addRoundedRect(frame, d->radius, d->radius);
    painter->setClipPath(clip);
    painter->setPen(QPen(d->borderColor, d->borderWidth));

    if (d->dragOver) {
        painter->setBrush(QBrush(d->color));
        // The square fill covers the frame at its truncated integer origin, using the scaled size
        // in device pixels. The rounded rectangle then draws the border, followed by the prompt
        // text.
        painter->drawRect(QRect(QPoint(int(x), int(y)), scaled.size()));
        painter->drawRoundedRect(frame, d->radius, d->radius);
        QFont font = painter->font();
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->setPen(d->textColor);
        painter->drawText(frame, Qt::AlignCenter, i18n("Drop a file to see a preview"));
    } else {
        painter->drawPixmap(QPoint(int(x), int(y)), scaled);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(frame, d->radius, d->radius);
    }
}
