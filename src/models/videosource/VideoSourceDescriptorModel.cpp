/*
 * Wraps one engine descriptor and translates between its single untyped value and a screen number
 * or window id. The descriptor's sharing type decides how that value is read, so the getters check
 * it or fall back when there is no descriptor. The setters create the descriptor on first need,
 * write type and value together, then emit videoDescriptorChanged.
 */
#include "VideoSourceDescriptorModel.hpp"

#include <cstdint>

#include <parlovox/factory.hh>
#include <parlovox/video.hh>

VideoSourceDescriptorModel::VideoSourceDescriptorModel(std::shared_ptr<parlovox::VideoSourceDescriptor> descriptor)
    : mDescriptor(std::move(descriptor)) {
    // The number was stored widened to pointer size, so only its low 32 bits are taken back: -1
    // comes back as 0xFFFFFFFF and then as -1. For a window, mScreenIndex stays -1.
    if (mDescriptor && mDescriptor->getScreenSharingType() == parlovox::VideoSourceScreenSharingType::Display)
        mScreenIndex = static_cast<int>(static_cast<std::uint32_t>(mDescriptor->value()));
}

// The type is checked on each read because setScreenSharingWindow leaves mScreenIndex as it was:
// after screen 2 and then a window, the member still holds 2 but the answer is -1.
int VideoSourceDescriptorModel::getScreenIndex() const {
    return mDescriptor && mDescriptor->getScreenSharingType() == parlovox::VideoSourceScreenSharingType::Display
               ? mScreenIndex
               : -1;
}

quint64 VideoSourceDescriptorModel::getWindowId() const {
    return mDescriptor ? static_cast<quint64>(mDescriptor->value()) : 0;
}

// Display is also the answer without a descriptor, so the type alone does not show that a screen
// is chosen; getScreenIndex gives -1 then.
ParlovoxEnums::VideoSourceScreenSharingType VideoSourceDescriptorModel::getScreenSharingType() const {
    return ParlovoxEnums::fromSdk(mDescriptor ? mDescriptor->getScreenSharingType()
                                              : parlovox::VideoSourceScreenSharingType::Display);
}

void VideoSourceDescriptorModel::ensureDescriptor() {
    if (!mDescriptor)
        mDescriptor = parlovox::Factory::get()->createVideoSourceDescriptor();
}

void VideoSourceDescriptorModel::setScreenSharingDisplay(int index) {
    ensureDescriptor();
    if (!mDescriptor)
        return;
    // Stored before the signal, so that a slot calling getScreenIndex reads the new number. The
    // signal goes out even when the index is unchanged.
    mScreenIndex = index;
    mDescriptor->setScreenSharing(parlovox::VideoSourceScreenSharingType::Display,
                                  reinterpret_cast<void *>(static_cast<std::intptr_t>(index)));
    emit videoDescriptorChanged();
}

void VideoSourceDescriptorModel::setScreenSharingWindow(quint64 windowId) {
    // The type is compared along with the value because both kinds share one field: screen 1 and
    // window id 1 hold the same number.
    if (mDescriptor && mDescriptor->getScreenSharingType() == parlovox::VideoSourceScreenSharingType::Window &&
        static_cast<quint64>(mDescriptor->value()) == windowId)
        return;
    ensureDescriptor();
    if (!mDescriptor)
        return;
    mDescriptor->setScreenSharing(parlovox::VideoSourceScreenSharingType::Window,
                                  reinterpret_cast<void *>(static_cast<std::uintptr_t>(windowId)));
    emit videoDescriptorChanged();
}
