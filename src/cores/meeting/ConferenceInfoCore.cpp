/*
 * Holds one meeting as the GUI thread edits it, and carries it to and from the engine's objects in
 * the SDK thread. A record starts from a stored meeting or as a new one-hour meeting, and create
 * joins it to its model or, with none yet, to CoreModel. Property setters emit on change only, and
 * start, end and length follow each other through those signals. Saving sends a copy of the
 * record; undo fills such a copy from the model and copies it back. A new meeting gets its model
 * during its first save.
 */
#include "ConferenceInfoCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/meeting/ConferenceInfoModel.hpp"
#include "models/meeting/ConferenceSchedulerModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <QVariantMap>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

namespace {
QVariantMap participantEntry(const QString &address, int role) {
    return QVariantMap{{QStringLiteral("address"), address}, {QStringLiteral("role"), role}};
}

constexpr int ListenerRole = static_cast<int>(ParlovoxEnums::ParticipantRole::Listener);

// The user's own address, the one invitees know him by and check an invitation's sender against: the account's
// identity without parameters. Its registered contact names one device, at its host and port.
std::shared_ptr<parlovox::Address> organizerOf(const std::shared_ptr<parlovox::Account> &account) {
    // An account that has no contact address yet yields no organizer, although the address
    // returned is the identity. The identity is cloned so that cleaning it leaves the account's
    // own parameters alone.
    const auto params = account && account->getContactAddress() ? account->getParams() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    if (!identity)
        return nullptr;
    auto cleaned = identity->clone();
    cleaned->clean();
    return cleaned;
}

// Whether the default account is the organizer, by its identity or its contact.
bool organizedByMe(const QString &organizer) {
    const auto address = ToolModel::interpretUrl(organizer);
    const auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
    const auto mine = organizerOf(account);
    return ToolModel::isMe(organizer) || (address && mine && mine->weakEqual(address));
}
} // namespace

// Deletion goes through deleteLater because the last reference may be dropped in the SDK thread,
// while the destructor must run in the main one. A record made in the SDK thread is joined to its
// model first and then moved to the application's thread.
QSharedPointer<ConferenceInfoCore>
ConferenceInfoCore::create(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo) {
    QSharedPointer<ConferenceInfoCore> core(new ConferenceInfoCore(std::move(conferenceInfo)), &QObject::deleteLater);
    core->setSelf(core);
    if (Thread::isInParlovoxThread())
        core->moveToThread(App::getInstance()->thread());
    return core;
}

// The links are made first but stay silent here, since the fields are written directly and not
// through setters. With a stored meeting the constructor must run in the SDK thread, which
// readStoredMeeting checks. Without one the meeting starts now and lasts 60 minutes, the same 3600
// seconds that are added for the end.
ConferenceInfoCore::ConferenceInfoCore(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo, QObject *parent)
    : QObject(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mTimeZoneModel = QSharedPointer<TimeZoneModel>::create(QTimeZone::systemTimeZone());
    makeLinks();
    if (conferenceInfo) {
        readStoredMeeting(conferenceInfo);
        return;
    }
    mDateTime = QDateTime::currentDateTime();
    mIsScheduled = true;
    mDuration = 60;
    mEndDateTime = mDateTime.addSecs(3600);
    lookUpOrganizer();
}

// Copies the data only. The copy has no reference to itself, no model, no connection and no links
// between its times, so writing one of its fields sets nothing else off. The scheduler's state is
// left out, and the time zone model is shared with the original.
ConferenceInfoCore::ConferenceInfoCore(const ConferenceInfoCore &other)
    : QObject(nullptr), AbstractObject(), mDateTime(other.mDateTime), mEndDateTime(other.mEndDateTime),
      mOccurrenceDateTime(other.mOccurrenceDateTime), mDuration(other.mDuration),
      mOrganizerAddress(other.mOrganizerAddress), mOrganizerName(other.mOrganizerName), mSubject(other.mSubject),
      mDescription(other.mDescription), mUri(other.mUri), mParticipants(other.mParticipants),
      mTimeZoneModel(other.mTimeZoneModel), mConferenceInfoState(other.mConferenceInfoState),
      mHaveModel(other.mHaveModel), mIsScheduled(other.mIsScheduled), mIsEnded(other.mIsEnded),
      mInviteEnabled(other.mInviteEnabled) {}

