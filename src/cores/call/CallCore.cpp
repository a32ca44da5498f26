/*
 * Mirrors one engine call for the GUI. The constructor runs in the SDK thread and copies the
 * call's state into plain members; create then wires the core with setSelf and moves it to the
 * application's thread. From there on, model signals are read in the SDK thread and applied by
 * setters posted to the GUI thread, while the signals starting with "l" carry the GUI's requests
 * the other way. A request does not touch the members itself: they change when the model reports
 * back.
 */
#include "CallCore.hpp"

#include "App.hpp"
#include "CallStatsTexts.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <cmath>

#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/video.hh>

using ParlovoxEnums::CallState;

namespace {
// States in which the call's streams run with what was negotiated.
bool mediaRunning(parlovox::Call::State state) {
    using State = parlovox::Call::State;
    // States not listed count as not running; the constructor then takes the encryption from the
    // call's own parameters instead of the current ones.
    switch (state) {
    case State::Connected:
    case State::StreamsRunning:
    case State::Updating:
    case State::UpdatedByRemote:
    case State::Pausing:
    case State::Paused:
    case State::PausedByRemote:
    case State::Resuming:
        return true;
    default:
        return false;
    }
}

// Looks at the local side's sending half: a direction that just receives, or none at all, counts
// as no video sent.
bool sendsVideo(parlovox::MediaDirection direction) {
    return direction == parlovox::MediaDirection::SendOnly || direction == parlovox::MediaDirection::SendRecv;
}

// Copies the engine's values into a plain struct that can cross to the GUI thread. The stats must
// not be null; both callers test them first.
ZrtpStats zrtpStatsOf(const std::shared_ptr<const parlovox::CallStats> &stats) {
    ZrtpStats zrtp;
    zrtp.cipherAlgo = Utils::toQString(stats->getZrtpCipherAlgo());
    zrtp.keyAgreementAlgo = Utils::toQString(stats->getZrtpKeyAgreementAlgo());
    zrtp.hashAlgo = Utils::toQString(stats->getZrtpHashAlgo());
    zrtp.authenticationAlgo = Utils::toQString(stats->getZrtpAuthTagAlgo());
    zrtp.sasAlgo = Utils::toQString(stats->getZrtpSasAlgo());
    zrtp.isPostQuantum = stats->isZrtpKeyAgreementAlgoPostQuantum();
    return zrtp;
}

// A copy of what the call shares, for a descriptor the user edits before handing it back; null when nothing.
std::shared_ptr<parlovox::VideoSourceDescriptor> sharedSourceOf(const std::shared_ptr<parlovox::Call> &call) {
    // A null call gives null as well, so the videoDescriptorChanged handler can pass the model's
    // monitor without testing it.
    auto source = call ? call->getVideoSource() : nullptr;
    return source ? source->clone() : nullptr;
}
} // namespace

// Must be called in the SDK thread. The deleter is deleteLater because the last reference may be
// dropped in either thread, while the destructor has to run in the main one, where the core lives
// after the move.
QSharedPointer<CallCore> CallCore::create(const std::shared_ptr<parlovox::Call> &call) {
    QSharedPointer<CallCore> core(new CallCore(call), &QObject::deleteLater);
    core->setSelf(core);
    // Comes last: Qt lets an object be moved only from the thread it lives in, and setSelf may
    // start a directory search that must begin in the SDK thread.
    core->moveToThread(App::getInstance()->thread());
    return core;
}

