// The reader of local files and images named by settings, themes and pages.

#include "localfile.h"
#include "guardedmapping.h"
#include "localimage.h"
#include "svgdrawing.h"
#include "webpimage.h"

#include <pexotestsupport.h>
#include <picturetestsupport.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

// Qt Test runs each private slot as a test, and fills each slot ending in _data with rows before
// the slot of the same name without that suffix is run once per row. Files under test are written
// beneath the home directory, mostly through write(), and memory is judged by PexoTest's peak,
// reset just before the calls being measured.
class LocalFileTest : public QObject
{
    Q_OBJECT

private:
    // The bytes the process has read through system calls so far.
    static qint64 bytesRead()
    {
        // If /proc/self/io cannot be opened, the array is empty, indexOf gives -1 and the method
        // returns -1. rchar counts bytes passed through read-type system calls, but not pages
        // touched through a mapping, so a rise shows a file being read rather than mapped.
        QFile io(QStringLiteral("/proc/self/io"));
        const QByteArray counts = io.open(QIODevice::ReadOnly) ? io.readAll() : QByteArray();
        const int at = counts.indexOf("rchar:");
        // The 6 skips the six characters of "rchar:". The length runs up to that line's newline,
        // and trimmed drops the padding, so "rchar: 12345\n" gives 12345.
        return at < 0 ? -1 : counts.mid(at + 6, counts.indexOf('\n', at) - at - 6).trimmed().toLongLong();
    }

    // A WebP of the chunks.
    static QByteArray riff(const QByteArray &chunks)
    {
        QByteArray size(4, '\0');
        // The RIFF size counts "WEBP" and the chunks but not its own eight header bytes, so 30
        // bytes of chunks give a size of 34.
        qToLittleEndian<quint32>(quint32(4 + chunks.size()), size.data());
        return "RIFF" + size + "WEBP" + chunks;
    }

