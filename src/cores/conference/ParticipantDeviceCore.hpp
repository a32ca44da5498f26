/*
 * Holds GUI-side copies of one device's identity and live flags, so that a QML binding reads a
 * plain member instead of calling the SDK. Identity, such as the names and addresses, is exposed
 * as CONSTANT, while the flags that change during a conference have a notify signal. The core
 * shares ownership of its ParticipantDeviceModel and is tied to it by a SafeConnection, the bridge
 * between the GUI thread and the SDK thread.
 */
#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/conference/ParticipantDeviceModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <ctime>
#include <memory>

// One device of a conference member as the interface sees it, in the GUI thread; its flags follow the device.
class ParticipantDeviceCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ParticipantDeviceCore)

    Q_PROPERTY(QString displayName READ getDisplayName CONSTANT FINAL)
    Q_PROPERTY(QString name READ getName CONSTANT FINAL)
    Q_PROPERTY(QString address READ getAddress CONSTANT FINAL)
    Q_PROPERTY(QString uniqueAddress READ getUniqueAddress CONSTANT FINAL)
    Q_PROPERTY(int securityLevel READ getSecurityLevel NOTIFY securityLevelChanged FINAL)
    Q_PROPERTY(time_t timeOfJoining READ getTimeOfJoining CONSTANT FINAL)
    Q_PROPERTY(bool videoEnabled READ isVideoEnabled NOTIFY videoEnabledChanged FINAL)
    Q_PROPERTY(bool isMe READ isMe CONSTANT FINAL)
    Q_PROPERTY(bool isLocal READ isLocal WRITE setIsLocal NOTIFY isLocalChanged FINAL)
    Q_PROPERTY(bool isPaused READ isPaused WRITE setPaused NOTIFY isPausedChanged FINAL)
    Q_PROPERTY(bool isSpeaking READ isSpeaking WRITE setIsSpeaking NOTIFY isSpeakingChanged FINAL)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ParticipantDeviceState state READ getState WRITE setState NOTIFY stateChanged FINAL)

public:
    // SDK thread: builds the core and its model, wires them and moves the core to the GUI thread.
    static QSharedPointer<ParticipantDeviceCore> create(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                                        const bool &isMe);

    ParticipantDeviceCore(const std::shared_ptr<parlovox::ParticipantDevice> &device, const bool &isMe);
    ~ParticipantDeviceCore() override;

    void setSelf(QSharedPointer<ParticipantDeviceCore> me);
    // Fixed for the core's life; used in the SDK thread only.
    std::shared_ptr<ParticipantDeviceModel> getModel() const { return mParticipantDeviceModel; }

    QString getDisplayName() const { return mDisplayName; }
    QString getName() const { return mName; }
    QString getAddress() const { return mAddress; }
    // ParticipantDeviceList finds the row to remove by comparing this text exactly with the
    // address the engine reports, so both must keep the same textual form.
    QString getUniqueAddress() const { return mUniqueAddress; }
    int getSecurityLevel() const { return mSecurityLevel; }
    time_t getTimeOfJoining() const { return mTimeOfJoining; }
    bool isVideoEnabled() const { return mIsVideoEnabled; }
    bool isMe() const { return mIsMe; }
    bool isLocal() const { return mIsLocal; }
    bool isPaused() const { return mIsPaused; }
    bool isSpeaking() const { return mIsSpeaking; }
    bool isMuted() const { return mIsMuted; }
    ParlovoxEnums::ParticipantDeviceState getState() const { return mState; }

    void setIsLocal(bool local);
    void setPaused(bool paused);
    void setIsSpeaking(bool speaking);
    // The property has no WRITE accessor, so QML can watch the value but not assign it; video and
    // security level work the same way, whereas pause, speaking, local and state can be written
    // from QML.
    void setIsMuted(bool muted);
    void setState(ParlovoxEnums::ParticipantDeviceState state);
    void setIsVideoEnabled(bool enabled);
    void setSecurityLevel(int level);
    // Present clears the pause and OnHold sets it; every other state leaves it.
    void onStateChanged(ParlovoxEnums::ParticipantDeviceState state);

signals:
    // These signals carry no value: a binding reacts by calling the getter again, so the member
    // must hold its new value before the signal is emitted.
    void securityLevelChanged();
    void videoEnabledChanged();
    void isPausedChanged();
    void isSpeakingChanged();
    void isMutedChanged();
    void isLocalChanged();
    void stateChanged();

private:
    // Exposed as CONSTANT, like the other three strings: QML gets no signal for them, so they must
    // be filled in before QML first reads the core.
    QString mName;
    QString mDisplayName;
    QString mUniqueAddress;
    QString mAddress;
    bool mIsMe = false;
    bool mIsLocal = false;
    bool mIsVideoEnabled = false;
    bool mIsMuted = false;
    bool mIsPaused = false;
    bool mIsSpeaking = false;
    // Joining is the starting value, held until a real state is stored.
    ParlovoxEnums::ParticipantDeviceState mState = ParlovoxEnums::ParticipantDeviceState::Joining;
    // Copies: the GUI thread never reads the engine.
    int mSecurityLevel = 0;
    time_t mTimeOfJoining = 0;
    // Shared ownership keeps the model alive at least as long as this core.
    std::shared_ptr<ParticipantDeviceModel> mParticipantDeviceModel;
    QSharedPointer<SafeConnection<ParticipantDeviceCore, ParticipantDeviceModel>> mParticipantDeviceModelConnection;
};