CallCore::CallCore(const std::shared_ptr<parlovox::Call> &call) : QObject(nullptr) {
    qDebug() << "[CallCore] new" << this;
    // Keeps the QML engine from deleting a core it has been handed; its lifetime belongs to the
    // shared pointers.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    mDir = ParlovoxEnums::fromSdk(call->getDir());
    mCallModel = CallModel::create(call);
    mDuration = call->getDuration();
    // A core built for a call that has already lasted some time begins as started; with a duration
    // of 0 it waits for setDuration.
    mIsStarted = mDuration > 0;
    auto params = call->getParams();
    mLocalVideoEnabled = params && sendsVideo(params->getVideoDirection());
    // The first operand also guards the pointer: mLocalVideoEnabled is false when params is null,
    // so params is not dereferenced then.
    mCameraEnabled = mLocalVideoEnabled && params->cameraEnabled();
    qDebug() << "create call with camera enabled" << mLocalVideoEnabled << (params && params->cameraEnabled());
    auto remoteParams = call->getRemoteParams();
    // An offer without video still carries the default direction: only a video stream sends video.
    mRemoteVideoEnabled = remoteParams && remoteParams->videoEnabled() && sendsVideo(remoteParams->getVideoDirection());
    mState = ParlovoxEnums::fromSdk(call->getState());
    auto callLog = call->getCallLog();
    // The history entry's address is preferred, and the call's own serves when there is no entry
    // yet.
    auto remote = callLog ? callLog->getRemoteAddress() : call->getRemoteAddress();
    if (remote) {
        mRemoteAddress = Utils::toQString(remote->asStringUriOnly());
        mRemoteUsername = Utils::toQString(remote->getUsername());
        // The name is chosen in order: the local contact's name, then the subject of a meeting,
        // then the display name ToolModel derives from the address. Each later source is asked
        // just when the earlier ones left the name empty.
        auto contact = ToolModel::findFriendByAddress(remote);
        if (contact)
            mRemoteName = Utils::toQString(contact->getName());
        if (mRemoteName.isEmpty())
            mRemoteName = meetingSubjectOf(*call);
        if (mRemoteName.isEmpty())
            mRemoteName = ToolModel::getDisplayName(remote);
        auto engine = CoreModel::getInstance()->getCore();
        // Remote directories are worth asking when no local contact matched and at least one
        // directory is configured. The search itself waits for setSelf, because its connection
        // needs the shared pointer to this core.
        mShouldFindRemoteFriend = !contact && engine && !engine->getRemoteContactDirectories().empty();
    }
    if (callLog) {
        if (auto local = callLog->getLocalAddress())
            mLocalAddress = Utils::toQString(local->asStringUriOnly());
        mStatus = ParlovoxEnums::fromSdk(callLog->getStatus());
    }
    mTransferState = ParlovoxEnums::fromSdk(call->getTransferState());
    // Read through the model, which therefore has to be created earlier in this constructor.
    mLocalToken = Utils::toQString(mCallModel->getLocalAuthenticationToken());
    mRemoteTokens = mCallModel->getRemoteAuthenticationTokens();
    // A core built for a running call shows what its media use: a call answered as its peer offered, as a group
    // call's creator answers the server, uses another encryption than its own parameters ask.
    auto inForce = call->getCurrentParams();
    // For example, in StreamsRunning, with parameters that ask for None and current ones that say
    // Srtp, mEncryption starts as Srtp. In a state outside mediaRunning the same call would start
    // as None.
    auto used = inForce && mediaRunning(call->getState()) ? inForce : params;
    mEncryption = used ? ParlovoxEnums::fromSdk(used->getMediaEncryption()) : ParlovoxEnums::MediaEncryption::None;
    mIsMismatch = call->getZrtpCacheMismatchFlag();
    // A core rebuilt for a running call shows the verification the engine already holds.
    mTokenVerified = call->getAuthenticationTokenVerified();
    // The algorithms are read just for ZRTP; with another encryption mZrtpStats keeps its default
    // values.
    if (mEncryption == ParlovoxEnums::MediaEncryption::Zrtp) {
        if (auto stats = call->getStats(parlovox::StreamType::Audio))
            mZrtpStats = zrtpStatsOf(stats);
    }
    auto conference = call->getConference();
    mIsConference = conference != nullptr;
    if (conference)
        mConferenceCore = ConferenceCore::create(conference);
    // Inside a conference the mute state is the conference's, not that of the single call.
    mMicrophoneMuted = conference ? conference->getMicrophoneMuted() : call->getMicrophoneMuted();
    mSpeakerMuted = call->getSpeakerMuted();
    mPaused = mState == CallState::Pausing || mState == CallState::Paused || mState == CallState::PausedByRemote;
    // The engine tells whether it records in the negotiated parameters.
    auto current = call->getCurrentParams();
    mRecording = current && current->isRecording();
    mRemoteRecording = remoteParams && remoteParams->isRecording();
    mMicroVolume = call->getRecordVolume();
    // The same condition as in onStateChanged, so a core built in the middle of a call agrees with
    // one that followed its state changes.
    mRecordable = mState == CallState::StreamsRunning;
    mVideoSourceDescriptor = VideoSourceDescriptorCore::create(sharedSourceOf(call));
    // A starting value from the settings; conferenceVideoLayoutChanged replaces it when the model
    // reports another layout.
    mConferenceVideoLayout =
        static_cast<ParlovoxEnums::ConferenceLayout>(SettingsModel::getInstance()->getDefaultConferenceLayout());
}

// Makes a new wrapper on each call around the shared conference core, and returns null outside a
// conference.
ConferenceGui *CallCore::getConferenceGui() const {
    return mConferenceCore ? new ConferenceGui(mConferenceCore) : nullptr;
}

// Also a new wrapper on each call. The core inside is a copy of the call's source, so editing it
// changes nothing in the call until it is sent with lSetVideoSourceDescriptor.
VideoSourceDescriptorGui *CallCore::getVideoSourceDescriptor() const {
    return new VideoSourceDescriptorGui(mVideoSourceDescriptor);
}

