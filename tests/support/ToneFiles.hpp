#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Sound files the media suites play and record: 16-bit mono WAV written and read here, and how much of a file's
// sound is one tone.
namespace tonefiles {

inline std::vector<int16_t> tone(double frequency, int rate, int milliseconds) {
    std::vector<int16_t> samples(static_cast<size_t>(rate) * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

inline bool writeWav(const QString &path, int rate, const std::vector<int16_t> &samples) {
    QByteArray data;
    const auto put32 = [&data](quint32 value) {
        const quint32 le = qToLittleEndian(value);
        data.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto put16 = [&data](quint16 value) {
        const quint16 le = qToLittleEndian(value);
        data.append(reinterpret_cast<const char *>(&le), 2);
    };
    const auto bytes = static_cast<quint32>(samples.size() * 2);
    data.append("RIFF");
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<quint32>(rate));
    put32(static_cast<quint32>(rate * 2));
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    data.append(reinterpret_cast<const char *>(samples.data()), static_cast<qsizetype>(bytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The samples of the first channel of a 16-bit PCM WAV file; empty when it is not one.
inline std::vector<int16_t> readWav(const QString &path, int *rate) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return {};
    int channels = 1;
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        const auto size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= data.size()) {
            channels = qFromLittleEndian<quint16>(data.constData() + body + 2);
            *rate = static_cast<int>(qFromLittleEndian<quint32>(data.constData() + body + 4));
        } else if (id == "data") {
            // A file still being written may announce more than it holds.
            const qsizetype end = std::min<qsizetype>(data.size(), body + static_cast<qsizetype>(size));
            std::vector<int16_t> samples;
            for (qsizetype i = body; i + 2 * channels <= end; i += 2 * channels)
                samples.push_back(qFromLittleEndian<qint16>(data.constData() + i));
            return samples;
        }
        at = body + static_cast<qsizetype>(size) + (size & 1);
    }
    return {};
}

// The share of the samples' power that lies at frequency: about 1 for a clean tone, about 0 without it.
inline double toneShare(const std::vector<int16_t> &samples, int rate, double frequency) {
    if (samples.empty() || rate <= 0)
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0, total = 0;
    for (const int16_t sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
        total += double(sample) * sample;
    }
    if (total <= 0)
        return 0;
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2 * power / (double(samples.size()) * total);
}

} // namespace tonefiles
