/*
    Internal: a WebP as libwebp takes it, the way Qt's reader and the desktop
    read it later: the features of its first bytes, libwebp's demuxer over
    the whole file, its first frame and that frame's features. Nothing of the
    container is checked here but its cost: before the demuxer indexes the
    container, one walk over the chunk headers refuses more chunks or bytes
    before the first frame, or more chunks in all, than real pictures hold.
    A file is mapped, not read into memory: its pages are read as libwebp
    reaches them, and of an animation no frame after the first is decoded.
    One that another program cuts shorter meanwhile is refused.
*/
#ifndef WEBPIMAGE_H
#define WEBPIMAGE_H

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

class QIODevice;
class WebpImagePrivate;

class WebpImage
{
public:
    // What may come before the first frame: the canvas, a colour profile,
    // the animation's parameters, now and then metadata. Real files hold a
    // few chunks there, of a few hundred kilobytes at most.
    static constexpr int maxChunksBeforeFrame = 16;
    static constexpr qint64 maxBytesBeforeFrame = 16 * 1024 * 1024;
    // The most chunk headers that libwebp's demuxer may pass in a file of
    // the extended format, where it indexes every chunk (a simple file ends
    // for it with its picture). A frame is two or three chunks: over 33000
    // frames, 18 minutes at 30 frames a second, where real animations hold
    // a few thousand at most. The demuxer's records of them take a few
    // megabytes, where an image file of empty chunks would make it allocate
    // a gigabyte.
    static constexpr int maxChunks = 100000;

    // The WebP on the device, open for reading at its start. A file is
    // mapped, guarded (it must outlive this), a buffer's bytes are used as
    // they are; the bytes of any other device (an archive's entry), or of a
    // file when no guard is free, are copied to an unnamed temporary file,
    // which is mapped: no more than an image file may hold.
    explicit WebpImage(QIODevice *device);
    ~WebpImage();

    // True when libwebp takes the whole file and its first frame, the
    // walk over its chunks finds it within the bounds above, and no page of
    // it was found cut off.
    bool isValid() const;

    // The canvas; invalid when the WebP is not valid.
    QSize canvasSize() const;

    // Where the first frame lies on the canvas: all of it for a still
    // picture.
    QRect frameRect() const;

    // True for one still picture: one frame, and no animation.
    bool isStill() const;

    // The first frame as libwebp's decoder draws it, of frameRect()'s size:
    // with alpha when the file's header says it has alpha, else opaque. Null
    // when the WebP is not valid or its frame cannot be decoded, or the file
    // was found cut shorter while it was decoded.
    QImage firstFrame() const;

    // Whether libwebp's decoder finds the first frame's data broken, drawn
    // at a small size (a lossless frame still takes its whole size in
    // memory). Not for a lack of memory, which says nothing of the file.
    bool isDamaged() const;

private:
    std::unique_ptr<WebpImagePrivate> const d;
};

#endif
