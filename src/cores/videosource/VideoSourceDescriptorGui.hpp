#pragma once

#include "AbstractObject.hpp"
#include "VideoSourceDescriptorCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of a call's shared source: QML holds and passes it, and keeps its core alive meanwhile.
class VideoSourceDescriptorGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(VideoSourceDescriptorGui)
    Q_PROPERTY(VideoSourceDescriptorCore *core READ getCore CONSTANT FINAL)

public:
    explicit VideoSourceDescriptorGui(QSharedPointer<VideoSourceDescriptorCore> core);
    ~VideoSourceDescriptorGui() override;

    VideoSourceDescriptorCore *getCore() const { return mCore.get(); }

private:
    QSharedPointer<VideoSourceDescriptorCore> mCore;
};