ConferenceInfoCore::~ConferenceInfoCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

// Moving the start keeps the end and changes the duration; moving the end changes the duration; changing the
// duration moves the end. Each runs inside the setter that wrote the property.
void ConferenceInfoCore::makeLinks() {
    // The circle ends because each setter returns when its value is unchanged. With a meeting from
    // 10:00 to 11:00, a start moved to 10:30 gives 30 minutes, and the end worked out from them is
    // 11:00 again, so nothing more is emitted.
    connect(
        this, &ConferenceInfoCore::dateTimeChanged, this,
        [this]() {
            setDuration(durationToEnd());
            setIsScheduled(mDateTime.isValid());
        },
        Qt::DirectConnection);
    // For a start at 10:00, an end of 12:00 gives 120 minutes, which lead back to 12:00. Seconds
    // are lost when the length changes: an end of 11:30:30 gives 90 minutes, and the end then
    // becomes 11:30:00.
    connect(
        this, &ConferenceInfoCore::endDateTimeChanged, this, [this]() { setDuration(durationToEnd()); },
        Qt::DirectConnection);
    connect(
        this, &ConferenceInfoCore::durationChanged, this,
        [this]() {
            // Without a valid start there is no end to work out, and only the length changes.
            if (mDateTime.isValid())
                setEndDateTime(mDateTime.addSecs(qint64(mDuration) * 60));
        },
        Qt::DirectConnection);
}

// Fills the fields without their setters: the record is still being built, and the links would
// work the times out again after each write.
void ConferenceInfoCore::readStoredMeeting(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo) {
    Thread::mustBeInParlovoxThread(getClassName());
    // Edits go to a copy: the engine's stored meeting changes only once the server has accepted them.
    mConferenceInfoModel = makeQObject_ptr<ConferenceInfoModel>(conferenceInfo->clone());
    mHaveModel = true;
    const auto core = CoreModel::getInstance()->getCore();
    // save takes the presence of a scheduler as the sign of an existing meeting, so a stored
    // meeting that comes without one gets it here, on the default account.
    if (!mConferenceInfoModel->getConferenceScheduler())
        mConferenceInfoModel->setConferenceScheduler(
            makeQObject_ptr<ConferenceSchedulerModel>(core->createConferenceScheduler(core->getDefaultAccount())));
    const auto uri = conferenceInfo->getUri();
    mUri = uri && uri->isValid() && !uri->getDomain().empty() ? Utils::toQString(uri->asStringUriOnly()) : QString("");
    mDateTime = ConferenceInfoModel::startOf(*conferenceInfo);
    mDuration = static_cast<int>(conferenceInfo->getDuration());
    mEndDateTime = mDateTime.addSecs(qint64(mDuration) * 60);
    mIsScheduled = mDateTime.isValid();
    // A negative recurrence id leaves the occurrence unset; zero and above are read as seconds
    // since the epoch.
    if (conferenceInfo->getRecurrenceId() >= 0)
        mOccurrenceDateTime = QDateTime::fromSecsSinceEpoch(qint64(conferenceInfo->getRecurrenceId()));
    const auto organizer = conferenceInfo->getOrganizer();
    if (organizer)
        mOrganizerAddress = Utils::toQString(organizer->asStringUriOnly());
    mOrganizerName = mConferenceInfoModel->getOrganizerName();
    mSubject = Utils::toQString(conferenceInfo->getSubject());
    mDescription = Utils::toQString(conferenceInfo->getDescription());
    mIsEnded = computeIsEnded();
    // The stored roles are kept here, whereas writeFromModel gives each participant the listener
    // role.
    for (const auto &participant : conferenceInfo->getParticipantInfos()) {
        const auto address = participant->getAddress();
        mParticipants.append(participantEntry(address ? QString::fromStdString(address->asStringUriOnly()) : QString(),
                                              static_cast<int>(ParlovoxEnums::fromSdk(participant->getRole()))));
    }
    mConferenceInfoState = ParlovoxEnums::fromSdk(conferenceInfo->getState());
}

