/*
 * Hands the registration of both descriptor types to the QML type registry while the program's
 * static objects are initialised.
 */
#include "VideoSourceQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "VideoSourceDescriptorCore.hpp"
#include "VideoSourceDescriptorGui.hpp"

void VideoSourceQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<VideoSourceDescriptorCore>("VideoSourceDescriptorCore");
    QmlRegistration::registerType<VideoSourceDescriptorGui>("VideoSourceDescriptorGui");
}

namespace {
// The constant exists for its initialiser, whose call runs before anything asks for it by name.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(VideoSourceQmlTypes::registerTypes);
} // namespace
