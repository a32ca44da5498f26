#pragma once

#include <QDateTime>
#include <QString>

// Names and digests of files, for every layer. Any thread; each blocks its caller for the file access it does.
namespace Files {
// SHA-256 as lower-case hexadecimal digits; empty when the file cannot be read.
QString checksum(const QString &filePath);
// The path, or "<base> (n).<suffixes>" for the first n in 1..99 that names no file; found is false and the
// result empty when all of them exist.
QString findFreeFilePath(const QString &path, bool *found = nullptr);
// "<date-time>_<first>_<second>", the texts stripped of the characters a file name or the format cannot hold.
QString timestampedFileName(const QString &first, const QString &second, const QDateTime &when);
} // namespace Files