// A new meeting is organised by the default account: its contact address arrives from the SDK thread, and is
// dropped when the record has gone meanwhile.
void ConferenceInfoCore::lookUpOrganizer() {
    // Called from the constructor, when no shared pointer to the record exists yet, hence the
    // QPointer. It is tested in the application's thread, where the record is also destroyed, so
    // the record cannot go between the test and the call.
    auto coreModel = CoreModel::getInstance();
    auto app = App::getInstance();
    if (!coreModel || !app)
        return;
    QPointer<ConferenceInfoCore> record(this);
    QMetaObject::invokeMethod(coreModel.get(), [coreModel, app, record]() {
        const auto organizer = organizerOf(coreModel->getCore()->getDefaultAccount());
        if (!organizer)
            return;
        const QString address = Utils::toQString(organizer->asStringUriOnly());
        QMetaObject::invokeMethod(app, [record, address]() {
            if (record)
                record->setOrganizerAddress(address);
        });
    });
}

// Called by create, and again by saveNewMeeting once the record has its model. Without a model the
// record is joined to CoreModel, which a first save needs; with one, an earlier model connection
// is cut first, so that its handlers do not run beside the new ones. Only a weak reference to
// itself is kept, as a strong one would keep the record alive for ever.
void ConferenceInfoCore::setSelf(QSharedPointer<ConferenceInfoCore> me) {
    if (!me)
        return;
    mSelf = me;
    if (!mConferenceInfoModel) {
        mCoreModelConnection = SafeConnection<ConferenceInfoCore, CoreModel>::create(me, CoreModel::getInstance());
        return;
    }
    if (mConfInfoModelConnection)
        mConfInfoModelConnection->disconnectSides();
    mConfInfoModelConnection =
        SafeConnection<ConferenceInfoCore, ConferenceInfoModel>::create(me, mConferenceInfoModel);
    auto connection = mConfInfoModelConnection.get();
    ConferenceInfoCore *core = this;
    auto model = mConferenceInfoModel.get();
    // The model's date is put on the meeting's clock with its instant kept: 15:00 UTC becomes
    // 16:00 in a zone one hour ahead. Being in a zone of its own, it is not read again by
    // inMeetingZone.
    connection->makeConnectToCore(&ConferenceInfoModel::dateTimeChanged, [connection, core](const QDateTime &date) {
        connection->invokeToCore([core, date]() {
            core->setDateTime(date.toTimeZone(core->mTimeZoneModel->getTimeZone()));
            core->setIsEnded(core->computeIsEnded());
        });
    });
    connection->makeConnectToCore(&ConferenceInfoModel::durationChanged, [connection, core](int duration) {
        connection->invokeToCore([core, duration]() {
            core->setDuration(duration);
            core->setIsEnded(core->computeIsEnded());
        });
    });
    // The check needs the default account, so it is made in the SDK thread; for a meeting
    // organised by someone else the request does nothing. The model is captured by shared pointer
    // and stays alive until the work has run.
    connection->makeConnectToModel(&ConferenceInfoCore::lCancelConferenceInfo, [connection, core]() {
        connection->invokeToModel([model = core->mConferenceInfoModel, organizer = core->mOrganizerAddress]() {
            if (organizedByMe(organizer))
                model->cancelConference();
        });
    });
    // Without its scheduler the meeting no longer counts as an existing one for save.
    connection->makeConnectToModel(&ConferenceInfoCore::lCancelCreation, [connection, core]() {
        connection->invokeToModel([model = core->mConferenceInfoModel]() { model->setConferenceScheduler(nullptr); });
    });
    connection->makeConnectToModel(&ConferenceInfoCore::lDeleteConferenceInfo, [connection, core]() {
        connection->invokeToModel([model = core->mConferenceInfoModel]() { model->deleteConferenceInfo(); });
    });
    connection->makeConnectToCore(&ConferenceInfoModel::conferenceInfoDeleted, [connection, core]() {
        connection->invokeToCore([core]() { emit core->removed(core); });
    });
    connection->makeConnectToCore(
        &ConferenceInfoModel::schedulerStateChanged, [connection, model](parlovox::ConferenceScheduler::State state) {
            // The model is read here, before crossing over, so that the record's thread receives
            // plain values and does not touch the engine's objects.
            const auto infoState = model->getState();
            const auto info = model->getConferenceInfo();
            // Ready while the meeting is still New means that it has just been created, and it is
            // announced through CoreModel like a meeting received.
            if (state == parlovox::ConferenceScheduler::State::Ready &&
                infoState == parlovox::ConferenceInfo::State::New)
                emit CoreModel::getInstance()->conferenceInfoReceived(CoreModel::getInstance()->getCore(), info);
            const auto uri = info ? info->getUri() : nullptr;
            const QString address =
                uri && uri->isValid() && !uri->getDomain().empty() ? Utils::toQString(uri->asStringUriOnly()) : "";
            connection->invokeToCore([connection, state, infoState, address]() {
                auto core = connection->mCoreSide.get();
                // A state that comes without a usable address leaves the known one in place.
                if (!address.isEmpty())
                    core->setUri(address);
                core->setConferenceSchedulerState(ParlovoxEnums::fromSdk(state));
                core->setConferenceInfoState(ParlovoxEnums::fromSdk(infoState));
                // A refused change leaves the stored meeting as it was: show that again.
                if (state == parlovox::ConferenceScheduler::State::Error)
                    core->undo();
            });
        });
    connection->makeConnectToCore(
        &ConferenceInfoModel::infoStateChanged, [connection](parlovox::ConferenceInfo::State state) {
            connection->invokeToCore([connection, state]() {
                connection->mCoreSide.get()->setConferenceInfoState(ParlovoxEnums::fromSdk(state));
            });
        });
}