void CallCore::setVideoSourceDescriptor(QSharedPointer<VideoSourceDescriptorCore> descriptor) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Compares pointers, not contents: every videoDescriptorChanged brings a newly created core,
    // so it is taken over and signalled even if it describes the same source.
    if (descriptor == mVideoSourceDescriptor)
        return;
    mVideoSourceDescriptor = std::move(descriptor);
    emit videoSourceDescriptorChanged();
}

CallCore::~CallCore() {
    qDebug() << "[CallCore] delete" << this;
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The models may outlive this core for a while, so they are told to stop listening to the
    // engine here. The search model exists only if findRemoteFriend ran.
    if (mRemoteMagicSearchModel)
        mRemoteMagicSearchModel->removeListener();
    if (mCallModel)
        mCallModel->removeListener();
}

// Links core and model in both directions. Handlers of model signals run in the SDK thread, read
// what they need there and post a setter with invokeToCore; handlers of the core's own requests
// post the work with invokeToModel. A new link should keep this split, since the setters and the
// engine calls each belong to one thread.
void CallCore::setSelf(QSharedPointer<CallCore> me) {
    mCallModelConnection = SafeConnection<CallCore, CallModel>::create(me, mCallModel);
    auto connection = mCallModelConnection.get();
    CallCore *core = this;
    // Model notifications: read the engine here, in the SDK thread, and apply plain values in the GUI thread.
    connection->makeConnectToCore(&CallModel::durationChanged, [connection, core](int duration) {
        connection->invokeToCore([core, duration]() { core->setDuration(duration); });
    });
    connection->makeConnectToCore(&CallModel::qualityUpdated, [connection, core](float quality) {
        connection->invokeToCore([core, quality]() { core->setQuality(quality); });
    });
    connection->makeConnectToCore(&CallModel::errorMessageChanged, [connection, core](const QString &error) {
        connection->invokeToCore([core, error]() { core->setLastErrorMessage(error); });
    });
    connection->makeConnectToCore(
        &CallModel::stateChanged, [connection, core](const std::shared_ptr<parlovox::Call> &call,
                                                     parlovox::Call::State state, const std::string &) {
            auto conference = call ? call->getConference() : nullptr;
            const bool isConference = conference != nullptr;
            const QString subject = conference ? Utils::toQString(conference->getSubject()) : QString();
            // Left empty when the remote address belongs to a known contact, so that a meeting's
            // subject does not replace the contact's name. The lookup and the subject both need
            // the engine, hence their place before the hop.
            const QString meeting =
                call && !ToolModel::findFriendByAddress(call->getRemoteAddress()) ? meetingSubjectOf(*call) : QString();
            connection->invokeToCore([core, state, isConference, subject, meeting]() {
                core->onStateChanged(ParlovoxEnums::fromSdk(state), isConference, subject);
                core->showMeetingName(meeting);
            });
            // Posted after onStateChanged, so whoever reacts to the core's stateChanged already
            // finds the recordable, paused and conference values that belong to the new state.
            connection->invokeToCore([core, state]() { core->setState(ParlovoxEnums::fromSdk(state)); });
        });
    connection->makeConnectToModel(&CallCore::lSetPaused, [connection, core](bool paused) {
        connection->invokeToModel([core, paused]() { core->getModel()->setPaused(paused); });
    });
    connection->makeConnectToModel(&CallCore::lTransferCall, [connection, core](QString address) {
        connection->invokeToModel([core, address]() {
            // Text that cannot be interpreted as an address gives null, and no transfer is
            // started.
            if (auto target = ToolModel::interpretUrl(address))
                core->getModel()->transferTo(target);
        });
    });
    connection->makeConnectToModel(&CallCore::lTransferCallToAnother, [connection, core](QString uri) {
        connection->invokeToModel([core, uri]() {
            // The other call is found by its remote address at the time the request runs; if it
            // has ended meanwhile, nothing happens.
            if (auto other = ToolModel::getCallByRemoteAddress(uri))
                core->getModel()->transferToAnother(other);
        });
    });
    connection->makeConnectToCore(
        &CallModel::transferStateChanged,
        [connection, core](const std::shared_ptr<parlovox::Call> &, parlovox::Call::State state) {
            connection->invokeToCore([core, state]() { core->setTransferState(ParlovoxEnums::fromSdk(state)); });
        });
    connection->makeConnectToModel(&CallCore::lAccept, [connection, core](bool withVideo) {
        connection->invokeToModel([core, withVideo]() { core->getModel()->accept(withVideo); });
    });
    connection->makeConnectToModel(&CallCore::lDecline, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->decline(); });
    });
    connection->makeConnectToModel(&CallCore::lTerminate, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->terminate(); });
    });
    connection->makeConnectToModel(&CallCore::lTerminateAllCalls, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->terminateAllCalls(); });
    });
    connection->makeConnectToModel(&CallCore::lSendDtmf, [connection, core](QString dtmf) {
        connection->invokeToModel([core, dtmf]() { core->getModel()->sendDtmf(dtmf); });
    });

    // Screen sharing: the chosen source goes to the call, and a fresh copy of the call's source comes back.
    connection->makeConnectToModel(
        &CallCore::lSetVideoSourceDescriptor, [connection, core](VideoSourceDescriptorGui *descriptor) {
            // The model is taken out of the GUI wrapper before the hop, so the SDK thread does not
            // touch the wrapper. A null descriptor is passed on as a null model.
            auto descriptorCore = descriptor ? descriptor->getCore() : nullptr;
            auto model = descriptorCore ? descriptorCore->getModel() : nullptr;
            connection->invokeToModel([core, model]() { core->getModel()->setVideoSourceDescriptorModel(model); });
        });
    connection->makeConnectToCore(&CallModel::videoDescriptorChanged, [connection, core]() {
        auto descriptor = VideoSourceDescriptorCore::create(sharedSourceOf(core->getModel()->getMonitor()));
        connection->invokeToCore([core, descriptor]() { core->setVideoSourceDescriptor(descriptor); });
    });

    // Audio, video and recording.
    connection->makeConnectToModel(&CallCore::lSetMicrophoneMuted, [connection, core](bool isMuted) {
        connection->invokeToModel([core, isMuted]() { core->getModel()->setMicrophoneMuted(isMuted); });
    });
    connection->makeConnectToCore(&CallModel::microphoneMutedChanged, [connection, core](bool isMuted) {
        connection->invokeToCore([core, isMuted]() { core->setMicrophoneMuted(isMuted); });
    });
    connection->makeConnectToModel(&CallCore::lSetSpeakerMuted, [connection, core](bool muted) {
        connection->invokeToModel([core, muted]() { core->getModel()->setSpeakerMuted(muted); });
    });
    connection->makeConnectToCore(&CallModel::speakerMutedChanged, [connection, core](bool isMuted) {
        connection->invokeToCore([core, isMuted]() { core->setSpeakerMuted(isMuted); });
    });
    // The camera takes the full round trip: this request asks the model, and mCameraEnabled
    // follows when cameraEnabledChanged comes back. The microphone and the speaker work the same
    // way.
    connection->makeConnectToModel(&CallCore::lSetCameraEnabled, [connection, core](bool enabled) {
        connection->invokeToModel([core, enabled]() { core->getModel()->setCameraEnabled(enabled); });
    });
    connection->makeConnectToCore(&CallModel::cameraEnabledChanged, [connection, core](bool enabled) {
        connection->invokeToCore([core, enabled]() { core->setCameraEnabled(enabled); });
    });
    connection->makeConnectToCore(&CallModel::localVideoEnabledChanged, [connection, core](bool enabled) {
        connection->invokeToCore([core, enabled]() { core->setLocalVideoEnabled(enabled); });
    });
    connection->makeConnectToCore(&CallModel::remoteVideoEnabledChanged, [connection, core](bool enabled) {
        connection->invokeToCore([core, enabled]() { core->setRemoteVideoEnabled(enabled); });
    });
    connection->makeConnectToCore(&CallModel::microphoneVolumeChanged, [connection, core](float volume) {
        connection->invokeToCore([core, volume]() { core->setMicrophoneVolume(volume); });
    });
    connection->makeConnectToModel(&CallCore::lSetInputAudioDevice, [connection, core](QString id) {
        connection->invokeToModel([core, id]() {
            // The identifier is resolved among devices able to record, and for the output among
            // those able to play. An identifier that matches none leaves the call's device as it
            // is.
            if (auto device = ToolModel::findAudioDevice(id, parlovox::AudioDevice::Capabilities::Record))
                core->getModel()->setInputAudioDevice(device);
        });
    });
    connection->makeConnectToModel(&CallCore::lSetOutputAudioDevice, [connection, core](QString id) {
        connection->invokeToModel([core, id]() {
            if (auto device = ToolModel::findAudioDevice(id, parlovox::AudioDevice::Capabilities::Play))
                core->getModel()->setOutputAudioDevice(device);
        });
    });
    connection->makeConnectToModel(&CallCore::lStartRecording, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->startRecording(); });
    });
    connection->makeConnectToModel(&CallCore::lStopRecording, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->stopRecording(); });
    });
    connection->makeConnectToCore(
        &CallModel::recordingChanged, [connection, core](const std::shared_ptr<parlovox::Call> &, bool recording) {
            // The path is read together with the change, in the SDK thread, because
            // onRecordingChanged shows it in the message once a recording has ended.
            const QString file = Utils::toQString(core->getModel()->getRecordFile());
            connection->invokeToCore([core, recording, file]() { core->onRecordingChanged(recording, file); });
        });
    connection->makeConnectToCore(&CallModel::remoteRecording,
                                  [connection, core](const std::shared_ptr<parlovox::Call> &call, bool recording) {
                                      auto conference = call ? call->getConference() : nullptr;
                                      // Two separate facts arrive with one signal: whether the
                                      // remote side records, and whether the conference itself
                                      // does. The second is applied to the conference core, if
                                      // there still is one when the GUI thread gets there.
                                      const bool conferenceRecording = conference && conference->isRecording();
                                      connection->invokeToCore([core, recording, conferenceRecording]() {
                                          core->setRemoteRecording(recording);
                                          if (core->mConferenceCore)
                                              core->mConferenceCore->setIsRecording(conferenceRecording);
                                      });
                                  });

    // Encryption and verification of the short authentication string.
    connection->makeConnectToModel(&CallCore::lCheckAuthenticationTokenSelected, [connection, core](QString token) {
        connection->invokeToModel([core, token]() { core->getModel()->checkAuthenticationToken(token); });
    });
    connection->makeConnectToModel(&CallCore::lSkipZrtpAuthentication, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->skipZrtpAuthentication(); });
    });
    connection->makeConnectToCore(&CallModel::authenticationTokenVerified,
                                  [connection, core](const std::shared_ptr<parlovox::Call> &, bool verified) {
                                      connection->invokeToCore(
                                          [core, verified]() { core->onAuthenticationTokenVerified(verified); });
                                  });
    connection->makeConnectToCore(
        &CallModel::encryptionChanged,
        [connection, core](const std::shared_ptr<parlovox::Call> &call, bool, const std::string &) {
            auto model = core->getModel();
            // The encryption is read from the current parameters, what is in force now, and the
            // signal's own flag and text are ignored. Without current parameters it counts as
            // None.
            auto current = call->getCurrentParams();
            const auto encryption =
                current ? ParlovoxEnums::fromSdk(current->getMediaEncryption()) : ParlovoxEnums::MediaEncryption::None;
            const bool verified = model->getAuthenticationTokenVerified();
            const bool mismatch = model->getZrtpCacheMismatchFlag();
            const QString localToken = Utils::toQString(model->getLocalAuthenticationToken());
            const QStringList remoteTokens = model->getRemoteAuthenticationTokens();
            // The encryption is set last: whoever reacts to its securityUpdated finds the tokens,
            // the mismatch flag and the verification of the same moment already in place.
            connection->invokeToCore([core, encryption, verified, mismatch, localToken, remoteTokens]() {
                core->setLocalToken(localToken);
                core->setRemoteTokens(remoteTokens);
                core->setIsMismatch(mismatch);
                core->setTokenVerified(verified);
                core->setEncryption(encryption);
            });
            auto params = call->getParams();
            auto stats = call->getAudioStats();
            if (params && params->getMediaEncryption() == parlovox::MediaEncryption::ZRTP && stats) {
                // Travels in a post of its own after the encryption, so zrtpStatsChanged can
                // follow securityUpdated as a second step.
                const ZrtpStats zrtp = zrtpStatsOf(stats);
                connection->invokeToCore([core, zrtp]() { core->setZrtpStats(zrtp); });
            }
        });

    // Conference, its layout, and statistics.
    connection->makeConnectToCore(&CallModel::conferenceChanged, [connection, core]() {
        auto model = core->getModel();
        auto call = model->getMonitor();
        auto conference = call ? call->getConference() : nullptr;
        QSharedPointer<ConferenceCore> conferenceCore;
        if (conference) {
            // A conference shows its members' video: the call asks for it before the conference is shown.
            if (!model->videoEnabled())
                model->enableVideo(true);
            conferenceCore = ConferenceCore::create(conference);
        }
        // Without a conference the pointer stays null, and setConference then clears both the
        // conference core and the conference flag.
        connection->invokeToCore([core, conferenceCore]() { core->setConference(conferenceCore); });
    });
    connection->makeConnectToModel(
        &CallCore::lSetConferenceVideoLayout, [connection, core](ParlovoxEnums::ConferenceLayout layout) {
            connection->invokeToModel([core, layout]() { core->getModel()->changeConferenceVideoLayout(layout); });
        });
    connection->makeConnectToCore(
        &CallModel::conferenceVideoLayoutChanged, [connection, core](ParlovoxEnums::ConferenceLayout layout) {
            connection->invokeToCore([core, layout]() { core->setConferenceVideoLayout(layout); });
        });
    connection->makeConnectToCore(&CallModel::statsUpdated,
                                  [connection, core](const std::shared_ptr<parlovox::Call> &call,
                                                     const std::shared_ptr<const parlovox::CallStats> &stats) {
                                      if (!stats)
                                          return;
                                      // The statistics object just tells which stream was updated;
                                      // the texts are built from the call in the SDK thread and
                                      // cross over as plain values. Streams other than audio and
                                      // video are ignored.
                                      if (stats->getType() == parlovox::StreamType::Audio) {
                                          const AudioStats audio = CallStatsTexts::audioStatsOf(call);
                                          connection->invokeToCore([core, audio]() { core->setAudioStats(audio); });
                                      } else if (stats->getType() == parlovox::StreamType::Video) {
                                          const VideoStats video = CallStatsTexts::videoStatsOf(call);
                                          connection->invokeToCore([core, video]() { core->setVideoStats(video); });
                                      }
                                  });

    // Started at the end, when the model's links are in place, and still in the SDK thread as
    // findRemoteFriend demands.
    if (mShouldFindRemoteFriend)
        findRemoteFriend(me);
}

