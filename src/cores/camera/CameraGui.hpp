#pragma once

#include "AbstractObject.hpp"

#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/tool/ParlovoxEnums.hpp"

#include "cores/call/CallGui.hpp"
#include "cores/conference/ParticipantDeviceGui.hpp"

// Shows one video stream of the engine: the local camera preview, a call's remote video or the video of one device
// of a conference member. The engine draws into a
// renderer it makes on request; the item hands that renderer to Qt Quick and binds it to the stream's engine object.
class CameraGui : public QQuickFramebufferObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CameraGui)

    Q_PROPERTY(CallGui *call READ getCallGui WRITE setCallGui NOTIFY callGuiChanged FINAL)
    Q_PROPERTY(ParticipantDeviceGui *participantDevice READ getParticipantDeviceGui WRITE setParticipantDeviceGui NOTIFY
                   participantDeviceGuiChanged FINAL)
    Q_PROPERTY(bool isPreview READ getIsPreview WRITE setIsPreview NOTIFY isPreviewChanged FINAL)
    Q_PROPERTY(bool isReady READ getIsReady WRITE setIsReady NOTIFY isReadyChanged FINAL)
    Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged FINAL)

public:
    // The engine object the item's renderer is bound to; log lines print the number.
    enum class WindowIdLocation { None = -1, CorePreview = 0, Call = 1, Device = 2 };
    Q_ENUM(WindowIdLocation)

    explicit CameraGui(QQuickItem *parent = nullptr);
    ~CameraGui() override;

    // "[CameraGui]: <qmlName> %1"
    QString log() const override;

    Renderer *createRenderer() const override;

    CallGui *getCallGui() const { return mCall; }
    void setCallGui(CallGui *callGui);
    ParticipantDeviceGui *getParticipantDeviceGui() const { return mParticipantDevice; }
    void setParticipantDeviceGui(ParticipantDeviceGui *device);
    bool getIsPreview() const { return mIsPreview; }
    void setIsPreview(bool value);
    bool getIsReady() const { return mIsReady; }
    void setIsReady(bool value);
    QString getQmlName() const { return mQmlName; }
    void setQmlName(const QString &name);

    // Unbinds the current target; the renderer and the location stay.
    Q_INVOKABLE void resetWindowId();

    WindowIdLocation getWindowIdLocation() const { return mWindowIdLocation; }
    // How many preview items are alive: the engine's preview runs while there is one.
    static int getPreviewCount();

signals:
    void callGuiChanged(CallGui *callGui);
    void participantDeviceGuiChanged(ParticipantDeviceGui *participantDeviceGui);
    void isPreviewChanged(bool isPreview);
    void isReadyChanged(bool isReady);
    void qmlNameChanged();
    // QML is asked to replace the item, which gives it a new renderer.
    void requestNewRenderer();

private:
    void updateWindowIdLocation();
    void setWindowIdLocation(WindowIdLocation location);
    void applyRenderer(Renderer *renderer);
    void applyCurrentRenderer();
    // An engine stream items draw: the preview (no engine object), a call's video or a device's video.
    struct VideoTarget {
        std::weak_ptr<const void> stream;
        std::function<void(Renderer *)> draw;
    };
    // The items bound to one stream, in the order they were bound: the last one draws, and when it lets go the one
    // before it takes over.
    struct BoundItems {
        std::weak_ptr<const void> target;
        QList<const CameraGui *> items;
    };

    std::optional<VideoTarget> currentTarget() const;
    // What the stream draws into once this item binds renderer to it (null: lets go); nothing when that is unchanged.
    std::optional<Renderer *> bindTarget(const VideoTarget &target, Renderer *renderer);
    void fetchRenderer();
    void onCallStateChanged(ParlovoxEnums::CallState state);
    void enablePreview(bool enabled);

    bool mIsPreview = false;
    bool mIsReady = false;
    // One clock for every video item, so that all of them ask for their new pictures in the same frame of the window.
    std::shared_ptr<QTimer> mRefreshTimer;
    QPointer<CallGui> mCall;
    QPointer<ParticipantDeviceGui> mParticipantDevice;
    Renderer *mRenderer = nullptr;
    WindowIdLocation mWindowIdLocation = WindowIdLocation::None;
    std::optional<VideoTarget> mBoundTarget;
    QString mQmlName;

    // GUI thread only.
    static std::vector<BoundItems> gBoundItems;
    static std::weak_ptr<QTimer> gRefreshTimer;

    // Carries a renderer from the render thread, where Qt Quick asks for it, to the GUI thread, which binds it.
    static QMap<const CameraGui *, Renderer *> gSdkRenderers;
    static QMutex gSdkRenderersMutex;
};
