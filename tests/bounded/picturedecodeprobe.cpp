// One picture decoded through the shared decode in a process of its own, so
// that its peak memory is the decode's alone and no other case's freed
// memory hides it:
//   picturedecodeprobe image|image-file|pixmap|pixmap-file <path>
// prints "<width> <height> <peak growth in kB> <processor ms>", the size 0 0
// for a picture shown as missing.

#include "bounded/boundedimage.h"

#include "tests/net/hostilestreams.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QByteArray way = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    QByteArray bytes;
    if (!way.endsWith("-file")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        bytes = file.readAll();
    }
    const qint64 before = HostileStreams::resetPeak();
    if (before <= 0)
        return 2;
    const qint64 startMs = HostileStreams::threadCpuMs();
    QSize size;
    if (way == "image")
        size = boundedImage(bytes).size();
    else if (way == "image-file")
        size = boundedImageFile(path).size();
    else if (way == "pixmap")
        size = boundedPixmap(bytes).size();
    else if (way == "pixmap-file")
        size = boundedPixmapFile(path).size();
    else
        return 2;
    const qint64 ms = HostileStreams::threadCpuMs() - startMs;
    const qint64 grownKb = HostileStreams::peakKb() - before;
    std::printf("%d %d %lld %lld\n", std::max(0, size.width()), std::max(0, size.height()),
                static_cast<long long>(grownKb), static_cast<long long>(ms));
    return 0;
}