// Looks for a better remote name in the remote directories. The search model and its connection
// are kept in members, because the results arrive later, after this method has returned.
void CallCore::findRemoteFriend(QSharedPointer<CallCore> me) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto search = CoreModel::getInstance()->getCore()->createMagicSearch();
    search->setLimitedSearch(true);
    mRemoteMagicSearchModel = MagicSearchModel::create(search);
    mRemoteMagicSearchConnection = SafeConnection<CallCore, MagicSearchModel>::create(me, mRemoteMagicSearchModel);
    auto connection = mRemoteMagicSearchConnection.get();
    CallCore *core = this;
    // Copied, because the handler runs in the SDK thread while the core and its members live in
    // the GUI thread by then.
    const QString remoteAddress = mRemoteAddress;
    connection->makeConnectToCore(
        &MagicSearchModel::searchResultsReceived,
        [connection, core, remoteAddress](const std::list<std::shared_ptr<parlovox::SearchResult>> &results) {
            Thread::mustBeInParlovoxThread(core->log().arg(Q_FUNC_INFO));
            QString name;
            // The local contacts are asked again, as one may have appeared since the constructor
            // looked. After that come the friend of the first result and then the display name of
            // its address; further results are not considered.
            auto contact = ToolModel::findFriendByAddress(remoteAddress);
            const auto first = results.empty() ? nullptr : results.front();
            if (!contact && first)
                contact = first->getFriend();
            if (contact)
                name = Utils::toQString(contact->getName());
            else if (first && first->getAddress())
                name = Utils::toQString(first->getAddress()->getDisplayName());
            if (name.isEmpty() && first && first->getAddress())
                name = Utils::toQString(first->getAddress()->getUsername());
            // Without any name the one chosen in the constructor stays.
            if (name.isEmpty())
                return;
            // mRemoteName is compared and written in the GUI thread, where QML reads it.
            connection->invokeToCore([core, name]() {
                Thread::mustBeInMainThread(core->log().arg(Q_FUNC_INFO));
                if (core->mRemoteName == name)
                    return;
                core->mRemoteName = name;
                emit core->remoteNameChanged();
            });
        });
    auto settings = SettingsModel::getInstance();
    const bool ldap = settings->getUsernameOnlyForLdapLookupsInCalls();
    const bool cardDav = settings->getUsernameOnlyForCardDAVLookupsInCalls();
    // With neither setting the whole address is looked up in both kinds of directory.
    int flags = parlovox::MagicSearch::LdapServers | parlovox::MagicSearch::RemoteCardDAV;
    // With the LDAP setting alone, flags becomes LdapServers and the username is searched; with
    // both settings, both kinds of directory are asked, still by username. A kind whose setting is
    // off is left out as soon as the other one is on.
    if (ldap || cardDav)
        flags = (ldap ? parlovox::MagicSearch::LdapServers : 0) | (cardDav ? parlovox::MagicSearch::RemoteCardDAV : 0);
    // The search starts after the results handler is connected, so no answer can come before
    // someone listens.
    mRemoteMagicSearchModel->search(ldap || cardDav ? mRemoteUsername : mRemoteAddress, flags,
                                    ParlovoxEnums::MagicSearchAggregation::Friend, -1);
}

