#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/videosource/VideoSourceDescriptorModel.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// What a call shares, as QML sees it: a screen number or a window id. Assigning either asks the model; the value
// and its signal come back once the engine's descriptor has it.
class VideoSourceDescriptorCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(VideoSourceDescriptorCore)
    Q_PROPERTY(int screenSharingIndex READ getScreenIndex WRITE lSetScreenIndex NOTIFY screenIndexChanged FINAL)
    Q_PROPERTY(quint64 windowId READ getWindowId WRITE lSetWindowId NOTIFY windowIdChanged FINAL)

public:
    // SDK thread: builds the core and its model and moves the core to the GUI thread. The descriptor may be null.
    static QSharedPointer<VideoSourceDescriptorCore>
    create(const std::shared_ptr<parlovox::VideoSourceDescriptor> &descriptor);

    explicit VideoSourceDescriptorCore(const std::shared_ptr<parlovox::VideoSourceDescriptor> &descriptor);
    ~VideoSourceDescriptorCore() override;

    void setSelf(QSharedPointer<VideoSourceDescriptorCore> me);
    std::shared_ptr<VideoSourceDescriptorModel> getModel() const { return mModel; }

    int getScreenIndex() const { return mScreenIndex; }
    quint64 getWindowId() const { return mWindowId; }
    // GUI thread, from the model's reports: a screen and a window never stand together.
    void setScreenSharingDisplay(int index);
    void setWindowId(quint64 windowId);

signals:
    void windowIdChanged();
    void screenIndexChanged();
    void lSetWindowId(quint64 windowId);
    void lSetScreenIndex(int index);

private:
    int mScreenIndex = -1;
    quint64 mWindowId = 0;
    std::shared_ptr<VideoSourceDescriptorModel> mModel;
    QSharedPointer<SafeConnection<VideoSourceDescriptorCore, VideoSourceDescriptorModel>> mConnection;
};