    // A WebP animation made by libwebp's encoder: each image at its point
    // on a transparent canvas of the size, lossy or lossless.
    static QByteArray encodedAnimation(const QSize &canvas, const QList<std::pair<QImage, QPoint>> &frames, bool lossless)
    {
        WebPAnimEncoderOptions options;
        WebPConfig config;
        // Failure gives an empty array, which becomes an empty file and a row that the test then
        // expects to be refused.
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
            return QByteArray();
        }
        config.lossless = lossless;
        // The deleter frees the encoder on every return, the early ones inside the loop included.
        const std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder *)> encoder(WebPAnimEncoderNew(canvas.width(), canvas.height(), &options),
                                                                                    WebPAnimEncoderDelete);
        // Each frame lasts 100 ms. The running total is the start time of the next frame and,
        // after the loop, the end time of the last one.
        int timestamp = 0;
        for (const auto &[image, at] : frames) {
            // Every frame reaches the encoder as a full canvas, transparent except where its image
            // is painted. How each frame is stored is left to the encoder.
            QImage shown(canvas, QImage::Format_ARGB32);
            shown.fill(Qt::transparent);
            QPainter(&shown).drawImage(at, image);
            WebPPicture picture;
            WebPPictureInit(&picture);
            // WebPPictureImportBGRA takes bytes in B, G, R, A order. Format_ARGB32 stores each
            // pixel as a 32-bit 0xAARRGGBB, which has that byte order on little-endian hosts.
            picture.use_argb = 1;
            picture.width = canvas.width();
            picture.height = canvas.height();
            const bool added =
                WebPPictureImportBGRA(&picture, shown.constBits(), shown.bytesPerLine()) && WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config);
            // The picture is freed before the possible early return, whether or not the frame was
            // added.
            WebPPictureFree(&picture);
            if (!added) {
                return QByteArray();
            }
            timestamp += 100;
        }
        WebPData data;
        WebPDataInit(&data);
        // A null picture at the final timestamp tells the encoder when the last frame ends, and it
        // must come before Assemble. The && skips assembling if that call fails.
        const bool made = WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) && WebPAnimEncoderAssemble(encoder.get(), &data);
        // The QByteArray constructor copies the bytes, so clearing the libwebp-owned data on the
        // next line leaves the result intact.
        const QByteArray bytes = made ? QByteArray(reinterpret_cast<const char *>(data.bytes), int(data.size)) : QByteArray();
        WebPDataClear(&data);
        return bytes;
    }

    // The still WebP with a colour profile, EXIF and XMP data, muxed by libwebp.
    static QByteArray withMetadata(const QByteArray &still)
    {
        const std::unique_ptr<WebPMux, void (*)(WebPMux *)> mux(WebPMuxNew(), WebPMuxDelete);
        const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
        // The length is given explicitly because the literal holds NUL bytes that would otherwise
        // end it early.
        const QByteArray exif("Exif\0\0II*\0\x08\0\0\0\0\0", 16);
        const QByteArray xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
        // A WebPData only points at the QByteArray's bytes. The final argument of 1 in the set
        // calls below asks the mux to keep its own copy.
        const auto data = [](const QByteArray &bytes) {
            return WebPData{reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
        };
        const WebPData image = data(still), icc = data(profile), exifData = data(exif), xmpData = data(xmp);
        WebPData out;
        WebPDataInit(&out);
        // The && chain stops at the first call that does not return WEBP_MUX_OK. "XMP " keeps its
        // trailing space because chunk tags are exactly four characters.
        const bool made = WebPMuxSetImage(mux.get(), &image, 1) == WEBP_MUX_OK && WebPMuxSetChunk(mux.get(), "ICCP", &icc, 1) == WEBP_MUX_OK &&
            WebPMuxSetChunk(mux.get(), "EXIF", &exifData, 1) == WEBP_MUX_OK && WebPMuxSetChunk(mux.get(), "XMP ", &xmpData, 1) == WEBP_MUX_OK &&
            WebPMuxAssemble(mux.get(), &out) == WEBP_MUX_OK;
        const QByteArray bytes = made ? QByteArray(reinterpret_cast<const char *>(out.bytes), int(out.size)) : QByteArray();
        WebPDataClear(&out);
        return bytes;
    }

    // The path is returned so that a call can be passed straight into a check or a row.
    static QString write(const QString &name, const QByteArray &content)
    {
        const QString file = QDir::homePath() + QStringLiteral("/local/") + name;
        PexoTest::writeFile(file, content);
        return file;
    }

    // An icon whose one entry says 16 x 16 and holds a picture of 8000 x 8000.
    static QByteArray lyingIcon()
    {
        // The 8000 x 8000 PNG is written to disk and then read back as bytes. If either step
        // fails, inner is empty and the icon holds no picture.
        const QString png = QDir::homePath() + QStringLiteral("/large.png");
        const QByteArray inner = PexoTest::writeHugePng(png, QSize(8000, 8000)) ? LocalFile::read(png, LocalFile::Kind::Image).value_or("") : "";
        // Six header bytes (reserved, type 1, one entry) are followed by a 16-byte directory
        // entry, then the PNG.
        QByteArray icon = QByteArray("\0\0\1\0\1\0", 6) + QByteArray(16, '\0') + inner;
        // The entry's width and height bytes both say 16, which is far from the PNG's real size.
        icon[6] = icon[7] = 16;
        qToLittleEndian<quint16>(1, icon.data() + 10);
        qToLittleEndian<quint16>(32, icon.data() + 12);
        // The entry's data length is the PNG's size. Its offset, 22, is the 6 header bytes plus
        // the 16 entry bytes, where the PNG begins.
        qToLittleEndian<quint32>(quint32(inner.size()), icon.data() + 14);
        qToLittleEndian<quint32>(22, icon.data() + 18);
        return icon;
    }

private Q_SLOTS:
    // The fixtures are a plain file, a link to it, a fifo, a file one byte over the Settings
    // limit, and a link to nothing.
    void localFileTakesOnlyRegularFilesWithinTheLimit()
    {
        using LocalFile::Kind;
        const QString dir = QDir::homePath() + QStringLiteral("/local");
        const QString plain = write(QStringLiteral("plain"), "abc");
        const QString link = dir + QStringLiteral("/link");
        QVERIFY(QFile::link(plain, link));
        const QString fifo = dir + QStringLiteral("/fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString big = dir + QStringLiteral("/big");
        QFile bigFile(big);
        // QFile::resize makes the file the given length without writing its bytes one by one.
        QVERIFY(bigFile.open(QIODevice::WriteOnly) && bigFile.resize(LocalFile::sizeLimit(Kind::Settings) + 1));
        bigFile.close();
        const QString dangling = dir + QStringLiteral("/dangling");
        QVERIFY(QFile::link(dir + QStringLiteral("/none"), dangling));

        // A regular file and a link to it pass each of the three entry points alike.
        for (const QString &usable : {plain, link}) {
            QVERIFY(LocalFile::isUsable(usable, Kind::Settings));
            QCOMPARE(LocalFile::read(usable, Kind::Settings).value_or("-"), QByteArray("abc"));
            const std::unique_ptr<QFile> file = LocalFile::open(usable, Kind::Settings);
            QVERIFY(file && file->readAll() == "abc");
        }
        // A file of /proc that says 0 bytes but holds gigabytes is refused.
        const QString pagemap = QStringLiteral("/proc/self/pagemap");
        // A null QString stands for an empty path. /dev/zero is a device that never ends, and dir
        // is a directory.
        for (const QString &refused : {fifo, QStringLiteral("/dev/zero"), dir, big, dangling, QString(), pagemap}) {
            QVERIFY2(!LocalFile::isUsable(refused, Kind::Settings), qPrintable(refused));
            QVERIFY(!LocalFile::read(refused, Kind::Settings));
            QVERIFY(!LocalFile::open(refused, Kind::Settings));
        }
        // The limit depends on the Kind: the same file that is over the Settings limit is usable
        // as an Image.
        QVERIFY(LocalFile::isUsable(big, Kind::Image));
        const QString empty = write(QStringLiteral("empty"), QByteArray());
        // An empty file gives an empty array rather than no value, so empty content is distinct
        // from refusal.
        QVERIFY(LocalFile::isUsable(empty, Kind::Settings) && LocalFile::read(empty, Kind::Settings) == QByteArray());
        // exists takes any kind of file, the fifo included, but follows links, so the dangling
        // link does not exist.
        QVERIFY(LocalFile::exists(fifo) && !LocalFile::exists(dangling));
        QCOMPARE(LocalFile::canonicalPath(link), QFileInfo(plain).canonicalFilePath());
        QVERIFY(LocalFile::canonicalPath(dangling).isEmpty());
        // One look at the status: only what may be handed on unopened looks usable.
        const QString loop = dir + QStringLiteral("/loop");
        // A link to itself cannot be resolved. The map expects it under Other, not Missing.
        QVERIFY(QFile::link(loop, loop));
        // status expects the empty file under Other even though read accepts it. Only plain and
        // link are expected to look usable.
        const QMap<LocalFile::Status, QStringList> seen{
            {LocalFile::Status::LooksUsable, {plain, link}},
            {LocalFile::Status::Missing, {dangling, QString()}},
            {LocalFile::Status::Directory, {dir}},
            {LocalFile::Status::Other, {fifo, QStringLiteral("/dev/zero"), big, pagemap, empty, loop}},
        };
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            for (const QString &path : it.value()) {
                // The message names the path whose status differed.
                QVERIFY2(LocalFile::status(path, Kind::Settings) == it.key(), qPrintable(path));
            }
        }
        // A file of /proc says 0 bytes yet has more; it is read to its end,
        // but no further than the limit.
        QVERIFY(!LocalFile::read(QStringLiteral("/proc/self/status"), Kind::Settings).value_or(QByteArray()).isEmpty());
        QProcess waiting;
        // The shell's "read line" waits on stdin, which keeps the process alive while its cmdline
        // is read. "sh" fills $0, so the twelve 100000-byte arguments make the cmdline about 1.2
        // MB, though /proc reports it as 0 bytes.
        QStringList arguments{QStringLiteral("-c"), QStringLiteral("read line"), QStringLiteral("sh")};
        for (int i = 0; i < 12; ++i) {
            arguments.append(QString(100000, QLatin1Char('x')));
        }
        waiting.start(QStringLiteral("sh"), arguments);
        QVERIFY(waiting.waitForStarted(PexoTest::patienceMs));
        const QString commandLine = QStringLiteral("/proc/%1/cmdline").arg(waiting.processId());
        QVERIFY(!LocalFile::read(commandLine, Kind::Settings));
        // As an Image the same cmdline is read past the Settings limit, which shows reading goes
        // beyond the reported size.
        QVERIFY(LocalFile::read(commandLine, Kind::Image).value_or(QByteArray()).size() > LocalFile::sizeLimit(Kind::Settings));
        // Closing stdin ends the read, so the shell exits and waitForFinished returns.
        waiting.closeWriteChannel();
        QVERIFY(waiting.waitForFinished(PexoTest::patienceMs));

        // An open that waits, here for another holder's lease to end, is not made.
        QFile leased(write(QStringLiteral("leased"), "abc"));
        // A write lease needs a descriptor open for writing, hence the write-only append open of
        // the file.
        QVERIFY(leased.open(QIODevice::WriteOnly | QIODevice::Append));
        // A lease break is signalled to the holder with SIGIO, which would end the process by
        // default. It is ignored until the lease is dropped.
        const auto breakSignal = ::signal(SIGIO, SIG_IGN);
        QCOMPARE(::fcntl(leased.handle(), F_SETLEASE, F_WRLCK), 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!LocalFile::read(leased.fileName(), Kind::Settings) && !LocalFile::open(leased.fileName(), Kind::Settings));
        // The opener must be turned away at once rather than block until the lease ends. The limit
        // of half the patience gives a slow machine room to pass.
        QVERIFY(timer.elapsed() < PexoTest::patienceMs / 2);
        ::fcntl(leased.handle(), F_SETLEASE, F_UNLCK);
        ::signal(SIGIO, breakSignal);
    }

    void imagesAreDecodedWithinBounds()
    {
        // Larger than the whole-image limit: only a format that decodes scaled is read.
        QImage big(6000, 6000, QImage::Format_Grayscale8);
        big.fill(200);
        const QString jpeg = QDir::homePath() + QStringLiteral("/big.jpg");
        const QString png = QDir::homePath() + QStringLiteral("/big.png");
        QVERIFY(big.save(jpeg) && big.save(png));
        // The pixels are released so the decodes below are not measured against them.
        big = QImage();
        QVERIFY(qint64(6000) * 6000 > LocalImage::maxPixels);

        // The size comes from the header without decoding the image.
        QCOMPARE(LocalImage::size(png), QSize(6000, 6000));
        // The square image fits the 300 x 200 bound as 200 x 200, and JPEG's scaled decode keeps
        // it within the limit.
        QCOMPARE(LocalImage::read(jpeg, QSize(300, 200)).size(), QSize(200, 200));
        // PNG cannot be decoded scaled, and decoding it whole would pass maxPixels, so it is
        // refused. An unbounded read of the JPEG on the next line is refused for the same reason.
        QVERIFY(LocalImage::read(png, QSize(300, 200)).isNull());
        QVERIFY(LocalImage::read(jpeg).isNull());
        // A part at the image's own scale: the same formats decode it alone.
        QCOMPARE(LocalImage::readPart(jpeg, QRect(5900, 100, 300, 40)).size(), QSize(100, 40));
        QVERIFY(LocalImage::readPart(png, QRect(0, 0, 10, 10)).isNull());
        // A lossless WebP of one colour, 16383 x 16383 in 32 bytes: taken
        // without decoding its gigabyte.
        const QString webp = QDir::homePath() + QStringLiteral("/big.webp");
        QVERIFY(PexoTest::writeFile(webp,
                                    QByteArray::fromHex("524946461800000057454250565038"
                                                        "4c0c0000002ffebfff0f285eb58adcff00")));
        // resetPeak restarts the high-water mark so the difference reflects only the size call.
        QVERIFY(PexoTest::resetPeak());
        const qint64 memory = PexoTest::peakMiB();
        QCOMPARE(LocalImage::size(webp), QSize(16383, 16383));
        QVERIFY2(PexoTest::peakMiB() - memory < 64, qPrintable(QString::number(PexoTest::peakMiB() - memory)));

        // Within the limit, a format that cannot scale is decoded whole, then scaled.
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        const QString small = QDir::homePath() + QStringLiteral("/wide.png");
        QVERIFY(wide.save(small));
        // The 400 x 100 image fits a 100 x 100 bound as 100 x 25, keeping its 4:1 ratio.
        QCOMPARE(LocalImage::read(small, QSize(100, 100)).size(), QSize(100, 25));
        QCOMPARE(LocalImage::read(small).size(), QSize(400, 100));
        // (350, -5, 100, 10) meets the image in x 350..400 and y 0..5, so 50 x 5 pixels are
        // returned and must equal the copy exactly.
        QCOMPARE(LocalImage::readPart(small, QRect(350, -5, 100, 10)), wide.copy(350, 0, 50, 5));
        // Each format decoded here is told by its content, whatever the name.
        const QString misnamed = QDir::homePath() + QStringLiteral("/wide.ico");
        for (const char *format : {"BMP", "PBM", "PGM", "PPM", "XPM", "JPEG", "WEBP"}) {
            // The explicit format overrides the .ico suffix, so the name and the bytes disagree
            // for each format in the list.
            QVERIFY(wide.save(misnamed, format));
            QVERIFY2(LocalImage::read(misnamed, QSize(100, 100)).size() == QSize(100, 25), format);
        }

        // A compressed drawing counts at its inflated size.
        const QByteArray drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'><!--" + QByteArray(200, ' ') + "--></svg>";
        QCOMPARE(LocalImage::size(write(QStringLiteral("small.svgz"), PexoTest::gzipped(drawing))), QSize(30, 20));
        // Each of the 200 spaces becomes sizeLimit(Svg)/200 spaces. The inflated text then reaches
        // about the Svg limit while the gzip stays small, and it is expected to be refused.
        const QByteArray padded = QByteArray(drawing).replace(' ', QByteArray(LocalFile::sizeLimit(LocalFile::Kind::Svg) / 200, ' '));
        QVERIFY(!LocalImage::size(write(QStringLiteral("padded.svgz"), PexoTest::gzipped(padded))).isValid());
        // drawingText inflates gzipped bytes. For the padded drawing it must give no text, judged
        // on the inflated size.
        QVERIFY(LocalImage::drawingText(PexoTest::gzipped(drawing)) == drawing && !LocalImage::drawingText(PexoTest::gzipped(padded)));

        // A drawing is painted scaled or in part, as its reader would; one too
        // slow to paint is given up.
        const QString halves = write(QStringLiteral("halves.svg"),
                                     "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><rect width='100' height='100' fill='#f00'/>"
                                     "<rect x='100' width='100' height='100' fill='#00f'/></svg>");
        // The 200 x 100 drawing fits 20 x 20 as 20 x 10. Pixel x 4 falls in the red left half and
        // x 15 in the blue right half.
        const QImage scaled = LocalImage::read(halves, QSize(20, 20));
        QVERIFY(scaled.size() == QSize(20, 10) && scaled.pixelColor(4, 5) == Qt::red && scaled.pixelColor(15, 5) == Qt::blue);
        // The rect is clipped at the drawing's 200-pixel width to 110 x 10. Its x 5 and x 15 are
        // drawing x 95 (red) and x 105 (blue).
        const QImage right = LocalImage::readPart(halves, QRect(90, 50, 200, 10));
        QVERIFY(right.size() == QSize(110, 10) && right.pixelColor(5, 5) == Qt::red && right.pixelColor(15, 5) == Qt::blue);
        const QString slow = write(QStringLiteral("slow.svgz"), PexoTest::gzipped(PexoTest::slowDrawing()));
        // The size is read without painting, so even the slow drawing answers it.
        QCOMPARE(LocalImage::size(slow), QSize(1920, 1080));
        QElapsedTimer timer;
        timer.start();
        // restart returns the time spent so far and starts the timer again, so the two decodes are
        // timed separately.
        QVERIFY(LocalImage::read(slow, QSize(1920, 1080)).isNull());
        QVERIFY(timer.restart() < 2 * LocalImage::drawingTimeoutMs);
        QVERIFY(LocalImage::readPart(slow, QRect(0, 0, 1920, 1080)).isNull());
        QVERIFY(timer.elapsed() < 2 * LocalImage::drawingTimeoutMs);

        // Nested uses multiply what the renderer walks, even past the deadline:
        // such a drawing is refused, one of the same size whose uses all name
        // one element is not. Uses may come before what they name.
        const auto uses = [](const QByteArray &outer, const QByteArray &middle, const QByteArray &inner) -> QByteArray {
            // The drawing has 300 uses at the top naming outer, 300 in group c naming middle, and
            // 300 in group b naming inner. Every id is one character, so flat and nested are the
            // same length. The third level uses plain href, the others xlink:href.
            QByteArray drawing = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='30'>";
            const QByteArray level[3] = {"<use xlink:href='#" + outer + "'/>", "<use xlink:href='#" + middle + "'/>", "<use href='#" + inner + "'/>"};
            drawing += level[0].repeated(300) + "<defs><g id='c'>" + level[1].repeated(300) + "</g><g id='b'>" + level[2].repeated(300) + "</g>";
            return drawing + "<rect id='a' width='40' height='30'/></defs></svg>";
        };
        const QByteArray flat = uses("a", "a", "a");
        // Top uses name c, each c holds 300 uses of b, and each b holds 300 uses of a, so 300 ×
        // 300 × 300 = 27,000,000 rects are reached. Flat reaches a only 900 times.
        const QByteArray nested = uses("c", "b", "a");
        QCOMPARE(LocalImage::size(write(QStringLiteral("flat.svg"), flat)), QSize(40, 30));
        QVERIFY(!LocalImage::fromData(flat).isNull() && !SvgDrawing::render(flat, QSize(40, 30), LocalImage::drawingTimeoutMs).isNull());
        timer.restart();
        QVERIFY(!LocalImage::size(write(QStringLiteral("nested.svg"), nested)).isValid());
        QVERIFY(LocalImage::fromData(nested).isNull() && SvgDrawing::render(nested, QSize(40, 30), LocalImage::drawingTimeoutMs).isNull());
        // The nested drawing must be refused sooner than the drawing timeout, not by running into
        // it.
        QVERIFY(timer.elapsed() < LocalImage::drawingTimeoutMs);

        // Dropped data is told by its bytes too; an icon's header does not
        // give the size its reader decodes.
        QVERIFY(LocalImage::fromData(lyingIcon()).isNull());

        // The .png name does not make the text a picture.
        const QString text = write(QStringLiteral("text.png"), "no image");
        QVERIFY(!LocalImage::size(text).isValid() && LocalImage::read(text).isNull());
        // /dev/zero never ends, and the test expects it refused rather than read.
        QVERIFY(LocalImage::read(QStringLiteral("/dev/zero")).isNull());
    }

    // A 1 x 1 BMP whose first bytes also make the header of an 8192 x 4096 TGA.
    static QByteArray bmpAlsoTga()
    {
        // The 26 bytes are a 14-byte BMP file header followed by a 12-byte old-style BMP header.
        // Unset bytes stay zero.
        char bytes[26] = {};
        bytes[0] = 'B';
        bytes[1] = 'M';
        // The BMP's size, the TGA's type: true colour.
        bytes[2] = 2;
        // The BMP's pixel offset and header size, the TGA's width, height and depth.
        qToLittleEndian<quint32>(quint32(8192) << 16 | 26, bytes + 10);
        qToLittleEndian<quint32>(quint32(24) << 16 | 4096, bytes + 14);
        // An old BMP header: width, height, planes and depth.
        qToLittleEndian<quint16>(1, bytes + 18);
        qToLittleEndian<quint16>(1, bytes + 20);
        qToLittleEndian<quint16>(1, bytes + 22);
        qToLittleEndian<quint16>(24, bytes + 24);
        // One BGR pixel, red, is padded to the four-byte row, and then comes the TGA 2.0 footer:
        // two zero offsets and the "TRUEVISION-XFILE." signature with its NUL.
        return QByteArray(bytes, sizeof(bytes)) + QByteArray("\0\0\xff\0", 4) + QByteArray(8, '\0') + "TRUEVISION-XFILE." + QByteArray(1, '\0');
    }

    // Pictures that name other files or take more memory than they show.
    void picturesAreDecodedAtOnceInBoundedMemory_data()
    {
        QTest::addColumn<QString>("path");
        // decodes says whether both a bounded read and a part read should give a picture.
        QTest::addColumn<bool>("decodes");

        const QString fifo = QDir::homePath() + QStringLiteral("/pictures.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString hugePng = QDir::homePath() + QStringLiteral("/huge.png");
        // A PNG of 400,000,000 pixels, which is expected to be refused wherever it is named or
        // embedded.
        QVERIFY(PexoTest::writeHugePng(hugePng, QSize(20000, 20000)));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer redPng;
        QVERIFY(redPng.open(QIODevice::WriteOnly) && red.save(&redPng, "PNG"));
        const auto drawing = [](const QByteArray &content) -> QByteArray {
            return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='30'>" + content + "</svg>";
        };
        // The element names its source through xlink:href, so what it points at is up to the row.
        const auto image = [](const QByteArray &reference) -> QByteArray {
            return "<image width='40' height='30' xlink:href='" + reference + "'/>";
        };
        const auto embedded = [&](const QByteArray &type, const QByteArray &bytes) -> QByteArray {
            return drawing(image("data:" + type + ";base64," + bytes.toBase64()));
        };
        const auto jpeg = [](const QString &name, const QSize &size, PexoTest::JpegScans scans) {
            const QString path = QDir::homePath() + QLatin1Char('/') + name;
            // A failed write gives an empty path, which reads as refused.
            return PexoTest::writeHugeJpeg(path, size, scans) ? path : QString();
        };
        using Scans = PexoTest::JpegScans;
        const QByteArray icon = lyingIcon();
        const auto saved = [](const QString &name, const QImage &image, const char *format, int quality) {
            const QString path = QDir::homePath() + QLatin1Char('/') + name;
            return image.save(path, format, quality) ? path : QString();
        };
        QImage translucent(400, 300, QImage::Format_ARGB32);
        translucent.fill(QColor(0, 0, 255, 128));
        QBuffer redWebp;
        QVERIFY(redWebp.open(QIODevice::WriteOnly) && red.save(&redWebp, "WEBP"));
        // A 1 x 1 XPM whose lines also make the header of a 30000 x 30000 XBM.
        const QByteArray xpmAlsoXbm =
            "/* XPM */\n#define a_width 30000\n#define a_height 30000\nstatic char *a[] = {\n\"1 1 1 1\",\n\"a c #ff0000\",\n\"a\"\n};\n/* 0x00 */\n";
        // A progressive JPEG of its first scan over and over.
        QByteArray repeated = LocalFile::read(jpeg(QStringLiteral("scan.jpg"), QSize(512, 512), Scans::Progressive), LocalFile::Kind::Image).value();
        const int scanStart = repeated.lastIndexOf("\xff\xda");
        // Everything before the last scan header is kept. The last scan, without the final
        // two-byte end marker, is repeated 1000 times, then one end marker closes the file.
        repeated = repeated.left(scanStart) + repeated.mid(scanStart, repeated.size() - 2 - scanStart).repeated(1000) + "\xff\xd9";

        QTest::newRow("drawing naming a fifo") << write(QStringLiteral("fifo.svg"), drawing(image(QFile::encodeName(fifo)))) << false;
        QTest::newRow("drawing naming a huge picture") << write(QStringLiteral("named.svg"), drawing(image(QFile::encodeName(hugePng)))) << false;
        QTest::newRow("prefixed element naming a file")
            << write(QStringLiteral("relative.svg"), drawing("<s:image xmlns:s='urn:s' xlink:href='red.png'/>")) << false;
        // The stylesheet processing instruction sits before the svg root and names the fifo.
        QTest::newRow("style sheet naming a fifo") << write(QStringLiteral("styled.svg"),
                                                            "<?xml-stylesheet type=\"text/css\" href=\"" + QFile::encodeName(fifo) + "\"?>" + drawing(""))
                                                   << false;
        QTest::newRow("embedded huge picture") << write(QStringLiteral("huge.svg"),
                                                        embedded("image/png", LocalFile::read(hugePng, LocalFile::Kind::Image).value()))
                                               << false;
        QTest::newRow("embedded drawing") << write(QStringLiteral("nested.svg"), embedded("image/svg+xml", drawing(""))) << false;
        QTest::newRow("embedded picture") << write(QStringLiteral("embedded.svg"), embedded("image/png", redPng.data())) << true;
        QTest::newRow("huge progressive jpeg") << jpeg(QStringLiteral("progressive.jpg"), QSize(20000, 20000), Scans::Progressive) << false;
        QTest::newRow("huge jpeg of a scan per component") << jpeg(QStringLiteral("scans.jpg"), QSize(20000, 20000), Scans::PerComponent) << false;
        QTest::newRow("huge jpeg of one scan") << jpeg(QStringLiteral("baseline.jpg"), QSize(20000, 20000), Scans::Baseline) << true;
        QTest::newRow("progressive jpeg") << jpeg(QStringLiteral("small.jpg"), QSize(2000, 1500), Scans::Progressive) << true;
        QTest::newRow("huge jpeg of one scan, over the limit at an eighth")
            << jpeg(QStringLiteral("eighth.jpg"), QSize(50000, 50000), Scans::Baseline) << false;
        // The repeated-scan JPEG built above.
        QTest::newRow("jpeg of many scans") << write(QStringLiteral("repeated.jpg"), repeated) << false;
        QTest::newRow("icon holding a larger picture") << write(QStringLiteral("lying.ico"), icon) << false;
        QTest::newRow("drawing embedding such an icon") << write(QStringLiteral("icon.svg"), embedded("image/x-icon", icon)) << false;
        QTest::newRow("bitmap of text") << write(QStringLiteral("huge.xbm"),
                                                 "#define b_width 30000\n#define b_height 30000\nstatic char b_bits[] = {\n0x00};\n")
                                        << false;
        // Qt's reader of the format told from the bytes decodes these; a
        // drawing's renderer decodes with the first reader that takes them.
        QTest::newRow("drawing embedding a pixmap that is also a bitmap of text")
            << write(QStringLiteral("xbm.svg"), embedded("image/x-xpixmap", xpmAlsoXbm)) << false;
        QTest::newRow("drawing embedding a bmp that is also a tga") << write(QStringLiteral("tga.svg"), embedded("image/bmp", bmpAlsoTga())) << false;
        // Of these, TIFF is expected refused while both WebP encodings are expected to decode.
        QTest::newRow("tiff") << saved(QStringLiteral("picture.tiff"), translucent, "TIFF", -1) << false;
        QTest::newRow("lossless webp") << saved(QStringLiteral("lossless.webp"), translucent, "WEBP", 100) << true;
        QTest::newRow("extended webp") << saved(QStringLiteral("extended.webp"), translucent, "WEBP", 80) << true;
        QTest::newRow("drawing embedding a webp") << write(QStringLiteral("webp.svg"), embedded("image/webp", redWebp.data())) << true;
        const QByteArray still = redWebp.data();
        const QByteArray damaged =
            riff(PexoTest::Webp::chunk(still.mid(12, 4).constData(), still.mid(20, qFromLittleEndian<quint32>(still.constData() + 16) / 4 * 2)));
        QTest::newRow("drawing embedding a damaged webp") << write(QStringLiteral("damaged.svg"), embedded("image/webp", damaged)) << false;
        // Its renderer gives the bytes to the reader as they are.
        QTest::newRow("drawing embedding a webp animation")
            << write(QStringLiteral("animated.svg"), embedded("image/webp", PexoTest::webpAnimation(QSize(40, 30)))) << false;
        QTest::newRow("webp animation over the limit") << write(QStringLiteral("huge-animation.webp"), PexoTest::webpAnimation(QSize(8000, 6000))) << false;
    }

    void picturesAreDecodedAtOnceInBoundedMemory()
    {
        QFETCH(QString, path);
        QFETCH(bool, decodes);
        // The watchdog bounds the row's run time by the patience.
        const PexoTest::Watchdog watchdog(PexoTest::patienceMs / 1000);
        QVERIFY(PexoTest::resetPeak());
        const qint64 before = PexoTest::peakMiB();
        const bool read = !LocalImage::read(path, QSize(300, 200)).isNull();
        // The part read is a separate decode from the bounded read, and both fall within the peak
        // measured here.
        const bool readPart = !LocalImage::readPart(path, QRect(0, 0, 40, 30)).isNull();
        const qint64 grown = PexoTest::peakMiB() - before;
        qInfo() << "peak memory grew by" << grown << "MiB";
        QCOMPARE(read, decodes);
        QCOMPARE(readPart, decodes);
        // Both reads must agree with decodes, and the peak must grow less than 100 MiB whatever
        // the file claims.
        QVERIFY2(grown < 100, qPrintable(QString::number(grown)));
    }

    // A WebP is taken as libwebp takes it. Of one taken only the first frame
    // is decoded, drawn at its place on a canvas no larger than shown,
    // however large the canvas; the file is mapped, not read, and the
    // demuxer indexes no more chunks than real pictures hold.
    void webpIsTakenAsLibwebpTakesIt_data()
    {
        // canvas is the expected size and frame is where red should appear. An invalid canvas
        // marks a row that must be refused.
        QTest::addColumn<QByteArray>("webp");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("frame");
        using PexoTest::Webp::chunk;
        QImage translucent(40, 20, QImage::Format_ARGB32);
        translucent.fill(QColor(255, 0, 0, 200));
        QImage blue(400, 300, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QImage square(8, 8, QImage::Format_RGB32);
        square.fill(Qt::red);
        QList<std::pair<QImage, QPoint>> moving;
        // Frame i is at x 8 + 2·(i % 20), y 8 + 2·(i / 20 % 20). Frame 0 is at (8, 8), and frame
        // 21 at (10, 10). Only the first counts, which is why that row expects (8, 8, 8, 8).
        for (int i = 0; i < 2000; ++i) {
            moving.append({square, QPoint(8 + 2 * (i % 20), 8 + 2 * (i / 20 % 20))});
        }
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer still;
        QVERIFY(still.open(QIODevice::WriteOnly) && red.save(&still, "WEBP", 100));
        // Dropping the 12 bytes of "RIFF", size and "WEBP" leaves only the picture's chunks, ready
        // to be rewrapped by riff().
        const QByteArray image = still.data().mid(12);
        const auto extended = [](int flags) {
            QByteArray header(10, '\0');
            header[0] = char(flags);
            // The canvas width and height are stored minus one, so 63 gives 64, matching the 64 x
            // 64 picture.
            PexoTest::Webp::put24(header, 4, 63);
            PexoTest::Webp::put24(header, 7, 63);
            return chunk("VP8X", header);
        };
        // A chunk with an empty payload, 8 bytes in all.
        const QByteArray junk("JUNK\0\0\0\0", 8);
        // An animation's chunks: its header, its parameters and two for each frame.
        const int frames = (WebpImage::maxChunks - 2) / 2;
        const QByteArray animation = PexoTest::webpAnimation(QSize(64, 64));
        const int first = animation.indexOf("ANMF");

        QTest::newRow("frames up to the bound") << PexoTest::webpAnimation(QSize(64, 64), {}, 100, frames) << QSize(64, 64) << QRect(0, 0, 1, 1);
        QTest::newRow("a canvas of many pixels") << PexoTest::webpAnimation(QSize(4096, 4096)) << QSize(4096, 4096) << QRect(0, 0, 1, 1);
        QTest::newRow("lossy, with alpha, at a place")
            << encodedAnimation(QSize(400, 300), {{translucent, QPoint(200, 100)}, {blue, QPoint(0, 0)}}, false) << QSize(400, 300) << QRect(200, 100, 40, 20);
        QTest::newRow("lossless, at a place") << encodedAnimation(QSize(400, 300), {{translucent, QPoint(200, 100)}, {blue, QPoint(0, 0)}}, true)
                                              << QSize(400, 300) << QRect(200, 100, 40, 20);
        QTest::newRow("thousands of frames") << encodedAnimation(QSize(64, 64), moving, false) << QSize(64, 64) << QRect(8, 8, 8, 8);
        // The demuxer stops at a simple file's picture.
        QTest::newRow("a still picture, many chunks after it") << riff(image + junk.repeated(2 << 20)) << QSize(64, 64) << QRect(0, 0, 64, 64);
        QTest::newRow("a still picture, a large colour profile before it")
            << riff(extended(0x20) + chunk("ICCP", QByteArray(4 << 20, '\0')) + image) << QSize(64, 64) << QRect(0, 0, 64, 64);
        QTest::newRow("a still picture with a colour profile and metadata") << withMetadata(still.data()) << QSize(64, 64) << QRect(0, 0, 64, 64);
        // libwebp places a frame by its picture's size.
        QByteArray lies = animation;
        // Past the ANMF chunk's 8-byte header, bytes 6..8 hold the frame width minus one. Writing
        // 1 makes the header claim a frame 2 pixels wide.
        PexoTest::Webp::put24(lies, first + 8 + 6, 1);
        QTest::newRow("a frame whose header gives another size") << lies << QSize(64, 64) << QRect(0, 0, 1, 1);

        // Refused: more than real files hold, read no further.
        QTest::newRow("more frames than the bound") << PexoTest::webpAnimation(QSize(64, 64), {}, 100, frames + 1) << QSize() << QRect();
        QTest::newRow("an extended still picture, many chunks after it")
            << riff(extended(0x00) + image + junk.repeated(WebpImage::maxChunks)) << QSize() << QRect();
        QTest::newRow("many chunks before the first frame")
            << riff(animation.mid(12, first - 12) + junk.repeated(2 << 20) + animation.mid(first)) << QSize() << QRect();
        // Refused by libwebp.
        QByteArray claims = animation;
        // The RIFF size at byte 4 is set to its maximum, far beyond the file.
        qToLittleEndian<quint32>(0xffffffff, claims.data() + 4);
        QTest::newRow("a container claiming more than the file holds") << claims << QSize() << QRect();
        QTest::newRow("a chunk before a simple file's picture") << riff(junk + image) << QSize() << QRect();
        QTest::newRow("a colour profile first") << riff(chunk("ICCP", QByteArray(16, '\0')) + image) << QSize() << QRect();
        QTest::newRow("a reserved flag of a still picture") << riff(extended(0x01) + image) << QSize() << QRect();
        QByteArray reserved = animation;
        // Byte 20 is the first payload byte of the animation's VP8X chunk, after the 12-byte RIFF
        // header and the 8-byte chunk header, and the top bit is set there.
        reserved[20] = char(reserved[20] | 0x80);
        QTest::newRow("a reserved flag of an animation") << reserved << QSize() << QRect();
        // Its header whole, its data not all there.
        QImage noise(64, 64, QImage::Format_RGB32);
        // Fixed seed 7, so the noise and the rows built from it are the same on every run.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                noise.setPixel(x, y, random.generate());
            }
        }
        for (const int quality : {90, 100}) {
            QBuffer encoded;
            QVERIFY(encoded.open(QIODevice::WriteOnly) && noise.save(&encoded, "WEBP", quality));
            // Its data cut to half, its sizes saying so.
            const QByteArray whole = encoded.data();
            // As with the damaged WebP above: same tag, half the payload, and a size that agrees
            // with the cut data.
            const QByteArray broken = riff(chunk(whole.mid(12, 4).constData(), whole.mid(20, qFromLittleEndian<quint32>(whole.constData() + 16) / 4 * 2)));
            int width = 0;
            int height = 0;
            uint8_t *drawn = WebPDecodeBGRA(reinterpret_cast<const uint8_t *>(broken.constData()), size_t(broken.size()), &width, &height);
            // The row is added only after confirming that libwebp itself cannot decode it.
            QVERIFY2(!drawn, "libwebp draws it");
            QTest::addRow("a frame the decoder cannot draw, quality %d", quality) << broken << QSize() << QRect();
        }
    }

    void webpIsTakenAsLibwebpTakesIt()
    {
        QFETCH(QByteArray, webp);
        QFETCH(QSize, canvas);
        QFETCH(QRect, frame);
        // Every row writes to the same file name, so each overwrites the last.
        const QString path = write(QStringLiteral("picture.webp"), webp);
        QVERIFY(PexoTest::resetPeak());
        const qint64 memory = PexoTest::peakMiB();
        const qint64 bytes = bytesRead();
        QCOMPARE(LocalImage::size(path), canvas);
        const QImage shown = LocalImage::read(path, QSize(200, 200));
        // The frame is grown by 2 pixels on each side and clipped to the canvas. (200, 100, 40,
        // 20) becomes (198, 98, 44, 24), and (0, 0, 1, 1) becomes (0, 0, 3, 3).
        const QRect around = frame.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), canvas);
        // Refused rows have no canvas to clip to, so no part is read for them.
        const QImage part = canvas.isValid() ? LocalImage::readPart(path, around) : QImage();
        const qint64 grown = PexoTest::peakMiB() - memory;
        const qint64 read = bytesRead() - bytes;
        QVERIFY2(grown < 16, qPrintable(QString::number(grown)));
        // Under 1 MiB read for rows holding 4 or 16 MiB of chunks shows the file was mapped rather
        // than read.
        QVERIFY2(read < (1 << 20), qPrintable(QString::number(read)));
        qInfo() << "peak memory grew by" << grown << "MiB";
        // Wherever a picture is taken: of bytes, and of a device that is
        // neither, copied to a file that leaves nothing behind.
        QBuffer buffer(&webp);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(LocalImage::size(&buffer), canvas);
        // Also where no temporary file can be made: the bytes are held.
        const QString temporary = QDir::homePath() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // A temporary folder under home, then one that does not exist. The cat output is a device
        // that is neither a file nor bytes, so it goes through a temporary file when one can be
        // made.
        for (const QString &folder : {temporary, QStringLiteral("/nonexistent")}) {
            qputenv("TMPDIR", QFile::encodeName(folder));
            QProcess stream;
            stream.start(QStringLiteral("cat"), {path});
            QVERIFY(stream.waitForFinished(PexoTest::patienceMs));
            QCOMPARE(LocalImage::size(&stream), canvas);
        }
        // TMPDIR is restored before the emptiness check, so later tests see the original value.
        qputenv("TMPDIR", tmpdir);
        // No temporary file may be left in the folder.
        QCOMPARE(QDir(temporary).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (!canvas.isValid()) {
            QVERIFY(shown.isNull() && LocalImage::fromData(webp).isNull());
            return;
        }

        // 400 x 300 fits 200 x 200 as 200 x 150, and 4096 x 4096 as 200 x 200. A 64 x 64 canvas is
        // kept as it is.
        QCOMPARE(shown.size(), canvas.width() <= 200 && canvas.height() <= 200 ? canvas : canvas.scaled(QSize(200, 200), Qt::KeepAspectRatio));
        QCOMPARE(part.size(), around.size());
        const QColor inside = part.pixelColor(frame.center() - around.topLeft());
        // The translucent red has alpha 200, so anything over 150 counts as its colour.
        QVERIFY2(inside.red() > 200 && inside.green() < 30 && inside.blue() < 30 && inside.alpha() > 150, qPrintable(inside.name(QColor::HexArgb)));
        const bool covered = frame == QRect(QPoint(0, 0), canvas);
        // Unless the frame fills the canvas, the part's bottom-right corner, outside the frame,
        // must be transparent. For (198, 98, 44, 24) that corner is at (241, 121).
        QVERIFY(covered || part.pixelColor(around.width() - 1, around.height() - 1).alpha() == 0);
        const qreal scale = qreal(shown.width()) / canvas.width();
        // At 400 → 200 the scale is 0.5, so a 40-wide frame spans 20 pixels and is checked. A
        // 1-wide frame on 4096 spans under 4 and is skipped.
        if (frame.width() * scale >= 4) {
            QVERIFY(shown.pixelColor((QPointF(frame.center()) * scale).toPoint()).red() > 200);
            QVERIFY(covered || shown.pixelColor(0, 0).alpha() == 0);
        }
        // A still picture is what Qt's reader reads; an animation's first
        // frame, at its own scale, what libwebp's animation decoder draws.
        if (covered) {
            QCOMPARE(shown, QImage(path));
        } else if (canvas.width() * canvas.height() <= 1024 * 1024) {
            const WebPData data{reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size())};
            WebPAnimDecoderOptions options;
            QVERIFY(WebPAnimDecoderOptionsInit(&options));
            // MODE_BGRA on little-endian and MODE_ARGB on big-endian both match Format_ARGB32's
            // layout in memory.
            options.color_mode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_BGRA : MODE_ARGB;
            const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder *)> decoder(WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
            uint8_t *pixels = nullptr;
            int timestamp = 0;
            QVERIFY(decoder && WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp));
            // The QImage uses the decoder's buffer without copying, so it is compared while the
            // decoder still lives.
            const QImage drawn(pixels, canvas.width(), canvas.height(), QImage::Format_ARGB32);
            QCOMPARE(LocalImage::readPart(path, QRect(QPoint(0, 0), canvas)).convertToFormat(QImage::Format_ARGB32), drawn);
        }
    }

    // A WebP file that another program cuts shorter while it is read (a
    // copy over it, a download rewriting it) is refused, on whatever thread
    // it is read; a fault on any other mapping ends the process as before.
    void webpCutShortIsRefused()
    {
        // Noise, losslessly: a still of a few hundred pages.
        QImage noise(512, 512, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            // Random pixels barely compress, so the lossless file spans many pages and cutting it
            // to half leaves much of it beyond the new end.
            random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
        }
        QBuffer encoded;
        QVERIFY(encoded.open(QIODevice::WriteOnly) && noise.save(&encoded, "WEBP", 100));
        const QString path = write(QStringLiteral("cut.webp"), encoded.data());
        const QImage whole = LocalImage::read(path);
        QCOMPARE(whole.size(), noise.size());

        // Of those taken before the file was cut, each mapped as long as a
        // guard is free, the next one copied: only the copy is decoded.
        std::vector<std::unique_ptr<QFile>> files;
        std::vector<std::unique_ptr<WebpImage>> taken;
        // maxGuarded + 1 images are taken before the cut. The last one cannot get a guard, so it
        // is copied.
        for (int i = 0; i <= GuardedMapping::maxGuarded; ++i) {
            files.push_back(std::make_unique<QFile>(path));
            QVERIFY(files.back()->open(QIODevice::ReadOnly));
            taken.push_back(std::make_unique<WebpImage>(files.back().get()));
            QVERIFY(taken.back()->isValid());
        }
        QVERIFY(::truncate(QFile::encodeName(path).constData(), encoded.size() / 2) == 0);
        // The first image, still mapped, is refused after the cut and is then marked invalid.
        QVERIFY(taken.front()->firstFrame().isNull() && !taken.front()->isValid());
        // pooled starts as the full picture, so a null afterwards shows the refusal came from the
        // pool thread.
        QImage pooled = whole;
        QThreadPool pool;
        pool.start([&] {
            pooled = taken[1]->firstFrame();
        });
        QVERIFY(pool.waitForDone(PexoTest::patienceMs));
        QVERIFY(pooled.isNull() && !taken[1]->isValid());
        // The copy is unaffected by the cut and still decodes to the full picture.
        QCOMPARE(taken.back()->firstFrame(), whole);
        // Dropping the images releases their mappings and guards before the next phase.
        taken.clear();

        // Read on the thread pool while the file is written again and again
        // in place: each read is the picture or refused.
        std::atomic<int> reads = 0;
        std::atomic<int> refused = 0;
        std::atomic<bool> wrong = false;
        std::atomic<bool> stop = false;
        pool.start([&] {
            for (; !stop; ++reads) {
                const QImage shown = LocalImage::read(path);
                refused += shown.isNull();
                // A read may be refused while the file is rewritten, but any picture it gives must
                // equal the original.
                wrong = wrong || (!shown.isNull() && shown != whole);
            }
        });
        bool written = true;
        const QDeadlineTimer patience(PexoTest::patienceMs);
        // Writing stops after 50 reads, on a failed write, or at the patience. The 2 ms sleep
        // gives the reader time between rewrites.
        while (reads < 50 && written && !patience.hasExpired()) {
            written = PexoTest::writeFile(path, encoded.data());
            QThread::msleep(2);
        }
        stop = true;
        QVERIFY(pool.waitForDone(PexoTest::patienceMs));
        qInfo() << refused << "of" << reads << "reads refused";
        // All three must hold: every write succeeded, at least 50 reads were made, and no read
        // gave a wrong picture.
        QVERIFY(written && reads >= 50 && !wrong);

        // Another program, with the handler in place, reads a page beyond
        // the end of a mapping of its own.
        QProcess faulting;
        // The cutmapping helper takes the file, maps it a second time, cuts it, and reads a page
        // past the new end of that second mapping.
        faulting.start(QStringLiteral("cutmapping"), {path});
        QVERIFY(PexoTest::waitForExit(faulting));
        // "refused" shows the guarded mapping's fault was handled. The crash shows a fault on the
        // helper's own mapping was not.
        QCOMPARE(faulting.readAllStandardOutput(), QByteArray("refused\n"));
        QCOMPARE(faulting.exitStatus(), QProcess::CrashExit);
        QCOMPARE(faulting.exitCode(), SIGBUS);
    }
};

// Runs the tests with QCoreApplication and without a GUI.
QTEST_GUILESS_MAIN(LocalFileTest)
#include "localfiletest.moc"
