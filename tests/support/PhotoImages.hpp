#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QSize>

#include <cmath>

// Pictures like the photos users send, for the thumbnail suites and benches: smooth light over the frame, fine
// detail and sensor noise, so that a JPEG of it is as costly to decode and scale as a camera's, unlike flat colours.
namespace photoimages {

inline QImage photo(const QSize &size) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width();
            const double v = double(y) / size.height();
            const double detail = 30 * std::sin(x * 0.21) * std::cos(y * 0.17);
            const auto channel = [&](double base) {
                return qBound(0, int(base + detail) + int(noise.bounded(13)) - 6, 255);
            };
            line[x] = qRgb(channel(60 + 150 * u), channel(90 + 120 * v), channel(200 - 120 * u * v));
        }
    }
    return image;
}

} // namespace photoimages