// Addresses are compared as text, so the same person written in two ways, for example with and
// without a parameter, makes two entries. A new entry has the listener role.
void ConferenceInfoCore::addParticipant(const QString &address) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (getParticipantIndex(address) >= 0)
        return;
    mParticipants.append(participantEntry(address, ListenerRole));
    emit participantsChanged();
}

// Each address is checked against the list as it grows, so one given twice is added once. The
// signal comes once, after the last address, and not at all when nothing was new.
void ConferenceInfoCore::addParticipants(const QStringList &addresses) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    bool appended = false;
    for (const auto &address : addresses) {
        if (getParticipantIndex(address) >= 0)
            continue;
        mParticipants.append(participantEntry(address, ListenerRole));
        appended = true;
    }
    if (appended)
        emit participantsChanged();
}

// Removes the first entry with exactly this text; an unknown address changes nothing and emits
// nothing.
void ConferenceInfoCore::removeParticipant(const QString &address) {
    const int index = getParticipantIndex(address);
    if (index < 0)
        return;
    mParticipants.removeAt(index);
    emit participantsChanged();
}

void ConferenceInfoCore::removeParticipant(int index) {
    if (index < 0 || index >= mParticipants.size())
        return;
    mParticipants.removeAt(index);
    emit participantsChanged();
}

QString ConferenceInfoCore::getParticipantAddressAt(int index) const {
    if (index < 0 || index >= mParticipants.size())
        return QString("");
    return mParticipants.at(index).toMap().value(QStringLiteral("address")).toString();
}

void ConferenceInfoCore::clearParticipants() {
    mParticipants.clear();
    emit participantsChanged();
}

// Replaces the whole list with the addresses as given: unlike addParticipants, it does not look
// for duplicates, and it emits even when the list stays the same.
void ConferenceInfoCore::resetParticipants(const QStringList &adresses) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mParticipants.clear();
    for (const auto &address : adresses)
        mParticipants.append(participantEntry(address, ListenerRole));
    emit participantsChanged();
}

int ConferenceInfoCore::getParticipantIndex(const QString &address) const {
    for (int index = 0; index < mParticipants.size(); ++index)
        if (mParticipants.at(index).toMap().value(QStringLiteral("address")).toString() == address)
            return index;
    return -1;
}