// The text for ZRTP depends on mZrtpStats as well, so it can change with zrtpStatsChanged while
// mEncryption stays the same.
QString CallCore::getEncryptionString() const {
    switch (mEncryption) {
    case ParlovoxEnums::MediaEncryption::None:
        return tr("media_encryption_none");
    case ParlovoxEnums::MediaEncryption::Srtp:
        return tr("media_encryption_srtp");
    case ParlovoxEnums::MediaEncryption::Zrtp:
        return mZrtpStats.isPostQuantum ? tr("media_encryption_post_quantum") : tr("media_encryption_zrtp");
    case ParlovoxEnums::MediaEncryption::Dtls:
        return tr("media_encryption_dtls");
    }
    // Reached just for a value outside the cases above, and gives an empty text.
    return QString();
}

// A meeting or a group call is known by its subject, also when joining it fails and no conference is made. A call
// placed here has its history entry only once it has been sent.
QString CallCore::meetingSubjectOf(const parlovox::Call &call) {
    // Either step may be missing: without a history entry or without conference information the
    // subject is empty, which the callers take as "no meeting" and keep or choose another name.
    const auto callLog = call.getCallLog();
    const auto info = callLog ? callLog->getConferenceInfo() : nullptr;
    return info ? Utils::toQString(info->getSubject()) : QString();
}

