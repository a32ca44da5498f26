#include "ConferenceInfoCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>
#include <parlovox/participant_info.hh>

QSharedPointer<ConferenceInfoCore>
ConferenceInfoCore::create(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo) {
    QSharedPointer<ConferenceInfoCore> core(new ConferenceInfoCore(std::move(conferenceInfo)), &QObject::deleteLater);
    if (Thread::isInParlovoxThread())
        core->moveToThread(App::getInstance()->thread());
    return core;
}

ConferenceInfoCore::ConferenceInfoCore(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo, QObject *parent)
    : QObject(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // Moving the start keeps the end and changes the duration; moving the end changes the duration; changing the
    // duration moves the end. Each runs inside the setter that wrote the property.
    connect(
        this, &ConferenceInfoCore::dateTimeChanged, this,
        [this]() {
            setDuration(durationToEnd());
            setIsScheduled(mDateTime.isValid());
        },
        Qt::DirectConnection);
    connect(
        this, &ConferenceInfoCore::endDateTimeChanged, this, [this]() { setDuration(durationToEnd()); },
        Qt::DirectConnection);
    connect(
        this, &ConferenceInfoCore::durationChanged, this,
        [this]() {
            if (mDateTime.isValid())
                setEndDateTime(mDateTime.addSecs(qint64(mDuration) * 60));
        },
        Qt::DirectConnection);

    if (conferenceInfo) {
        readStoredMeeting(*conferenceInfo);
        return;
    }
    mDateTime = QDateTime::currentDateTime();
    mIsScheduled = true;
    mDuration = 60;
    mEndDateTime = mDateTime.addSecs(3600);
    lookUpOrganizer();
}

ConferenceInfoCore::~ConferenceInfoCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void ConferenceInfoCore::readStoredMeeting(const parlovox::ConferenceInfo &conferenceInfo) {
    Thread::mustBeInParlovoxThread(getClassName());
    const auto uri = conferenceInfo.getUri();
    mUri = uri && uri->isValid() && !uri->getDomain().empty() ? Utils::toQString(uri->asStringUriOnly()) : QString("");
    mDateTime = QDateTime::fromMSecsSinceEpoch(qint64(conferenceInfo.getDateTime()) * 1000);
    mDuration = static_cast<int>(conferenceInfo.getDuration());
    mEndDateTime = mDateTime.addSecs(qint64(mDuration) * 60);
    mIsScheduled = mDateTime.isValid();
    const auto organizer = conferenceInfo.getOrganizer();
    if (organizer)
        mOrganizerAddress = Utils::toQString(organizer->asStringUriOnly());
    mOrganizerName = ToolModel::getDisplayName(organizer);
    mSubject = Utils::toQString(conferenceInfo.getSubject());
    mDescription = Utils::toQString(conferenceInfo.getDescription());
    mIsEnded = computeIsEnded();
    for (const auto &participant : conferenceInfo.getParticipantInfos()) {
        const auto address = participant->getAddress();
        mParticipants.append(QVariantMap{
            {QStringLiteral("address"), address ? QString::fromStdString(address->asStringUriOnly()) : QString()},
            {QStringLiteral("role"), static_cast<int>(ParlovoxEnums::fromSdk(participant->getRole()))}});
    }
    mConferenceInfoState = ParlovoxEnums::fromSdk(conferenceInfo.getState());
}

// A new meeting is organised by the default account: its contact address arrives from the SDK thread, and is
// dropped when the record has gone meanwhile.
void ConferenceInfoCore::lookUpOrganizer() {
    auto coreModel = CoreModel::getInstance();
    auto app = App::getInstance();
    if (!coreModel || !app)
        return;
    QPointer<ConferenceInfoCore> record(this);
    QMetaObject::invokeMethod(coreModel.get(), [coreModel, app, record]() {
        const auto account = coreModel->getCore()->getDefaultAccount();
        const auto contact = account ? account->getContactAddress() : nullptr;
        if (!contact)
            return;
        auto cleaned = contact->clone();
        cleaned->clean();
        const QString address = Utils::toQString(cleaned->asStringUriOnly());
        QMetaObject::invokeMethod(app, [record, address]() {
            if (record)
                record->setOrganizerAddress(address);
        });
    });
}

QDateTime ConferenceInfoCore::getEndDateTime() const {
    return mDateTime.addSecs(qint64(mDuration) * 60);
}

int ConferenceInfoCore::durationToEnd() const {
    if (!mDateTime.isValid())
        return 60;
    return static_cast<int>(mDateTime.secsTo(mEndDateTime) / 60.0);
}

bool ConferenceInfoCore::computeIsEnded() const {
    return getEndDateTimeUtc() < QDateTime::currentDateTimeUtc();
}

QString ConferenceInfoCore::getStartEndDateString() const {
    const QLocale locale;
    const QString start = locale.toString(mDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h - ");
    if (Utils::datesAreEqual(mDateTime.date(), mEndDateTime.date()))
        return start + locale.toString(mEndDateTime, QStringLiteral("hh")) + QStringLiteral("h");
    return start + locale.toString(mEndDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h");
}

bool ConferenceInfoCore::isAllDayConf() const {
    const QTime start = mDateTime.time();
    const QTime end = mEndDateTime.time();
    return start.hour() == 0 && start.minute() == 0 && end.hour() == 23 && end.minute() == 59;
}

void ConferenceInfoCore::setDateTime(const QDateTime &dateTime) {
    if (dateTime == mDateTime)
        return;
    mDateTime = dateTime;
    emit dateTimeChanged();
}

void ConferenceInfoCore::setEndDateTime(const QDateTime &endDateTime) {
    if (endDateTime == mEndDateTime)
        return;
    mEndDateTime = endDateTime;
    emit endDateTimeChanged();
}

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
