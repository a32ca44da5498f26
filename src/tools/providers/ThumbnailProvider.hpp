#pragma once

#include "AbstractObject.hpp"

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>

#include <atomic>
#include <memory>

// A message picture reduced to the message list's box and turned upright on a thread of the lowest priority:
// reduced on the image views' own reader thread, a large picture took a core of a two-core machine from the frames
// of the list scrolling past it. Finishes in the thread that asked, also when cancelled (then without reducing a
// picture not reduced yet). When nothing can be made it still finishes, with a null image and an error, so the view
// shows its error picture (an image view takes a null picture without an error as ready).
class ThumbnailAsyncImageResponse : public QQuickImageResponse, public AbstractObject {
    QUILBEX7_ABSTRACT_OBJECT(ThumbnailAsyncImageResponse)

public:
    static constexpr int Width = 285;
    static constexpr int Height = 345;

    explicit ThumbnailAsyncImageResponse(const QString &id);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;
    void cancel() override;
    const QImage &image() const { return mImage; }

    // The thumbnail of the file at path, null when none can be made.
    static QImage thumbnailOf(const QString &path);

private:
    QImage mImage;
    QString mPath;
    // Read by the reducing thread before it starts.
    std::shared_ptr<std::atomic_bool> mCancelled = std::make_shared<std::atomic_bool>(false);
};

// "image://thumbnail/<absolute path>", the path percent-encoded (FileKinds::thumbnailUrl).
class ThumbnailProvider : public QQuickAsyncImageProvider {
public:
    static const QString ProviderId;

    // Made on the interface's thread, it makes the pool of thumbnails there: the image reader's thread asks for
    // pictures.
    ThumbnailProvider();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
