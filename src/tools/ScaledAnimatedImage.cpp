/*
 * Plays a local animation at a size fitted to optional bounds and paints the current frame centred
 * in the item. Changes of source or bounds are gathered into one queued reload, which measures the
 * file, fits the size and starts a QMovie or resizes the running one. Each decoded frame goes
 * through showFrame into mFrame, and updatePaintNode uploads it as a texture when mFrameChanged
 * says it is new. Stopping a movie always goes through stopMovie, which keeps the playing state
 * and its signal in step.
 */
#include "ScaledAnimatedImage.hpp"

#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace {

// Rounded to nearest, halves up.
qint64 roundedQuotient(qint64 numerator, qint64 denominator) {
    // For 10 / 4 this is 24 / 8 = 3. Holds for non-negative numerators and positive denominators.
    return (2 * numerator + denominator) / (2 * denominator);
}

// The reader's own bound, as it applies it to a 32-bit frame: never raised here.
bool withinAllocationLimit(const QSize &size) {
    const qint64 limit = QImageReader::allocationLimit();
    // The limit counts megabytes and a pixel takes four bytes, so a limit of 256 just admits 8192
    // x 8192. Zero or less means no limit.
    return limit <= 0 || qint64(size.width()) * size.height() * 4 <= limit * 1024 * 1024;
}

} // namespace

ScaledAnimatedImage::ScaledAnimatedImage(QQuickItem *parent) : QQuickItem(parent), mSourceSize(0, 0) {
    setFlag(ItemHasContents);
}

ScaledAnimatedImage::~ScaledAnimatedImage() = default;

QSize ScaledAnimatedImage::fittedSize(const QSize &natural, qreal maximumWidth, qreal maximumHeight) {
    if (!natural.isValid() || natural.isEmpty())
        return {0, 0};
    qint64 width = natural.width();
    qint64 height = natural.height();
    // A negative bound is no bound. 400 x 300 within 200 x 100 first becomes 200 x 150, then the
    // height step makes it 133 x 100. Both steps use the natural proportions, so the first
    // rounding does not carry into the second.
    if (maximumWidth >= 0 && width > maximumWidth) {
        width = static_cast<qint64>(std::floor(maximumWidth));
        height = roundedQuotient(width * natural.height(), natural.width());
    }
    if (maximumHeight >= 0 && height > maximumHeight) {
        height = static_cast<qint64>(std::floor(maximumHeight));
        width = std::min(width, roundedQuotient(height * natural.width(), natural.height()));
    }
    if (width <= 0 || height <= 0) {
        // A bound of zero shows nothing; a sliver of a picture keeps one pixel across.
        if ((maximumWidth >= 0 && maximumWidth < 1) || (maximumHeight >= 0 && maximumHeight < 1))
            return {0, 0};
        // 1000 x 1 within a width of 100 rounds to a height of 0 and becomes 100 x 1.
        width = std::max<qint64>(width, 1);
        height = std::max<qint64>(height, 1);
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

QSize ScaledAnimatedImage::naturalSizeOf(const QString &path) {
    QImageReader reader(path);
    QSize size = reader.size();
    if (reader.format() == "gif") {
        // The reader tells the first frame's size where the screen is beyond its own limits, yet draws every frame
        // on the whole screen.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray header = file.read(10);
            if (header.size() == 10) {
                const auto word = [&header](int at) {
                    // GIF stores its screen width and height as little-endian words at bytes 6 and
                    // 8: 0x40 0x01 reads as 320.
                    return int(quint8(header[at])) | (int(quint8(header[at + 1])) << 8);
                };
                size = size.expandedTo(QSize(word(6), word(8)));
            }
        }
    }
    return size;
}

void ScaledAnimatedImage::setSource(const QUrl &source) {
    if (mSource == source)
        return;
    mSource = source;
    emit sourceChanged(mSource);
    if (!mSource.isEmpty() && isComponentComplete())
        setStatus(Loading);
    scheduleReload();
}

void ScaledAnimatedImage::setMaximumWidth(qreal width) {
    if (mMaximumWidth == width)
        return;
    mMaximumWidth = width;
    emit maximumWidthChanged();
    scheduleReload();
}

void ScaledAnimatedImage::setMaximumHeight(qreal height) {
    if (mMaximumHeight == height)
        return;
    mMaximumHeight = height;
    emit maximumHeightChanged();
    scheduleReload();
}

bool ScaledAnimatedImage::isPlaying() const {
    return mMovie && mMovie->state() == QMovie::Running;
}

void ScaledAnimatedImage::componentComplete() {
    QQuickItem::componentComplete();
    reload();
}

// Once the source and bounds given together are all known, and out of the binding that gave them: the status it
// tells may change the source again.
void ScaledAnimatedImage::scheduleReload() {
    // Before completion nothing is queued, as componentComplete does the first load itself.
    if (!isComponentComplete() || mReloadPending)
        return;
    mReloadPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // Cleared before the reload, so that a change made by a handler during it queues
            // another pass.
            mReloadPending = false;
            reload();
        },
        Qt::QueuedConnection);
}

