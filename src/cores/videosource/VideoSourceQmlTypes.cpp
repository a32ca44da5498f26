#include "VideoSourceQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "VideoSourceDescriptorCore.hpp"
#include "VideoSourceDescriptorGui.hpp"

void VideoSourceQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<VideoSourceDescriptorCore>("VideoSourceDescriptorCore");
    QmlRegistration::registerType<VideoSourceDescriptorGui>("VideoSourceDescriptorGui");
}
