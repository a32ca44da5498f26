#pragma once

#include <QList>
#include <QSharedPointer>

class DownloadablePayloadTypeCore;

// The codec libraries the user can download.
namespace CodecDownloads {
// One new core each (SDK thread): the H.264 plug-in whose address, SHA-256 digest and installed name the build
// configures; none when the build names no address.
QList<QSharedPointer<DownloadablePayloadTypeCore>> videoPayloadTypes();
// SDK thread, at start: fetches again, in the GUI thread, every installed codec that is out of date.
void checkUpdates();
} // namespace CodecDownloads