// An empty subject means there is nothing better to show, so it does not erase the present name.
void CallCore::showMeetingName(const QString &subject) {
    if (subject.isEmpty() || subject == mRemoteName)
        return;
    mRemoteName = subject;
    emit remoteNameChanged();
}

void CallCore::onStateChanged(CallState state, bool isConference, const QString &subject) {
    qDebug().noquote() << log().arg(QStringLiteral("::onStateChanged")) << state;
    // Recording can begin only while the streams run, so any other state, a pause included, takes
    // the possibility away.
    setRecordable(state == CallState::StreamsRunning);
    setPaused(state == CallState::Paused || state == CallState::PausedByRemote);
    if (mConferenceCore)
        mConferenceCore->setSubject(subject);
    setIsConference(isConference);
}

// Tells the four cases apart by the value before and after. From off to on, or on to on, just the
// flag is handled; off to off means a start that failed and is logged; on to off is a finished
// recording, the one case that shows the message with the file.
void CallCore::onRecordingChanged(bool recording, const QString &recordFile) {
    // Saved before setRecording overwrites it, since the choice below needs the earlier value.
    const bool wasRecording = mRecording;
    setRecording(recording);
    if (!wasRecording || recording) {
        if (!recording)
            qWarning().noquote() << log().arg(QStringLiteral("Recording did not start."));
        return;
    }
    // Recordings are stopped from the calls window, so it is open; without it the main window shows the message.
    auto window = App::getInstance()->getCallsWindow();
    Utils::showInformationPopup(tr("call_record_end_message"), tr("call_record_saved_in_file_message").arg(recordFile),
                                true, window);
}

