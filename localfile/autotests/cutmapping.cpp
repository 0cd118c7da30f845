// Takes the WebP file named, which puts the handler of guarded mappings in
// place, and maps the file once more. Then it cuts the file to half, prints
// "refused" when the WebP's frame is refused, and reads a page of its own
// mapping beyond the file's new end: that ends it with SIGBUS, as it ends
// any program.

#include "webpimage.h"

#include <QFile>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: cutmapping FILE\n", stderr);
        return 2;
    }
    // No core file of the end it is meant to come to.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QFile taken(QFile::decodeName(argv[1]));
    QFile mapped(taken.fileName());
    if (!taken.open(QIODevice::ReadOnly) || !mapped.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const WebpImage image(&taken);
    const qint64 size = mapped.size();
    const uchar *bytes = size > 0 ? mapped.map(0, size) : nullptr;
    if (!image.isValid() || !bytes || ::truncate(argv[1], size / 2) != 0) {
        return 1;
    }
    if (image.firstFrame().isNull()) {
        std::puts("refused");
        std::fflush(stdout);
    }
    return *static_cast<const volatile uchar *>(bytes + size - 1);
}
