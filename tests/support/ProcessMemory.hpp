#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A memory figure of this process from /proc/self/status ("VmRSS", "RssAnon"...), in KiB; -1 when not found.
inline long ownMemoryKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}
