#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>

#include <memory>

#include <parlovox/participant_device.hh>

// One device of a conference member in the SDK thread: its events become signals, and its figures are asked from
// the engine when they are wanted. Camera items reach the device itself through getMonitor.
class ParticipantDeviceModel : public ::Listener<parlovox::ParticipantDevice, parlovox::ParticipantDeviceListener>,
                               public parlovox::ParticipantDeviceListener,
                               public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantDeviceModel)

public:
    explicit ParticipantDeviceModel(const std::shared_ptr<parlovox::ParticipantDevice> &device);

    // Registers the model, held by this pointer, as the device's listener.
    void setSelf(const std::shared_ptr<ParticipantDeviceModel> &me);
    std::shared_ptr<parlovox::ParticipantDevice> getMonitor() const { return mMonitor; }

    QString getAddress() const;
    QString getDisplayName() const;
    QString getName() const;
    bool getIsMuted() const;
    bool getIsSpeaking() const;
    // Paused unless it is in the conference and not on hold.
    bool getPaused() const;
    int getSecurityLevel() const;
    ParlovoxEnums::ParticipantDeviceState getState() const;
    qint64 getTimeOfJoining() const;
    // In the conference, with its video available and sent.
    bool isVideoEnabled() const;

signals:
    void isSpeakingChanged(bool speaking);
    void isMutedChanged(bool muted);
    void stateChanged(ParlovoxEnums::ParticipantDeviceState state);
    void streamCapabilityChanged(parlovox::StreamType streamType);
    void streamAvailabilityChanged(parlovox::StreamType streamType);

private:
    void onIsSpeakingChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device, bool speaking) override;
    void onIsMuted(const std::shared_ptr<parlovox::ParticipantDevice> &device, bool muted) override;
    void onStateChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                        parlovox::ParticipantDevice::State state) override;
    void onStreamCapabilityChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                   parlovox::MediaDirection direction, parlovox::StreamType type) override;
    void onStreamAvailabilityChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device, bool available,
                                     parlovox::StreamType type) override;
};
