/*
 * The provider keeps only a folder and a fallback path; each request makes a response that has
 * loaded its picture, or the fallback, by the time its constructor returns.
 */
#include "EmojiProvider.hpp"

const QString EmojiProvider::ProviderId = QStringLiteral("emoji");

EmojiAsyncImageResponse::EmojiAsyncImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                                                 const QString &fallback)
    : ResourceImageResponse(folder, id, requestedSize, "EmojiProvider", fallback) {}

EmojiProvider::EmojiProvider(const QString &folder, const QString &fallback) : mFolder(folder), mFallback(fallback) {}

QQuickImageResponse *EmojiProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
    // The engine takes ownership of the response.
    return new EmojiAsyncImageResponse(mFolder, id, requestedSize, mFallback);
}
