/*
 * Pairs an asynchronous provider with its response type: the provider passes on its folder and
 * fallback, and the ResourceImageResponse base does the loading.
 */
#pragma once

#include "ResourceImageResponse.hpp"

#include <QQuickAsyncImageProvider>

// "image://emoji/<path>": the emoji pictures and picker icons below ":/data/emoji/".
class EmojiAsyncImageResponse : public ResourceImageResponse {
public:
    EmojiAsyncImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                            const QString &fallback);
};

class EmojiProvider : public QQuickAsyncImageProvider {
public:
    static const QString ProviderId;
    // The id is appended as it stands, so a folder needs its closing slash: "a/b.svg" becomes
    // ":/data/emoji/a/b.svg".
    static constexpr auto Folder = ":/data/emoji/";

    explicit EmojiProvider(const QString &folder = QString::fromLatin1(Folder),
                           const QString &fallback = QString::fromLatin1(ResourceImageResponse::FallbackPath));

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QString mFolder;
    QString mFallback;
};
