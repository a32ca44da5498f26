#pragma once

#include "AbstractObject.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>

#include <memory>

namespace parlovox {
class VideoSourceDescriptor;
}

// What a call shares, in the SDK thread: one engine descriptor of a screen (by number) or a window (by id).
class VideoSourceDescriptorModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(VideoSourceDescriptorModel)

public:
    explicit VideoSourceDescriptorModel(std::shared_ptr<parlovox::VideoSourceDescriptor> descriptor = nullptr);

    // -1 unless a screen is shared.
    int getScreenIndex() const;
    // The descriptor's value whatever it shares (a screen's number for a screen); 0 without descriptor.
    quint64 getWindowId() const;
    ParlovoxEnums::VideoSourceScreenSharingType getScreenSharingType() const;
    void setScreenSharingDisplay(int index);
    void setScreenSharingWindow(quint64 windowId);
    std::shared_ptr<parlovox::VideoSourceDescriptor> getVideoSourceDescriptor() const { return mDescriptor; }

signals:
    void videoDescriptorChanged();

private:
    void ensureDescriptor();

    std::shared_ptr<parlovox::VideoSourceDescriptor> mDescriptor;
    int mScreenIndex = -1;
};