// Copies the record in the main thread and leaves the rest to the SDK thread, so edits made after
// the call do not reach this save. A model with a scheduler is updated; otherwise the meeting is
// created.
void ConferenceInfoCore::save() {
    Thread::mustBeInMainThread(getClassName() + QStringLiteral("::save()"));
    // Read only in the SDK thread until it is dropped, also when a step is dropped unrun.
    QSharedPointer<ConferenceInfoCore> snapshot(new ConferenceInfoCore(*this), &QObject::deleteLater);
    if (mConferenceInfoModel && mConferenceInfoModel->getConferenceScheduler())
        saveExistingMeeting(snapshot);
    else
        saveNewMeeting(snapshot);
}

// Writes the copy into the record's model and starts the update, then has undo read the model back
// into the record. dataSaved tells that the update was handed over; its outcome comes through
// schedulerStateChanged.
void ConferenceInfoCore::saveExistingMeeting(QSharedPointer<ConferenceInfoCore> snapshot) {
    if (!mConfInfoModelConnection)
        return;
    auto connection = mConfInfoModelConnection.get();
    connection->invokeToModel([connection, model = mConferenceInfoModel, snapshot]() {
        Thread::mustBeInParlovoxThread(QStringLiteral("ConferenceInfoCore::save()"));
        snapshot->writeIntoModel(model);
        model->updateConferenceInfo();
        connection->invokeToCore([connection]() {
            auto core = connection->mCoreSide.get();
            core->undo();
            emit core->dataSaved();
        });
    });
}

// Crosses threads three times: the SDK thread prepares the engine's meeting and its model, the
// record's thread takes the model on and joins it, and the SDK thread then writes the copy and
// starts the scheduler. A failed account check ends it before any model is made, so the record
// stays new and can be saved again.
void ConferenceInfoCore::saveNewMeeting(QSharedPointer<ConferenceInfoCore> snapshot) {
    if (!mCoreModelConnection)
        return;
    auto connection = mCoreModelConnection.get();
    connection->invokeToModel([connection, snapshot]() {
        Thread::mustBeInParlovoxThread(QStringLiteral("ConferenceInfoCore::save()"));
        auto core = CoreModel::getInstance()->getCore();
        auto record = connection->mCoreSide.get();
        const auto account = core->getDefaultAccount();
        if (!account || account->getState() != parlovox::RegistrationState::Ok) {
            Utils::showInformationPopup(tr("information_popup_error_title"),
                                        tr("information_popup_disconnected_account_message"), false);
            emit record->saveFailed();
            return;
        }
        // A meeting already known under this address is reused, so saving does not make a second
        // one for it.
        auto info = core->findConferenceInformationFromUri(ToolModel::interpretUrl(snapshot->mUri));
        if (!info)
            info = parlovox::Factory::get()->createConferenceInfo();
        QString organizerText;
        // The account's identity fills gaps only. An organizer already in the engine's meeting is
        // not replaced here, and organizerText stays empty when the copy has an address, which
        // writeIntoModel will then write.
        if (const auto organizer = organizerOf(account)) {
            if (!info->getOrganizer())
                info->setOrganizer(organizer);
            if (snapshot->mOrganizerAddress.isEmpty())
                organizerText = Utils::toQString(organizer->asStringUriOnly());
        } else {
            qCritical().noquote() << record->log().arg("No contact address");
        }
        info->setCapability(parlovox::StreamType::Text, true);
        auto model = makeQObject_ptr<ConferenceInfoModel>(info);
        if (!model->getConferenceScheduler())
            model->setConferenceScheduler(
                makeQObject_ptr<ConferenceSchedulerModel>(core->createConferenceScheduler(account)));
        if (!organizerText.isEmpty())
            snapshot->mOrganizerAddress = organizerText;
        connection->invokeToCore([connection, model, snapshot, organizerText]() {
            auto record = connection->mCoreSide.get();
            record->setHaveModel(true);
            record->mConferenceInfoModel = model;
            if (!organizerText.isEmpty())
                record->mOrganizerAddress = organizerText;
            // Joined before the scheduler starts, so that no early state is lost.
            record->setSelf(record->mSelf.toStrongRef());
            // This still goes through the CoreModel connection, which setSelf leaves in place when
            // it joins the new model.
            connection->invokeToModel([connection, model, snapshot]() {
                snapshot->writeIntoModel(model);
                model->updateConferenceInfo();
                connection->invokeToCore([connection]() { emit connection->mCoreSide.get()->dataSaved(); });
            });
        });
    });
}

