/*
 * Declares a provider that holds two paths and a response type that adds nothing to
 * ResourceImageResponse but its log name.
 */
#pragma once

#include "ResourceImageResponse.hpp"

#include <QQuickAsyncImageProvider>

// "image://internal/<file>": the pictures below ":/data/image/".
class ImageAsyncImageResponse : public ResourceImageResponse {
public:
    ImageAsyncImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                            const QString &fallback);
};

class ImageProvider : public QQuickAsyncImageProvider {
public:
    static const QString ProviderId;
    // Ends with a slash because folder and id are joined without one: "a.svg" is looked up as
    // ":/data/image/a.svg".
    static constexpr auto Folder = ":/data/image/";

    explicit ImageProvider(const QString &folder = QString::fromLatin1(Folder),
                           const QString &fallback = QString::fromLatin1(ResourceImageResponse::FallbackPath));

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QString mFolder;
    QString mFallback;
};
