/*
 * Turns each id into a response built from the provider's folder and fallback; the base class does
 * the work, and the name given to it here only marks its log lines.
 */
#include "ImageProvider.hpp"

const QString ImageProvider::ProviderId = QStringLiteral("internal");

ImageAsyncImageResponse::ImageAsyncImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                                                 const QString &fallback)
    : ResourceImageResponse(folder, id, requestedSize, "ImageProvider", fallback) {}

ImageProvider::ImageProvider(const QString &folder, const QString &fallback) : mFolder(folder), mFallback(fallback) {}

QQuickImageResponse *ImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
    // Ownership passes to the engine with the return.
    return new ImageAsyncImageResponse(mFolder, id, requestedSize, mFallback);
}