// A check that fails is shown as a mismatch, and one that succeeds clears an earlier mismatch.
void CallCore::onAuthenticationTokenVerified(bool verified) {
    setTokenVerified(verified);
    setIsMismatch(!verified);
    // Sent on every result, even when neither flag changed, so a second failed check in a row is
    // still noticed by the GUI.
    emit tokenVerified();
}

// Defines a setter that stores and signals just when the value differs, which needs an operator==
// on the type; the statistics structs are compared whole. Setters that check the thread, log, pass
// the value with the signal or update another member are written out below instead.
#define QUILBEX7_CALL_SETTER(Setter, Type, member, signal)                                                             \
    void CallCore::Setter(Type value) {                                                                                \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        emit signal();                                                                                                 \
    }

// Encryption, verification and mismatch share securityUpdated, so one encryptionChanged from the
// model can raise it up to three times, once for each value that really changed.
QUILBEX7_CALL_SETTER(setTransferState, ParlovoxEnums::CallState, mTransferState, transferStateChanged)
QUILBEX7_CALL_SETTER(setLastErrorMessage, const QString &, mLastErrorMessage, lastErrorMessageChanged)
QUILBEX7_CALL_SETTER(setIsStarted, bool, mIsStarted, isStartedChanged)
QUILBEX7_CALL_SETTER(setSpeakerMuted, bool, mSpeakerMuted, speakerMutedChanged)
QUILBEX7_CALL_SETTER(setMicrophoneMuted, bool, mMicrophoneMuted, microphoneMutedChanged)
QUILBEX7_CALL_SETTER(setPaused, bool, mPaused, pausedChanged)
QUILBEX7_CALL_SETTER(setEncryption, ParlovoxEnums::MediaEncryption, mEncryption, securityUpdated)
QUILBEX7_CALL_SETTER(setTokenVerified, bool, mTokenVerified, securityUpdated)
QUILBEX7_CALL_SETTER(setIsMismatch, bool, mIsMismatch, securityUpdated)
QUILBEX7_CALL_SETTER(setLocalToken, const QString &, mLocalToken, localTokenChanged)
QUILBEX7_CALL_SETTER(setRemoteTokens, const QStringList &, mRemoteTokens, remoteTokensChanged)
QUILBEX7_CALL_SETTER(setRecording, bool, mRecording, recordingChanged)
QUILBEX7_CALL_SETTER(setRemoteRecording, bool, mRemoteRecording, remoteRecordingChanged)
QUILBEX7_CALL_SETTER(setRecordable, bool, mRecordable, recordableChanged)
QUILBEX7_CALL_SETTER(setZrtpStats, const ZrtpStats &, mZrtpStats, zrtpStatsChanged)
QUILBEX7_CALL_SETTER(setAudioStats, const AudioStats &, mAudioStats, audioStatsChanged)
QUILBEX7_CALL_SETTER(setVideoStats, const VideoStats &, mVideoStats, videoStatsChanged)
#undef QUILBEX7_CALL_SETTER

