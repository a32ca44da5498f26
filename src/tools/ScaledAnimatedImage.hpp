#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QMovie;

// An animation from a local file (GIF, animated WebP), decoded at the size it is shown rather than at the sender's
// own: the size is chosen from the file's header, within the given bounds, before any frame is read, and the frames
// kept, drawn and uploaded are of that size (Qt Quick's animated picture keeps them at the sender's size, which it
// cannot change). A file whose header asks for more than the picture reader allocates is an error, and no frame of
// it is read. Drawn centred, its aspect ratio kept.
class ScaledAnimatedImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ getSource WRITE setSource NOTIFY sourceChanged FINAL)
    // A negative bound leaves that side free; a bound of zero decodes nothing.
    Q_PROPERTY(qreal maximumWidth READ getMaximumWidth WRITE setMaximumWidth NOTIFY maximumWidthChanged FINAL)
    Q_PROPERTY(qreal maximumHeight READ getMaximumHeight WRITE setMaximumHeight NOTIFY maximumHeightChanged FINAL)
    Q_PROPERTY(Status status READ getStatus NOTIFY statusChanged FINAL)
    // It plays on its own from the first frame read.
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged FINAL)
    Q_PROPERTY(int frameCount READ getFrameCount NOTIFY frameCountChanged FINAL)
    Q_PROPERTY(int currentFrame READ getCurrentFrame NOTIFY currentFrameChanged FINAL)
    // The size the frames are decoded at.
    Q_PROPERTY(QSize sourceSize READ getSourceSize NOTIFY sourceSizeChanged FINAL)
    Q_PROPERTY(qreal paintedWidth READ getPaintedWidth NOTIFY paintedGeometryChanged FINAL)
    Q_PROPERTY(qreal paintedHeight READ getPaintedHeight NOTIFY paintedGeometryChanged FINAL)

public:
    // The values of a Qt Quick picture's status.
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit ScaledAnimatedImage(QQuickItem *parent = nullptr);
    ~ScaledAnimatedImage() override;

    // The natural size fitted inside the bounds, never enlarged: the width bound first, the height from it rounded
    // to nearest, then the height bound likewise. Empty when a bound is zero.
    static QSize fittedSize(const QSize &natural, qreal maximumWidth, qreal maximumHeight);
    // The picture's size as its header tells it, before any frame is read; for a GIF its logical screen, on which
    // every frame is drawn. Invalid when the file cannot be read.
    static QSize naturalSizeOf(const QString &path);

    QUrl getSource() const { return mSource; }
    void setSource(const QUrl &source);
    qreal getMaximumWidth() const { return mMaximumWidth; }
    void setMaximumWidth(qreal width);
    qreal getMaximumHeight() const { return mMaximumHeight; }
    void setMaximumHeight(qreal height);
    Status getStatus() const { return mStatus; }
    bool isPlaying() const;
    int getFrameCount() const { return mFrameCount; }
    int getCurrentFrame() const { return mCurrentFrame; }
    QSize getSourceSize() const { return mSourceSize; }
    qreal getPaintedWidth() const { return mPaintedRect.width(); }
    qreal getPaintedHeight() const { return mPaintedRect.height(); }
    // The frame shown now, as decoded.
    QImage getFrame() const { return mFrame; }

signals:
    void sourceChanged(const QUrl &source);
    void maximumWidthChanged();
    void maximumHeightChanged();
    void statusChanged();
    void playingChanged();
    void frameCountChanged();
    void currentFrameChanged();
    void sourceSizeChanged();
    void paintedGeometryChanged();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void scheduleReload();
    void reload();
    void stopMovie();
    void showFrame();
    void setStatus(Status status);
    void setFrameCount(int count);
    void setCurrentFrame(int frame);
    void setSourceSize(const QSize &size);
    void updatePaintedRect();

    QUrl mSource;
    qreal mMaximumWidth = -1;
    qreal mMaximumHeight = -1;
    Status mStatus = Null;
    int mFrameCount = 0;
    int mCurrentFrame = 0;
    QSize mSourceSize;
    QRectF mPaintedRect;
    QString mLoadedPath;
    QSize mNaturalSize;
    QPointer<QMovie> mMovie;
    QImage mFrame;
    bool mFrameChanged = false;
    bool mReloadPending = false;
};