void ScaledAnimatedImage::reload() {
    if (!isComponentComplete())
        return;
    // A URL that is not a local file leaves the path empty and ends in Error below; an empty
    // source ends in Null.
    const QString path = mSource.isLocalFile() ? mSource.toLocalFile() : QString();
    if (path != mLoadedPath) {
        stopMovie();
        mLoadedPath = path;
        // Measured once per path; a change of bounds alone reuses it.
        mNaturalSize = path.isEmpty() ? QSize() : naturalSizeOf(path);
    }
    const bool readable =
        !path.isEmpty() && mNaturalSize.isValid() && !mNaturalSize.isEmpty() && withinAllocationLimit(mNaturalSize);
    const QSize size = readable ? fittedSize(mNaturalSize, mMaximumWidth, mMaximumHeight) : QSize(0, 0);
    if (size.isEmpty()) {
        stopMovie();
        mFrame = QImage();
        update();
        setSourceSize(QSize(0, 0));
        setFrameCount(0);
        setCurrentFrame(0);
        setStatus(readable || mSource.isEmpty() ? Null : Error);
        return;
    }
    if (mMovie && size == mSourceSize)
        return;
    // Only a running movie has further frames to bring at the new size. One that has ended is
    // replaced below and plays from its start.
    if (mMovie && mMovie->state() == QMovie::Running) {
        // The next frames come at the new size; the one shown is drawn to it meanwhile.
        mMovie->setScaledSize(size);
        setSourceSize(size);
        return;
    }
    stopMovie();
    auto *movie = new QMovie(path, QByteArray(), this);
    movie->setCacheMode(QMovie::CacheNone);
    movie->setScaledSize(size);
    if (!movie->isValid()) {
        delete movie;
        setSourceSize(QSize(0, 0));
        setStatus(Error);
        return;
    }
    connect(movie, &QMovie::frameChanged, this, &ScaledAnimatedImage::showFrame);
    connect(movie, &QMovie::stateChanged, this, &ScaledAnimatedImage::playingChanged);
    connect(movie, &QMovie::error, this, [this]() {
        stopMovie();
        setStatus(Error);
    });
    // Must be set before start(), which can deliver the first frame at once: showFrame ignores
    // frames while there is no movie.
    mMovie = movie;
    mFrame = QImage();
    setSourceSize(size);
    setFrameCount(movie->frameCount());
    setCurrentFrame(0);
    setStatus(Loading);
    movie->start();
    // The first frame is read at once: none read means none can be.
    if (mMovie == movie && mStatus == Loading && mFrame.isNull()) {
        stopMovie();
        setStatus(Error);
    }
}

void ScaledAnimatedImage::stopMovie() {
    if (!mMovie)
        return;
    // Read before the disconnect, which silences the movie's own state signal. playingChanged is
    // then emitted once, after mMovie is null, so listeners already read false.
    const bool wasPlaying = isPlaying();
    // Maybe from within one of its own signals.
    mMovie->disconnect(this);
    mMovie->stop();
    mMovie->deleteLater();
    mMovie = nullptr;
    if (wasPlaying)
        emit playingChanged();
}

void ScaledAnimatedImage::showFrame() {
    if (!mMovie)
        return;
    const QImage frame = mMovie->currentImage();
    if (frame.isNull())
        return;
    mFrame = frame;
    mFrameChanged = true;
    update();
    setCurrentFrame(mMovie->currentFrameNumber());
    // Only the first frame ends the loading; later ones leave the status alone.
    if (mStatus == Loading)
        setStatus(Ready);
}

void ScaledAnimatedImage::setStatus(Status status) {
    if (mStatus == status)
        return;
    mStatus = status;
    emit statusChanged();
}

void ScaledAnimatedImage::setFrameCount(int count) {
    if (mFrameCount == count)
        return;
    mFrameCount = count;
    emit frameCountChanged();
}

void ScaledAnimatedImage::setCurrentFrame(int frame) {
    if (mCurrentFrame == frame)
        return;
    mCurrentFrame = frame;
    emit currentFrameChanged();
}

void ScaledAnimatedImage::setSourceSize(const QSize &size) {
    if (mSourceSize == size)
        return;
    mSourceSize = size;
    // May resize the item and so reach updatePaintedRect through geometryChange, hence mSourceSize
    // is set first. The explicit call after it covers an item whose own size is fixed.
    setImplicitSize(size.width(), size.height());
    updatePaintedRect();
    emit sourceSizeChanged();
}

void ScaledAnimatedImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updatePaintedRect();
}

void ScaledAnimatedImage::updatePaintedRect() {
    QRectF rect;
    if (!mSourceSize.isEmpty() && width() > 0 && height() > 0) {
        // A 200 x 100 picture in a 300 x 300 item is painted 300 x 150, starting 75 down.
        const QSizeF painted = QSizeF(mSourceSize).scaled(size(), Qt::KeepAspectRatio);
        rect = QRectF(QPointF((width() - painted.width()) / 2, (height() - painted.height()) / 2), painted);
    }
    if (rect != mPaintedRect) {
        mPaintedRect = rect;
        emit paintedGeometryChanged();
    }
    update();
}

QSGNode *ScaledAnimatedImage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    if (mFrame.isNull() || mPaintedRect.isEmpty() || !window()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, so the frame is uploaded even if an earlier node has already
        // shown it.
        mFrameChanged = true;
    }
    // A mere change of geometry keeps the texture and only moves the rectangle.
    if (mFrameChanged) {
        // The node deletes the texture of the frame before.
        node->setTexture(window()->createTextureFromImage(mFrame));
        mFrameChanged = false;
    }
    node->setRect(mPaintedRect);
    node->setSourceRect(QRectF(QPointF(0, 0), node->texture()->textureSize()));
    return node;
}