// Reads the model again and shows its values in place of the edits. The SDK thread writes to a
// copy, since the record belongs to the main thread. What writeFromModel does not read, such as
// the address and the invite flag, comes back as it was when undo was called.
void ConferenceInfoCore::undo() {
    if (!mConferenceInfoModel || !mConfInfoModelConnection)
        return;
    QSharedPointer<ConferenceInfoCore> copy(new ConferenceInfoCore(*this), &QObject::deleteLater);
    auto connection = mConfInfoModelConnection.get();
    connection->invokeToModel([connection, model = mConferenceInfoModel, copy]() {
        copy->writeFromModel(model);
        connection->invokeToCore([connection, copy]() { connection->mCoreSide.get()->copyFrom(*copy); });
    });
}

void ConferenceInfoCore::writeIntoModel(std::shared_ptr<ConferenceInfoModel> model) {
    Thread::mustBeInParlovoxThread(getClassName() + QStringLiteral("::writeIntoModel()"));
    // A meeting that is not scheduled is written with an invalid date, even if the record still
    // holds a start.
    model->setDateTime(mIsScheduled ? mDateTime : QDateTime());
    model->setDuration(mDuration);
    model->setSubject(mSubject);
    model->enableInvite(mInviteEnabled);
    // An empty address leaves the organizer that the model already has.
    if (!mOrganizerAddress.isEmpty())
        model->setOrganizer(mOrganizerAddress);
    qDebug().noquote() << log().arg(
        QStringLiteral("Use of %1")
            .arg(mOrganizerAddress.isEmpty() ? model->getOrganizerAddress() : mOrganizerAddress));
    model->setDescription(mDescription);
    // Entries whose address cannot be interpreted are left out, and the roles are not passed on:
    // the engine's participants are made from the address alone.
    std::list<std::shared_ptr<parlovox::ParticipantInfo>> participants;
    for (const auto &entry : std::as_const(mParticipants))
        if (const auto address = ToolModel::interpretUrl(entry.toMap().value(QStringLiteral("address")).toString()))
            participants.push_back(parlovox::Factory::get()->createParticipantInfo(address));
    model->setParticipantInfos(participants);
}

// Meant for a copy: the fields are written without signals, in the SDK thread. The end is not
// written, because copyFrom lets it follow from start and length.
void ConferenceInfoCore::writeFromModel(const std::shared_ptr<ConferenceInfoModel> &model) {
    Thread::mustBeInParlovoxThread(getClassName() + QStringLiteral("::writeFromModel()"));
    mDateTime = model->getDateTime();
    mDuration = model->getDuration();
    mSubject = model->getSubject();
    mOrganizerName = model->getOrganizerName();
    mOrganizerAddress = model->getOrganizerAddress();
    mDescription = model->getDescription();
    mParticipants.clear();
    for (const auto &participant : model->getParticipantInfos()) {
        const auto address = participant->getAddress();
        mParticipants.append(
            participantEntry(address ? Utils::toQString(address->asStringUriOnly()) : QString(), ListenerRole));
    }
}