void CallCore::setStatus(ParlovoxEnums::CallStatus status) {
    // The check comes before the comparison, so a call from the wrong thread is caught even when
    // the value is the same.
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mStatus == status)
        return;
    mStatus = status;
    emit statusChanged(status);
}

void CallCore::setState(ParlovoxEnums::CallState state) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mState == state)
        return;
    // Stored after the comparison, so a repeated state cannot overwrite it: after StreamsRunning,
    // Paused, Paused it still holds StreamsRunning.
    mPreviousState = mState;
    mState = state;
    emit stateChanged(state);
}

void CallCore::setDuration(int duration) {
    if (mDuration == duration)
        return;
    mDuration = duration;
    // Updated before durationChanged is sent, so its receivers see both values agree. The step
    // from 0 to 1 marks the call as started; later seconds leave the flag alone and send just the
    // duration.
    setIsStarted(duration > 0);
    emit durationChanged(duration);
}

void CallCore::setQuality(float quality) {
    // NaN is never equal to itself, so a NaN quality is stored and signalled each time it comes,
    // whereas receiving 3.5 twice signals once.
    if (mQuality == quality && !std::isnan(quality) && !std::isnan(mQuality))
        return;
    mQuality = quality;
    emit qualityChanged(quality);
}

void CallCore::setRemoteVideoEnabled(bool enabled) {
    if (mRemoteVideoEnabled == enabled)
        return;
    mRemoteVideoEnabled = enabled;
    emit remoteVideoEnabledChanged(enabled);
}

void CallCore::setLocalVideoEnabled(bool enabled) {
    if (mLocalVideoEnabled == enabled)
        return;
    mLocalVideoEnabled = enabled;
    qDebug().noquote() << log().arg(QStringLiteral("LocalVideoEnabled: ")) << enabled;
    emit localVideoEnabledChanged();
}

// Changes what is shown, not the camera: calling it directly would leave the call as it was. The
// request is lSetCameraEnabled.
void CallCore::setCameraEnabled(bool enabled) {
    if (mCameraEnabled == enabled)
        return;
    mCameraEnabled = enabled;
    qDebug().noquote() << log().arg(QStringLiteral("CameraEnabled: ")) << enabled;
    emit cameraEnabledChanged();
}

void CallCore::setMicrophoneVolume(float volume) {
    // Follows the same rule as setQuality: an equal volume is dropped, a NaN is passed on each
    // time.
    if (mMicroVolume == volume && !std::isnan(volume) && !std::isnan(mMicroVolume))
        return;
    mMicroVolume = volume;
    emit microphoneVolumeChanged();
}

void CallCore::setConference(const QSharedPointer<ConferenceCore> &conference) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Compares pointers, so a new core for the same conference replaces the old one and is
    // signalled.
    if (mConferenceCore == conference)
        return;
    mConferenceCore = conference;
    qDebug() << "[CallCore] Set conference : " << mConferenceCore;
    // Set before conferenceChanged is sent, so its receivers already read the flag that fits the
    // new conference.
    setIsConference(mConferenceCore != nullptr);
    emit conferenceChanged();
}

// Reached both from setConference and from onStateChanged. Whichever comes first sends the signal,
// and the other finds the value in place and stays silent.
void CallCore::setIsConference(bool isConference) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsConference == isConference)
        return;
    mIsConference = isConference;
    emit isConferenceChanged();
}

// Receives the layout the model reports; the user's choice goes out with lSetConferenceVideoLayout
// and does not change the member by itself.
void CallCore::setConferenceVideoLayout(ParlovoxEnums::ConferenceLayout layout) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mConferenceVideoLayout == layout)
        return;
    mConferenceVideoLayout = layout;
    emit conferenceVideoLayoutChanged();
}
