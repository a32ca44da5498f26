/*
 * Parses the id into four values, then paints the shadow in steps: the disc's coverage per pixel,
 * a blur along the rows, a blur along the columns, and the colouring. All steps work on one float
 * buffer of side x side values, and nothing is kept between requests.
 */
#include "ShadowProvider.hpp"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

const QString ShadowProvider::ProviderId = QStringLiteral("shadow");

namespace {
// Each pixel's coverage by the disc is sampled on a grid this fine, as the scene graph's antialiased edge is about
// one pixel wide.
constexpr int CoverageSamples = 4;
// Bounds the memory an id can ask for: with the largest reach the side is 2048 + 2 * 16 = 2080,
// about 17 MB of floats.
constexpr int MaxDiameter = 2048;

// The blurred values along one line of `count` values, `step` apart, from `start`.
void blurLine(std::vector<float> &values, int start, int step, int count, const std::vector<float> &weights) {
    const int taps = static_cast<int>(weights.size()) - 1;
    // The results overwrite the input, so the sums must read from a copy.
    std::vector<float> line(count);
    for (int i = 0; i < count; ++i)
        line[i] = values[start + i * step];
    for (int i = 0; i < count; ++i) {
        float sum = 0;
        for (int offset = -taps; offset <= taps; ++offset) {
            const int at = i + offset;
            // Values beyond the ends count as zero.
            if (at >= 0 && at < count)
                sum += weights[std::abs(offset)] * line[at];
        }
        values[start + i * step] = sum;
    }
}
} // namespace

ShadowProvider::ShadowProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ShadowProvider::requestImage(const QString &id, QSize *size, const QSize &) {
    const QStringList parts = id.split(QLatin1Char('/'));
    bool diameterRead = false, radiusRead = false, samplesRead = false;
    const int diameter = parts.value(0).toInt(&diameterRead);
    const qreal blurRadius = parts.value(1).toDouble(&radiusRead);
    const int samples = parts.value(2).toInt(&samplesRead);
    const QColor color = QColor::fromString(QLatin1Char('#') + parts.value(3));
    QImage image;
    // Missing parts read as empty text and fail to convert; the count also turns down surplus
    // parts. A refused id gives a null image.
    if (parts.size() == 4 && diameterRead && radiusRead && samplesRead && color.isValid() && diameter > 0 &&
        diameter <= MaxDiameter && blurRadius >= 0)
        image = discShadow(diameter, blurRadius, samples, color);
    if (size)
        *size = image.size();
    return image;
}

int ShadowProvider::reach(int samples) {
    // 17 samples reach 8 pixels, 33 or more reach 16, and a negative count reaches none.
    return std::clamp(samples / 2, 0, 16);
}

QImage ShadowProvider::discShadow(int diameter, qreal blurRadius, int samples, const QColor &color) {
    const int taps = reach(samples);
    const int side = diameter + 2 * taps;
    // The floor keeps the division below from zero; a radius of 0 already gives 0.3.
    const double deviation = std::max(0.1, (blurRadius + 1) / 3.3333);
    std::vector<float> weights(taps + 1);
    float total = 0;
    for (int i = 0; i <= taps; ++i) {
        weights[i] = static_cast<float>(std::exp(-i * i / (2 * deviation * deviation)));
        // Each weight but the centre's serves both sides, so it counts twice. Divided by this
        // total, the whole kernel sums to 1 and the disc's interior keeps its full coverage.
        total += i == 0 ? weights[i] : 2 * weights[i];
    }
    for (auto &weight : weights)
        weight /= total;

    std::vector<float> alpha(static_cast<size_t>(side) * side);
    const double centre = side / 2.0, radius = diameter / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < CoverageSamples; ++sy)
                for (int sx = 0; sx < CoverageSamples; ++sx) {
                    const double dx = x + (sx + 0.5) / CoverageSamples - centre;
                    const double dy = y + (sy + 0.5) / CoverageSamples - centre;
                    // Counts the grid points within the disc: 8 of 16 make a coverage of 0.5.
                    inside += dx * dx + dy * dy <= radius * radius;
                }
            alpha[static_cast<size_t>(y) * side + x] = float(inside) / (CoverageSamples * CoverageSamples);
        }
    // A Gaussian splits into two passes: for a reach of 8, 17 + 17 reads per pixel instead of 17 *
    // 17.
    for (int y = 0; y < side; ++y)
        blurLine(alpha, y * side, 1, side, weights);
    for (int x = 0; x < side; ++x)
        blurLine(alpha, x, side, side, weights);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const float red = color.redF(), green = color.greenF(), blue = color.blueF(), strength = color.alphaF();
    const auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < side; ++y) {
        auto line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // The format is premultiplied, so the colour is scaled by the same alpha: white of
            // full strength at coverage 0.25 is stored as 64 in all four channels.
            const float a = alpha[static_cast<size_t>(y) * side + x] * strength;
            line[x] = qRgba(channel(red * a), channel(green * a), channel(blue * a), channel(a));
        }
    }
    return image;
}