void ConferenceInfoCore::copyFrom(const ConferenceInfoCore &other) {
    // The other's start is an instant: shown on this meeting's clock, it is not read again.
    setDateTime(other.mDateTime.toTimeZone(mTimeZoneModel->getTimeZone()));
    // Has to come after the start, which changes the length through the links. Going from
    // 10:00-11:00 to a stored 14:00 with 60 minutes, the start first gives -180 minutes up to the
    // old end; setting 60 then moves the end to 15:00. In the opposite order the -180 would
    // remain.
    setDuration(other.mDuration);
    setOrganizerAddress(other.mOrganizerAddress);
    setOrganizerName(other.mOrganizerName);
    setSubject(other.mSubject);
    setDescription(other.mDescription);
    setUri(other.mUri);
    mParticipants = other.mParticipants;
    emit participantsChanged();
    setTimeZoneModel(other.mTimeZoneModel.get());
    // Comes after setDateTime, whose link sets this flag from the validity of the start and would
    // overwrite it.
    setIsScheduled(other.mIsScheduled);
    setIsEnded(other.mIsEnded);
    enableInvite(other.mInviteEnabled);
    setConferenceInfoState(other.mConferenceInfoState);
}

void ConferenceInfoCore::onInvitationsSent() {
    qDebug() << "ConferenceInfoCore::onInvitationsSent";
    emit invitationsSent();
}

// Worked out from start and length instead of read from mEndDateTime, so it is also right for a
// copy filled by writeFromModel. An invalid start gives an invalid end.
QDateTime ConferenceInfoCore::getEndDateTime() const {
    return mDateTime.addSecs(qint64(mDuration) * 60);
}

// Whole minutes, cut towards zero: 90 seconds give 1. The result is negative when the end lies
// before the start, and 60, the length of a new meeting, when there is no valid start.
int ConferenceInfoCore::durationToEnd() const {
    if (!mDateTime.isValid())
        return 60;
    return static_cast<int>(mDateTime.secsTo(mEndDateTime) / 60.0);
}

bool ConferenceInfoCore::computeIsEnded() const {
    return getEndDateTimeUtc() < QDateTime::currentDateTimeUtc();
}

