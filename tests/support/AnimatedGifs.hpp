#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>

// Animated pictures as peers send them, written by hand so that a suite controls every field of the header.
namespace animatedgifs {

inline void appendWord(QByteArray &bytes, int value) {
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// A looping GIF of one plain colour per frame (at most four), each frame of size, on a screen of screen when given,
// delayCentiseconds a frame. Its LZW data restarts the code table every two pixels, so that every code keeps three
// bits.
inline QByteArray animatedGif(QSize size, const QList<QColor> &frames, int delayCentiseconds, QSize screen = QSize()) {
    if (!screen.isValid())
        screen = size;
    QByteArray gif("GIF89a");
    appendWord(gif, screen.width());
    appendWord(gif, screen.height());
    gif.append(char(0xF1)).append('\0').append('\0'); // a global table of 4 colours
    for (int index = 0; index < 4; ++index) {
        const QColor colour = index < frames.size() ? frames[index] : QColor(Qt::white);
        gif.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    }
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
    for (int frame = 0; frame < frames.size(); ++frame) {
        gif.append("\x21\xF9\x04\x04", 4);
        appendWord(gif, delayCentiseconds);
        gif.append('\0').append('\0');
        gif.append(',');
        appendWord(gif, 0);
        appendWord(gif, 0);
        appendWord(gif, size.width());
        appendWord(gif, size.height());
        gif.append('\0');
        gif.append('\x02'); // minimum code size: clear is 4, end 5
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (qint64 pixel = 0; pixel < qint64(size.width()) * size.height(); ++pixel) {
            if (pixel % 2 == 0)
                put(4);
            put(frame);
        }
        put(5);
        if (count > 0)
            data.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append('\0');
    }
    gif.append(';');
    return gif;
}

} // namespace animatedgifs
