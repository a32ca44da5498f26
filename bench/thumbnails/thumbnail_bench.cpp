// One thumbnail made from a file, on the calling thread: photos as users send them (JPEG from a phone, the same
// picture as PNG, a camera's 4000x3000) and the flat picture of the message list bench.
#include "PhotoImages.hpp"
#include "tools/providers/ThumbnailProvider.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QTemporaryDir *files = nullptr;

QString saved(const char *name, const QImage &image) {
    const QString path = files->filePath(QString::fromLatin1(name));
    if (!image.save(path, nullptr, 90))
        std::abort();
    return path;
}

QImage flat() {
    QImage image(1280, 960, QImage::Format_RGB32);
    image.fill(QColor(0x4A, 0xA8, 0xFF));
    QPainter(&image).fillRect(200, 150, 600, 400, QColor(0xFF, 0x5E, 0x00));
    return image;
}

void thumbnail(benchmark::State &state, const QString &path) {
    for (auto _ : state) {
        const QImage image = ThumbnailAsyncImageResponse::thumbnailOf(path);
        if (image.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    files = &dir;
    const QImage photo = photoimages::photo({1280, 960});
    benchmark::RegisterBenchmark("thumbnail/jpeg_photo_1280x960", thumbnail, saved("photo.jpg", photo));
    benchmark::RegisterBenchmark("thumbnail/png_photo_1280x960", thumbnail, saved("photo.png", photo));
    benchmark::RegisterBenchmark("thumbnail/png_flat_1280x960", thumbnail, saved("flat.png", flat()));
    benchmark::RegisterBenchmark("thumbnail/jpeg_photo_4000x3000", thumbnail,
                                 saved("camera.jpg", photoimages::photo({4000, 3000})));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