// Shows hours without minutes and names the day again only when the end falls on another one. In
// English, 10:30 to 11:15 reads "Tue 4 Mar - 10h - 11h", and a meeting past midnight "Tue 4 Mar -
// 22h - Wed 5 Mar - 01h". Without a valid start the text is empty.
QString ConferenceInfoCore::getStartEndDateString() const {
    if (!mDateTime.isValid())
        return {};
    const QLocale locale;
    const QString start = locale.toString(mDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h - ");
    if (Utils::datesAreEqual(mDateTime.date(), mEndDateTime.date()))
        return start + locale.toString(mEndDateTime, QStringLiteral("hh")) + QStringLiteral("h");
    return start + locale.toString(mEndDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h");
}

// Looks at the clock times only, from 00:00 to 23:59, so a meeting that covers several full days
// counts as well.
bool ConferenceInfoCore::isAllDayConf() const {
    const QTime start = mDateTime.time();
    const QTime end = mEndDateTime.time();
    return start.hour() == 0 && start.minute() == 0 && end.hour() == 23 && end.minute() == 59;
}

// A local time is taken as hours read on the meeting's clock: 10:00 entered on a computer in Paris
// for a meeting in New York becomes 10:00 in New York, which is 16:00 in Paris. A value that
// already has a zone or is in UTC is an instant and passes unchanged.
QDateTime ConferenceInfoCore::inMeetingZone(const QDateTime &dateTime) const {
    if (!dateTime.isValid() || dateTime.timeSpec() != Qt::LocalTime || !mTimeZoneModel ||
        mTimeZoneModel->getTimeZone() == QTimeZone::systemTimeZone())
        return dateTime;
    return QDateTime(dateTime.date(), dateTime.time(), mTimeZoneModel->getTimeZone());
}

// QDateTime compares instants, so the same moment given in another zone counts as unchanged and
// the value held keeps its zone.
void ConferenceInfoCore::setDateTime(const QDateTime &value) {
    const QDateTime dateTime = inMeetingZone(value);
    if (dateTime == mDateTime)
        return;
    mDateTime = dateTime;
    emit dateTimeChanged();
}

void ConferenceInfoCore::setEndDateTime(const QDateTime &value) {
    const QDateTime endDateTime = inMeetingZone(value);
    if (endDateTime == mEndDateTime)
        return;
    mEndDateTime = endDateTime;
    emit endDateTimeChanged();
}

// The check for an unchanged value is needed for more than saving a signal: it stops the circle
// set up in makeLinks.
void ConferenceInfoCore::setDuration(int duration) {
    if (duration == mDuration)
        return;
    mDuration = duration;
    emit durationChanged();
}

void ConferenceInfoCore::setOrganizerAddress(const QString &address) {
    if (address == mOrganizerAddress)
        return;
    mOrganizerAddress = address;
    emit organizerAddressChanged();
}

void ConferenceInfoCore::setOrganizerName(const QString &name) {
    if (name == mOrganizerName)
        return;
    mOrganizerName = name;
    emit organizerNameChanged();
}

void ConferenceInfoCore::setSubject(const QString &subject) {
    if (subject == mSubject)
        return;
    mSubject = subject;
    emit subjectChanged();
}

void ConferenceInfoCore::setDescription(const QString &description) {
    if (description == mDescription)
        return;
    mDescription = description;
    emit descriptionChanged();
}

void ConferenceInfoCore::setIsScheduled(bool scheduled) {
    if (scheduled == mIsScheduled)
        return;
    mIsScheduled = scheduled;
    emit isScheduledChanged();
}

void ConferenceInfoCore::setIsEnded(bool ended) {
    if (ended == mIsEnded)
        return;
    mIsEnded = ended;
    emit isEndedChanged();
}

void ConferenceInfoCore::enableInvite(bool enable) {
    if (enable == mInviteEnabled)
        return;
    mInviteEnabled = enable;
    emit inviteEnabledChanged();
}

// The given model is only read and a new one is made from its zone, so the caller keeps its own. A
// null model, or one equal in names, offsets and zone, changes nothing.
void ConferenceInfoCore::setTimeZoneModel(TimeZoneModel *model) {
    if (!model)
        return;
    if (mTimeZoneModel && model->getDisplayName() == mTimeZoneModel->getDisplayName() &&
        model->getCountryName() == mTimeZoneModel->getCountryName() &&
        model->getOffsetFromUtc() == mTimeZoneModel->getOffsetFromUtc() &&
        model->getStandardTimeOffset() == mTimeZoneModel->getStandardTimeOffset() &&
        model->getTimeZone() == mTimeZoneModel->getTimeZone())
        return;
    const QTimeZone zone = model->getTimeZone();
    mTimeZoneModel = QSharedPointer<TimeZoneModel>::create(zone);
    // The form's day and hours are read on the new zone's clock.
    if (mDateTime.isValid()) {
        // The end is written first and without its signal, so that the link run by setDateTime
        // measures between two times in the new zone. For 10:00-11:00 moved from Paris to London,
        // that keeps 60 minutes; with the end still in Paris, the length would come out as 0.
        mEndDateTime = QDateTime(mEndDateTime.date(), mEndDateTime.time(), zone);
        setDateTime(QDateTime(mDateTime.date(), mDateTime.time(), zone));
        // Makes up for the direct write above, which announced nothing.
        emit endDateTimeChanged();
    }
    emit timeZoneModelChanged();
}

void ConferenceInfoCore::setUri(const QString &uri) {
    if (uri == mUri)
        return;
    mUri = uri;
    emit uriChanged();
}

// copyFrom does not touch this flag, so undo leaves a record marked as having its model.
void ConferenceInfoCore::setHaveModel(bool haveModel) {
    if (haveModel == mHaveModel)
        return;
    mHaveModel = haveModel;
    emit haveModelChanged();
}

void ConferenceInfoCore::setConferenceInfoState(ParlovoxEnums::ConferenceInfoState state) {
    if (state == mConferenceInfoState)
        return;
    mConferenceInfoState = state;
    emit conferenceInfoStateChanged();
}

// Neither the copy constructor nor copyFrom carries this state, so an undo after an error leaves
// the error visible here.
void ConferenceInfoCore::setConferenceSchedulerState(ParlovoxEnums::ConferenceSchedulerState state) {
    if (state == mConferenceSchedulerState)
        return;
    mConferenceSchedulerState = state;
    emit conferenceSchedulerStateChanged();
}
