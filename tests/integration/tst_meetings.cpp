/*
 * Books, edits, cancels and deletes meetings through the program's own records and list, and
 * checks the outcome from both ends: in what the views would show and in what the program's and
 * the invitees' engines store. A typical slot calls schedule() to book through a fresh record,
 * listed() to find the list's own record of that meeting, and storedAt() or programStoredAt() to
 * read an engine. Answers come back later through the event loop, so most checks sit behind
 * waitFor(), and settle() drains pending rebuilds where signals are counted. The slots run in
 * their declared order and share state: the "Quarterly planning" meeting booked by the first is
 * looked up by later ones, down to the last.
 */
#include "ChatPeers.hpp"
#include "QObjectPointer.hpp"
#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "cores/meeting/ConferenceInfoList.hpp"
#include "cores/meeting/ConferenceInfoProxy.hpp"
#include "cores/meeting/TimeZoneModel.hpp"
#include "models/meeting/ConferenceInfoModel.hpp"
#include "models/meeting/ConferenceSchedulerModel.hpp"
#include "tools/Utils.hpp"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTimeZone>

#include <tuple>

#include <parlovox/conference_info.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/participant_info.hh>

// Meetings as the program schedules, edits, cancels, deletes and lists them, against the conference server and the
// engines of the invitees (bob, carol), all registered at kamailio. The invitations travel in the conversations the
// engine opens for them: plain ones, or end-to-end encrypted ones when the key server is up.
using namespace chatpeers;

namespace {
#ifdef QUILBEX7_MEETINGS_ENCRYPTED
// One constant decides both whether main() starts the key server and which kind of room the
// invitations are expected in, so the set-up and the expectation cannot drift apart.
constexpr bool EncryptedInvitations = true;
#else
constexpr bool EncryptedInvitations = false;
#endif

// Local time, with the date read anew at each call. A test that compares a start several times can
// hold the result in a variable, as the first slot does, so that the comparisons share one
// instant.
QDateTime tomorrowAt(int hour, int minute = 0) {
    return QDateTime(QDate::currentDate().addDays(1), QTime(hour, minute));
}

// Parsing goes through the factory and needs no engine, so the helper serves the test's thread and
// the SDK thread alike.
std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// The peer's stored meeting at that address, null while it has none.
std::shared_ptr<parlovox::ConferenceInfo> storedAt(ChatPeer &peer, const QString &uri) {
    // A peer's engine is called directly from the test's thread; the program's own is reached
    // through inSdkThread(), as in programStoredAt().
    return peer.core->findConferenceInformationFromUri(addressOf(uri.toStdString()));
}

// The program's core is used on the SDK thread, so the lookup runs there and its result is handed
// back. Null means the program stores no meeting at that address.
std::shared_ptr<parlovox::ConferenceInfo> programStoredAt(const QString &uri) {
    return inSdkThread(
        [uri]() { return programCore()->findConferenceInformationFromUri(addressOf(uri.toStdString())); });
}

// The calendar message the peer received for a meeting, by its subject.
std::shared_ptr<parlovox::ChatMessage> invitationIn(ChatPeer &peer, const std::string &subject) {
    // Newest first, so that after an update the latest message with the subject is found and not
    // the first invitation. The raw calendar text is searched, case included; a subject with a
    // comma or semicolon would be written escaped there and not match.
    for (auto it = peer.received().rbegin(); it != peer.received().rend(); ++it)
        for (const auto &content : (*it)->getContents())
            if (content->isIcalendar() && content->getUtf8Text().find(subject) != std::string::npos)
                return *it;
    // Reached when nothing matched, which also covers a peer that has received no message yet.
    return nullptr;
}
} // namespace

// The two peers are set up once for the whole run, and meetings booked by one slot stay for the
// next. Each subject is therefore distinct, since listed() tells meetings apart by nothing else.
class MeetingsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    // Both peers are made in initTestCase() and released in cleanupTestCase(); the slots between
    // use them without a null check.
    std::shared_ptr<ChatPeer> mCarol;

    // Asked of the application at each call and not cached: there is no list before the first
    // proxy, and a stopped engine drops it.
    static QSharedPointer<ConferenceInfoList> list() { return App::getInstance()->getConferenceInfoList(); }

    // The listed record of the meeting with that subject, null when none.
    static QSharedPointer<ConferenceInfoCore> listed(const QString &subject) {
        // Without a list the answer is the same as without the meeting, so callers can poll this
        // inside waitFor() at any moment.
        if (!list())
            return nullptr;
        // The null check passes over an entry without a record, as today's placeholder has none.
        // The match is exact and the first one wins.
        for (const auto &core : list()->getSharedList<ConferenceInfoCore>())
            if (core && core->getSubject() == subject)
                return core;
        return nullptr;
    }

    // Lets every rebuild already asked for run to its end: each round goes through the SDK thread and back.
    static void settle() {
        // The order inside a round matters: the empty call returns after what was queued on the
        // SDK thread before it, and processEvents() then delivers what that work posted back here.
        // Several rounds are needed because a delivered result can ask for a further rebuild.
        // Nothing here waits for the network.
        for (int round = 0; round < 4; ++round) {
            inSdkThread([]() {});
            QCoreApplication::processEvents();
        }
    }

    // An account of the program that never registers, made the default one.
    static std::shared_ptr<parlovox::Account> makeUnregisteredDefault() {
        // Switching registration off in the parameters before the account is made keeps it from
        // ever connecting. The account is returned so that the caller can remove it again once
        // another one is the default.
        return inSdkThread([]() {
            auto core = programCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(addressOf("sip:nobody@127.0.0.1"));
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return account;
        });
    }

    // A new meeting filled in as the meeting form does, saved, and placed by the server.
    QSharedPointer<ConferenceInfoCore> schedule(const QString &subject, const QDateTime &start, int minutes,
                                                const QStringList &participants,
                                                const QString &description = QString()) {
        // A handle made without arguments brings a new, empty record. The handle dies with this
        // call, but the shared pointer returned keeps the record alive. Null means a step timed
        // out or the save was not announced exactly once.
        ConferenceInfoGui handle;
        auto core = handle.getSharedCore();
        // The organizer address may come some time after construction, so the form is filled in
        // once the record has its starting values.
        if (!waitFor([&]() { return !core->getOrganizerAddress().isEmpty(); }))
            return nullptr;
        core->setSubject(subject);
        core->setDescription(description);
        core->setDateTime(start);
        core->setDuration(minutes);
        core->resetParticipants(participants);
        // The spy has to exist before save(), or an early signal would go uncounted.
        QSignalSpy saved(core.get(), &ConferenceInfoCore::dataSaved);
        core->save();
        // Ready alone is not enough: by then dataSaved must have come once. A count of 0 or 2
        // gives null, so callers that check the result also check this.
        if (!waitFor([&]() {
                return core->getConferenceSchedulerState() == ParlovoxEnums::ConferenceSchedulerState::Ready;
            }) ||
            saved.count() != 1)
            return nullptr;
        return core;
    }

    // Needs both peers, so it can be called from initTestCase() onwards.
    QStringList invitees() const {
        return {QString::fromStdString(mBob->uri()), QString::fromStdString(mCarol->uri())};
    }

private slots:
    // Qt Test runs this first and skips the other slots if a check in it fails, so they can rely
    // on three registered engines. The program registers before the peers are made.
    void initTestCase() {
        QVERIFY(waitFor(programRegistered));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        if (EncryptedInvitations) {
            // The condition is polled on the test's thread, with a hop to the SDK thread for each
            // reading of the program's core. Waiting for keys on all three sides comes before any
            // encrypted invitation is sent.
            QVERIFY(waitFor([]() { return inSdkThread([]() { return programCore()->kestX3DhAvailable(); }); }));
            QVERIFY(waitFor([this]() { return mBob->keysAvailable() && mCarol->keysAvailable(); }));
        }
        // The views' proxy makes the one list the application keeps.
        ConferenceInfoProxy first;
        // Both proxies die at the end of this slot while the application keeps the list, which
        // later slots reach through listed() before they make a proxy of their own.
        QVERIFY(list());
        ConferenceInfoProxy second;
        QCOMPARE(App::getInstance()->getConferenceInfoList(), list());
    }

    // Releases the peers in the reverse order of their making, while the test object still lives.
    void cleanupTestCase() {
        mCarol.reset();
        mBob.reset();
    }

    // Tomorrow 10:00 to 11:00 with bob and carol: the server gives it an address, each invitee's engine stores the
    // invitation as it was written, and the list shows it after today's placeholder.
    void scheduledMeetingReachesEveryInviteeAndTheList() {
        // Held in a variable so that the booking and the peers' stored times are compared with the
        // same instant.
        const QDateTime start = tomorrowAt(10);
        auto meeting = schedule(QStringLiteral("Quarterly planning"), start, 60, invitees(),
                                QStringLiteral("Budget, hiring and the roadmap"));
        QVERIFY(meeting);
        QVERIFY2(meeting->getUri().startsWith(QStringLiteral("sip:")), qPrintable(meeting->getUri()));
        QVERIFY(meeting->getHaveModel());
        QCOMPARE(meeting->getConferenceInfoState(), ParlovoxEnums::ConferenceInfoState::New);

        for (const auto &peer : {mBob, mCarol}) {
            std::shared_ptr<parlovox::ConferenceInfo> stored;
            // The assignment inside the condition keeps the result of the last poll, so after a
            // successful wait the pointer is the non-null one. The same pattern is used with
            // listed() throughout.
            QVERIFY2(waitFor([&]() { return (stored = storedAt(*peer, meeting->getUri())) != nullptr; }),
                     peer->user().c_str());
            QCOMPARE(stored->getSubject(), std::string("Quarterly planning"));
            QCOMPARE(stored->getDescription(), std::string("Budget, hiring and the roadmap"));
            // The engine counts the start in seconds since the epoch and the length in unsigned
            // minutes. The cast and the 60u suffix are there because QCOMPARE wants the same type
            // on both sides.
            QCOMPARE(qint64(stored->getDateTime()), start.toSecsSinceEpoch());
            QCOMPARE(stored->getDuration(), 60u);
            QVERIFY(stored->getOrganizer()->weakEqual(addressOf(programUri())));
            // Two, for bob and carol: the organizer is not counted among the participants.
            QCOMPARE(stored->getParticipantInfos().size(), size_t(2));
            QCOMPARE(stored->getState(), parlovox::ConferenceInfo::State::New);
            const auto invitation = invitationIn(*peer, "Quarterly planning");
            QVERIFY(invitation);
            const auto room = invitation->getChatRoom();
            // Compared with the constant and not just tested for true, so a plain build fails if
            // the room turns out encrypted, and the other way round.
            QCOMPARE(room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Encrypted)),
                     EncryptedInvitations);
        }

        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QStringLiteral("Quarterly planning"))) != nullptr; }));
        QCOMPARE(entry->getUri(), meeting->getUri());
        QCOMPARE(entry->getDateTime().date(), QDate::currentDate().addDays(1));
        QCOMPARE(entry->getDateTime().time(), QTime(10, 0));
        // The end is derived: 10:00 plus 60 minutes gives 11:00.
        QCOMPARE(entry->getEndDateTime().time(), QTime(11, 0));
        QCOMPARE(entry->getParticipantCount(), 2);

        ConferenceInfoProxy proxy;
        // Two rows are the least that can hold both the placeholder and the meeting.
        QVERIFY(waitFor([&]() { return proxy.getCount() >= 2; }));
        // Today has no meeting: its placeholder stands before tomorrow's.
        int placeholder = -1;
        int planning = -1;
        for (int row = 0; row < proxy.getCount(); ++row) {
            // data() hands out a new handle that the caller must delete. A handle without a core
            // is today's placeholder, a handle with one is a meeting.
            auto gui = proxy.data(proxy.index(row, 0)).value<ConferenceInfoGui *>();
            QVERIFY(gui);
            if (!gui->getCore())
                placeholder = row;
            else if (gui->getCore()->getSubject() == QStringLiteral("Quarterly planning"))
                planning = row;
            delete gui;
        }
        // The -1 starting values make this one check cover missing rows too. Placeholder 0 and
        // planning 1 pass; a planning row never found stays at -1 and fails, since -1 is not
        // greater than 0.
        QVERIFY(placeholder >= 0 && planning > placeholder);
        // The placeholder stands for today but does not count as a meeting of today.
        QVERIFY(!proxy.getHaveCurrentDate());
        QVERIFY(proxy.getAccountConnected());
        // Qt::DisplayRole is 0, so this reads role 1, the date heading of the row. Role 2, read
        // further down, has no value for this row.
        QCOMPARE(proxy.data(proxy.index(planning, 0), Qt::DisplayRole + 1).toString(),
                 Utils::toDateMonthString(tomorrowAt(10)));
        QCOMPARE(proxy.data(proxy.index(placeholder, 0), Qt::DisplayRole + 1).toString(),
                 Utils::toDateMonthString(QDateTime::currentDateTime()));
        QVERIFY(!proxy.data(proxy.index(planning, 0), Qt::DisplayRole + 2).isValid());
        // The index is one past the last row, so data() has to answer with an invalid value and
        // not read beyond the end.
        QVERIFY(!list()->data(list()->index(list()->getCount(), 0)).isValid());
        // With no meeting today the result is null, so there is no handle to free.
        QVERIFY(!proxy.getCurrentDateConfInfo());
    }

    // A new start reaches the invitees as an update; the organiser's cancellation reaches them as cancelled; deleting
    // it takes its row from the list and the meeting from the program's store.
    void editCancelAndDeleteReachTheInviteesAndTheList() {
        auto created = schedule(QStringLiteral("Design sync"), tomorrowAt(9), 30, invitees());
        QVERIFY(created);
        const QString uri = created->getUri();
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QStringLiteral("Design sync"))) != nullptr; }));
        // The rebuilds its creation asked for are over: the row stays the same record until the save.
        settle();
        // Fetched again because a rebuild may have put a new record in the row. A spy on the
        // earlier one would miss the save made through this one.
        entry = listed(QStringLiteral("Design sync"));

        // All three spies are in place before the edit. They follow one save through its stages:
        // the record announces it, then the list, then the proxy.
        QSignalSpy saved(entry.get(), &ConferenceInfoCore::dataSaved);
        QSignalSpy updated(list().get(), &ConferenceInfoList::confInfoUpdated);
        ConferenceInfoProxy proxy;
        QSignalSpy shownUpdated(&proxy, &ConferenceInfoProxy::conferenceInfoUpdated);
        entry->setDateTime(tomorrowAt(15));
        entry->setDuration(45);
        entry->save();
        QVERIFY(waitFor([&]() { return saved.count() == 1; }));
        // Read without a further wait: the list must have announced the update by the time the
        // record's save is seen, and with the very record that was edited.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().first().value<QSharedPointer<ConferenceInfoCore>>(), entry);
        QVERIFY(waitFor([&]() { return shownUpdated.count() == 1; }));
        // The proxy's signal carries a new handle, which the receiver owns. Its core must be the
        // edited record itself, not a copy.
        std::unique_ptr<ConferenceInfoGui> handle(shownUpdated.first().first().value<ConferenceInfoGui *>());
        QCOMPARE(handle->getCore(), entry.get());
        for (const auto &peer : {mBob, mCarol})
            QVERIFY2(waitFor([&]() {
                         // State, start and length are tested in one poll, because the peer still
                         // holds the first invitation, 9:00 for 30 minutes, until the update
                         // arrives with 15:00 and 45 minutes.
                         const auto stored = storedAt(*peer, uri);
                         return stored && stored->getState() == parlovox::ConferenceInfo::State::Updated &&
                                qint64(stored->getDateTime()) == tomorrowAt(15).toSecsSinceEpoch() &&
                                stored->getDuration() == 45u;
                     }),
                     peer->user().c_str());
        QVERIFY(waitFor([&]() {
            // Looked up afresh in each poll, since the save can lead to a rebuild that replaces
            // the record.
            const auto again = listed(QStringLiteral("Design sync"));
            return again && again->getDateTime() == tomorrowAt(15) && again->getDuration() == 45;
        }));

        entry = listed(QStringLiteral("Design sync"));
        // The request is made by emitting the record's signal, so nothing has happened yet when
        // this line returns and the outcome has to be waited for.
        emit entry->lCancelConferenceInfo();
        for (const auto &peer : {mBob, mCarol})
            QVERIFY2(waitFor([&]() {
                         const auto stored = storedAt(*peer, uri);
                         return stored && stored->getState() == parlovox::ConferenceInfo::State::Cancelled;
                     }),
                     peer->user().c_str());
        // A cancelled meeting keeps its row and changes its state. Taking the row away is left to
        // the deletion below.
        QVERIFY(waitFor([&]() {
            const auto again = listed(QStringLiteral("Design sync"));
            return again && again->getConferenceInfoState() == ParlovoxEnums::ConferenceInfoState::Cancelled;
        }));

        entry = listed(QStringLiteral("Design sync"));
        // Both spies belong to the current list and the current record, hence the fresh lookup
        // just before. One rowsRemoved signal shows that the row was taken out alone.
        QSignalSpy removedRows(list().get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy removed(entry.get(), &ConferenceInfoCore::removed);
        emit entry->lDeleteConferenceInfo();
        QVERIFY(waitFor([&]() { return removed.count() == 1; }));
        QCOMPARE(removedRows.count(), 1);
        QVERIFY(waitFor([&]() { return !listed(QStringLiteral("Design sync")); }));
        // The list and the store are checked separately: a row gone from the list would not prove
        // that the engine forgot the meeting.
        QVERIFY(!programStoredAt(uri));
    }

    // An invitee's cancellation request is not the organiser's: nothing goes to the server.
    void onlyTheOrganiserCancels() {
        const std::string subject = "Bob's review";
        auto factory = parlovox::Factory::get();
        auto info = factory->createConferenceInfo();
        info->setSubject(subject);
        // The engine takes whole seconds: 4 * 86400 is 345600, four days from now. The program is
        // the invitee here, so the meeting is built on bob's engine without the program's records.
        info->setDateTime(std::time(nullptr) + 4 * 86400);
        info->setDuration(30);
        info->setParticipantInfos({factory->createParticipantInfo(addressOf(programUri()))});
        auto scheduler = mBob->core->createConferenceScheduler(nullptr);
        scheduler->setInfo(info);
        // The meeting has to be placed before the invitations go out, since they tell the invitees
        // where it is held.
        QVERIFY(waitFor([&]() { return scheduler->getState() == parlovox::ConferenceScheduler::State::Ready; }));
        auto params = mBob->core->createConferenceParams(nullptr);
        params->enableChat(true);
        scheduler->sendInvitations(params);
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QString::fromStdString(subject))) != nullptr; }));
        emit entry->lCancelConferenceInfo();
        // Bob's own cancellation arrives after any the program could have made.
        QSignalSpy states(entry.get(), &ConferenceInfoCore::conferenceSchedulerStateChanged);
        scheduler->cancelConference(scheduler->getInfo()->clone());
        QVERIFY(waitFor([&]() { return scheduler->getState() == parlovox::ConferenceScheduler::State::Ready; }));
        // No change and still Idle: for a meeting organised by someone else, the record never set
        // a scheduler going.
        QCOMPARE(states.count(), 0);
        QCOMPARE(entry->getConferenceSchedulerState(), ParlovoxEnums::ConferenceSchedulerState::Idle);
    }

    // Undo brings back what the engine stores; the time zone and the invitation switch stay as edited.
    void undoRestoresTheStoredMeeting() {
        auto created = schedule(QStringLiteral("Retro"), tomorrowAt(16), 60, {QString::fromStdString(mBob->uri())},
                                QStringLiteral("What went well"));
        QVERIFY(created);
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QStringLiteral("Retro"))) != nullptr; }));
        // These edits live in the record alone. Without a save() the engine still holds the values
        // undo() has to bring back.
        entry->setSubject(QStringLiteral("Retro (moved)"));
        entry->setDescription(QString());
        entry->setDuration(15);
        entry->addParticipant(QString::fromStdString(mCarol->uri()));
        entry->enableInvite(false);
        // Made after addParticipant(), so it counts what undo() announces and not the edit.
        QSignalSpy participants(entry.get(), &ConferenceInfoCore::participantsChanged);
        entry->undo();
        // The stored values come back later, so the subject is waited for. The other fields are
        // compared at once and must therefore be restored along with it.
        QVERIFY(waitFor([&]() { return entry->getSubject() == QStringLiteral("Retro"); }));
        QCOMPARE(entry->getDescription(), QStringLiteral("What went well"));
        QCOMPARE(entry->getDuration(), 60);
        QCOMPARE(entry->getParticipantCount(), 1);
        QCOMPARE(entry->getParticipantAddressAt(0), QString::fromStdString(mBob->uri()));
        // Putting the whole list back is announced once, not once for each participant.
        QCOMPARE(participants.count(), 1);
        QVERIFY(!entry->isInviteEnabled());
    }

    // Chosen in another zone, the form's day and hours are that zone's: the meeting keeps that instant for the
    // invitees and for the list, and the record shows the zone's label.
    void meetingInAnotherZoneKeepsItsInstant() {
        const QTimeZone tokyo("Asia/Tokyo");
        QVERIFY(tokyo.isValid());
        ConferenceInfoGui handle;
        auto core = handle.getSharedCore();
        QVERIFY(waitFor([&]() { return !core->getOrganizerAddress().isEmpty(); }));
        // The zone lives on this slot's stack, so the record has to take a copy. The check below
        // that the pointers differ guards against it keeping this one.
        TimeZoneModel zone(tokyo);
        QSignalSpy zones(core.get(), &ConferenceInfoCore::timeZoneModelChanged);
        core->setTimeZoneModel(&zone);
        QCOMPARE(zones.count(), 1);
        QVERIFY(core->getTimeZoneModel() != &zone);
        QCOMPARE(core->getTimeZoneModel()->getTimeZone(), tokyo);
        const QDate day = QDate::currentDate().addDays(2);
        // The label is asked for at a given moment because a zone's offset can depend on the date.
        // Tokyo keeps +09:00 all year, so the expected text is fixed, including the space at its
        // end.
        QCOMPARE(core->getTimeZoneModel()->getLabel(QDateTime(day, QTime(10, 0), tokyo)),
                 QStringLiteral("(GMT+09:00) %1 ").arg(zone.getCountryName()));
        // The values given carry the day and hour as typed, and the record reads them in its zone:
        // 10:00 in Tokyo is 01:00 UTC of the same day. The end at 11:30 then makes the length 90
        // minutes.
        core->setDateTime(Utils::createDateTime(day, 10, 0));
        core->setEndDateTime(Utils::createDateTime(day, 11, 30));
        const QDateTime instant(day, QTime(10, 0), tokyo);
        QCOMPARE(core->getDateTimeUtc(), instant.toUTC());
        QCOMPARE(core->getDuration(), 90);
        core->setSubject(QStringLiteral("Tokyo stand-up"));
        core->resetParticipants({QString::fromStdString(mBob->uri())});
        core->save();
        QVERIFY(waitFor(
            [&]() { return core->getConferenceSchedulerState() == ParlovoxEnums::ConferenceSchedulerState::Ready; }));
        // Saving must not put the form back to the system's zone.
        QCOMPARE(core->getTimeZoneModel()->getTimeZone(), tokyo);
        QVERIFY(waitFor([&]() {
            const auto stored = storedAt(*mBob, core->getUri());
            return stored && qint64(stored->getDateTime()) == instant.toSecsSinceEpoch() &&
                   stored->getDuration() == 90u;
        }));
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QStringLiteral("Tokyo stand-up"))) != nullptr; }));
        QCOMPARE(entry->getDateTimeUtc(), instant.toUTC());
        // The list's record shows the same instant in the system's zone. The chosen zone stays
        // with the record it was set on.
        QCOMPARE(entry->getTimeZoneModel()->getTimeZone(), QTimeZone::systemTimeZone());
    }

    // A meeting already over is listed before today's placeholder and left out of the future ones.
    void pastMeetingsComeBeforeTodayAndAreNotFuture() {
        // Two days back with a length of 30 minutes, so the meeting is over however long the run
        // takes.
        const QDateTime start = QDateTime::currentDateTime().addDays(-2);
        auto created = schedule(QStringLiteral("Old kick-off"), start, 30, {QString::fromStdString(mCarol->uri())});
        QVERIFY(created);
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QStringLiteral("Old kick-off"))) != nullptr; }));
        QVERIFY(entry->isEnded());

        ConferenceInfoProxy proxy;
        // Gives the row of a meeting by its subject, or of the placeholder when asked for an empty
        // one, and -1 when the filter hides it. The match is worked out before the handle is
        // deleted, because the comparison reads through it.
        const auto rowOf = [&proxy](const QString &subject) {
            for (int row = 0; row < proxy.getCount(); ++row) {
                auto gui = proxy.data(proxy.index(row, 0)).value<ConferenceInfoGui *>();
                const bool found =
                    gui && (gui->getCore() ? gui->getCore()->getSubject() == subject : subject.isEmpty());
                delete gui;
                if (found)
                    return row;
            }
            return -1;
        };
        // The server cancels no meeting that is over: the record shows the stored meeting again.
        entry->setSubject(QStringLiteral("Old kick-off, renamed"));
        emit entry->lCancelConferenceInfo();
        QVERIFY(waitFor(
            [&]() { return entry->getConferenceSchedulerState() == ParlovoxEnums::ConferenceSchedulerState::Error; }));
        // The Error state and the restored values can arrive apart, so each has its own wait.
        QVERIFY(waitFor([&]() { return entry->getSubject() == QStringLiteral("Old kick-off"); }));
        QCOMPARE(entry->getConferenceInfoState(), ParlovoxEnums::ConferenceInfoState::New);
        QCOMPARE(programStoredAt(entry->getUri())->getState(), parlovox::ConferenceInfo::State::New);

        QVERIFY(waitFor([&]() { return rowOf(QStringLiteral("Old kick-off")) >= 0; }));
        // The wait above makes the left side at least 0, so a hidden placeholder, at -1, would
        // fail here as well. The next check completes the order: past, today, tomorrow.
        QVERIFY(rowOf(QStringLiteral("Old kick-off")) < rowOf(QString()));
        QVERIFY(rowOf(QString()) < rowOf(QStringLiteral("Quarterly planning")));
        // Given no meeting, loadUntil() answers with today's row.
        QCOMPARE(proxy.loadUntil(nullptr), rowOf(QString()));
        proxy.setFilterType(ConferenceInfoProxy::Future);
        QCOMPARE(rowOf(QStringLiteral("Old kick-off")), -1);
        QVERIFY(rowOf(QStringLiteral("Quarterly planning")) >= 0);
        proxy.setFilterType(ConferenceInfoProxy::None);
        // Upper case on purpose: the search ignores case. While a text is searched, the
        // placeholder is hidden too.
        proxy.setFilterText(QStringLiteral("PLANNING"));
        QCOMPARE(rowOf(QString()), -1);
        QVERIFY(rowOf(QStringLiteral("Quarterly planning")) >= 0);
        QCOMPARE(rowOf(QStringLiteral("Old kick-off")), -1);
        // A participant's address matches too.
        proxy.setFilterText(QStringLiteral("carol"));
        // The subject has no "carol" in it, so the row can match through its participant alone.
        QVERIFY(rowOf(QStringLiteral("Old kick-off")) >= 0);
        // A meeting without length is never shown.
        proxy.setFilterText(QString());
        // With no rebuild pending, the record fetched next is the one in the row, and the length
        // set on it is what the filter reads.
        settle();
        entry = listed(QStringLiteral("Old kick-off"));
        entry->setDuration(0);
        // The edit is on the record alone, so the proxy is told to filter again. The same is
        // needed after the undo.
        proxy.invalidate();
        QCOMPARE(rowOf(QStringLiteral("Old kick-off")), -1);
        entry->undo();
        QVERIFY(waitFor([&]() { return entry->getDuration() == 30; }));
        proxy.invalidate();
        QVERIFY(rowOf(QStringLiteral("Old kick-off")) >= 0);

        // A meeting of another year is headed by its month and year, and comes last.
        const QDateTime later = QDateTime(QDate::currentDate().addYears(1), QTime(9, 0));
        QVERIFY(schedule(QStringLiteral("Next year's review"), later, 60, {QString::fromStdString(mCarol->uri())}));
        ConferenceInfoProxy unpaged;
        const auto lastRow = [&unpaged]() {
            // On an empty proxy the row is -1 and no handle comes back, so the answer is -1 as
            // well. The unique_ptr frees the handle on either path.
            const int row = unpaged.getCount() - 1;
            std::unique_ptr<ConferenceInfoGui> gui(unpaged.data(unpaged.index(row, 0)).value<ConferenceInfoGui *>());
            return gui && gui->getCore() && gui->getCore()->getSubject() == QStringLiteral("Next year's review") ? row
                                                                                                                 : -1;
        };
        QVERIFY(waitFor([&]() { return lastRow() >= 0; }));
        QCOMPARE(unpaged.data(unpaged.index(lastRow(), 0), Qt::DisplayRole + 1).toString(),
                 Utils::toDateMonthAndYearString(later));
    }

    // A change of default account rebuilds the list once; an account that is not registered lists nothing, and a
    // new meeting is not saved with it: the user is told why.
    void defaultAccountChangeRebuildsOnce() {
        // More than one row to begin with, so that the drop to 0 below shows something.
        QVERIFY(waitFor([]() { return list()->getCount() > 1; }));
        // Rebuilds left over from earlier slots must be over before the spy starts, or they would
        // count as this change's.
        settle();
        const auto alice = inSdkThread([]() { return programCore()->getDefaultAccount(); });
        QSignalSpy resets(list().get(), &QAbstractItemModel::modelReset);
        QSignalSpy connected(list().get(), &ConferenceInfoList::accountConnectedChanged);
        const auto other = makeUnregisteredDefault();
        // The wait asks for at least one reset, and settle() then gives a surplus one time to
        // show. Stopping at the first would let a second rebuild pass unnoticed.
        QVERIFY(waitFor([&]() { return resets.count() >= 1; }));
        settle();
        QCOMPARE(resets.count(), 1);
        // Not even the placeholder is left while the account is not registered.
        QCOMPARE(list()->getCount(), 0);
        QCOMPARE(connected.count(), 1);
        QVERIFY(!list()->getAccountConnected());

        ConferenceInfoGui handle;
        auto core = handle.getSharedCore();
        core->setSubject(QStringLiteral("Never booked"));
        core->resetParticipants({QString::fromStdString(mBob->uri())});
        QSignalSpy failed(core.get(), &ConferenceInfoCore::saveFailed);
        QSignalSpy saved(core.get(), &ConferenceInfoCore::dataSaved);
        core->save();
        QVERIFY(waitFor([&]() { return failed.count() == 1; }));
        // Leaves time for a late dataSaved, so that the count of 0 below means it never came.
        settle();
        QCOMPARE(saved.count(), 0);
        QVERIFY(!core->getHaveModel());
        QCOMPARE(core->getConferenceSchedulerState(), ParlovoxEnums::ConferenceSchedulerState::Idle);
        // Looks the keys up in the record's own translation context. If a text were missing, tr()
        // would give back the key itself and the comparison would fail.
        QCOMPARE(core->tr("information_popup_disconnected_account_message"),
                 QStringLiteral("Your account is disconnected"));
        QCOMPARE(core->tr("information_popup_error_title"), QStringLiteral("Error"));

        inSdkThread([alice]() { programCore()->setDefaultAccount(alice); });
        QVERIFY(waitFor([&]() { return resets.count() >= 2; }));
        settle();
        // The count goes on from the first change: one rebuild for leaving the account and one for
        // returning to it.
        QCOMPARE(resets.count(), 2);
        QVERIFY(list()->getAccountConnected());
        QVERIFY(listed(QStringLiteral("Quarterly planning")));
        // Removed last, when it is no longer the default, so that the other slots find the
        // accounts as they were.
        inSdkThread([other]() { programCore()->removeAccount(other); });
    }

    // The engine-side model: start times in whole seconds (-1 for none), every write announced, an organiser only
    // from an address, invitations switched only on a change.
    void infoModelWritesTheEngineMeeting_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<qint64>("stored");
        // The slot below runs once for each row. An invalid QDateTime stands for no start and is
        // stored as -1.
        QTest::newRow("none") << QDateTime() << qint64(-1);
        // Milliseconds are cut off, not rounded: 1999 ms gives 1 second, not 2.
        QTest::newRow("just under two seconds") << QDateTime::fromMSecsSinceEpoch(1999) << qint64(1);
        // Cutting goes towards zero, so -1500 ms gives -1 and not -2, which happens to be the
        // value for no start as well.
        QTest::newRow("before the epoch") << QDateTime::fromMSecsSinceEpoch(-1500) << qint64(-1);
        QTest::newRow("tomorrow at ten") << tomorrowAt(10) << tomorrowAt(10).toSecsSinceEpoch();
    }

    void infoModelWritesTheEngineMeeting() {
        QFETCH(QDateTime, start);
        QFETCH(qint64, stored);
        // The model and its spies are made, used and destroyed on the SDK thread, and plain values
        // come back for checking here. The names must keep the order of the tuple returned at the
        // end of the lambda.
        const auto [written, dates, subjects, organizerKept, organizers, invites] = inSdkThread([start]() {
            auto info = parlovox::Factory::get()->createConferenceInfo();
            auto model = makeQObject_ptr<ConferenceInfoModel>(info);
            QSignalSpy dateSpy(model.get(), &ConferenceInfoModel::dateTimeChanged);
            QSignalSpy subjectSpy(model.get(), &ConferenceInfoModel::subjectChanged);
            QSignalSpy organizerSpy(model.get(), &ConferenceInfoModel::organizerChanged);
            QSignalSpy inviteSpy(model.get(), &ConferenceInfoModel::inviteEnabledChanged);
            model->setDateTime(start);
            model->setSubject(QStringLiteral("Same"));
            // The same subject again is still announced, which makes two signals for one distinct
            // value.
            model->setSubject(QStringLiteral("Same"));
            model->setOrganizer(QString::fromStdString(programUri()));
            // Text that gives no address leaves the organizer set before it in place and announces
            // nothing, so the count stays at 1.
            model->setOrganizer(QStringLiteral("not an address at all <>"));
            // Invitations are on from the start, so this call changes nothing; switching them off
            // next is the one change announced.
            model->enableInvite(true);
            model->enableInvite(false);
            return std::tuple{
                qint64(info->getDateTime()), int(dateSpy.count()),
                int(subjectSpy.count()),     model->getOrganizerAddress() == QString::fromStdString(programUri()),
                int(organizerSpy.count()),   int(inviteSpy.count())};
        });
        QCOMPARE(written, stored);
        QCOMPARE(dates, 1);
        QCOMPARE(subjects, 2);
        QVERIFY(organizerKept);
        QCOMPARE(organizers, 1);
        QCOMPARE(invites, 1);
    }

    // A scheduler is heard only while attached: attaching the same one again changes nothing, attaching none
    // deletes the stored meeting, and a detached one is no longer heard.
    void infoModelFollowsOnlyItsScheduler() {
        auto created =
            schedule(QStringLiteral("Scheduler check"), tomorrowAt(12), 30, {QString::fromStdString(mBob->uri())});
        QVERIFY(created);
        const QString uri = created->getUri();
        // These objects belong to the SDK thread but have to outlive a single call to it. The
        // shared holder carries them from one call to the next and lets the last one release them
        // there.
        struct Held {
            std::shared_ptr<ConferenceInfoModel> model;
            std::shared_ptr<ConferenceSchedulerModel> first;
            std::shared_ptr<ConferenceSchedulerModel> second;
            std::unique_ptr<QSignalSpy> states;
        };
        auto held = std::make_shared<Held>();
        const QString uriBefore = inSdkThread([uri, held]() {
            auto core = programCore();
            auto stored = core->findConferenceInformationFromUri(addressOf(uri.toStdString()));
            // The model gets a copy of the stored meeting, so the stored one is still there to be
            // deleted later.
            held->model = makeQObject_ptr<ConferenceInfoModel>(stored->clone());
            held->first =
                makeQObject_ptr<ConferenceSchedulerModel>(core->createConferenceScheduler(core->getDefaultAccount()));
            held->second =
                makeQObject_ptr<ConferenceSchedulerModel>(core->createConferenceScheduler(core->getDefaultAccount()));
            const QString before = held->first->getUri();
            held->model->setConferenceScheduler(held->first);
            // If attaching the same scheduler twice also connected it twice, the first state
            // change below would be counted as two.
            held->model->setConferenceScheduler(held->first);
            // The spy listens to the model and not to a scheduler, so it counts what the model
            // passes on.
            held->states = std::make_unique<QSignalSpy>(held->model.get(), &ConferenceInfoModel::schedulerStateChanged);
            return before;
        });
        // A detach would have run by now, at the SDK thread's next turn. Nothing to place: the engine refuses at
        // once, without the server.
        const auto [heardOnce, uriAfter, secondHeard, firstAfterDetach, deleted] = inSdkThread([held]() {
            // Setting no meeting makes the scheduler report one state change at once, so the count
            // can be read on the next line. The sequence is 1 after the first scheduler and 2
            // after the second has taken its place.
            held->first->setInfo(nullptr);
            const bool once = held->states->count() == 1;
            held->model->setConferenceScheduler(held->second);
            held->second->setInfo(nullptr);
            const bool second = held->states->count() == 2;
            QSignalSpy deletions(held->model.get(), &ConferenceInfoModel::conferenceInfoDeleted);
            // Detaching is what deletes the stored meeting. The count of deletions is read within
            // the same call, so the signal must come before it returns.
            held->model->setConferenceScheduler(nullptr);
            return std::tuple{once, held->first->getUri(), second, held->states->count(), deletions.count() == 1};
        });
        // The first scheduler, detached, is no longer heard.
        inSdkThread([held]() {
            // Both schedulers report a change again, now with neither attached, so the count must
            // stay at the value taken right after the detach.
            held->first->setInfo(nullptr);
            held->second->setInfo(nullptr);
        });
        QCOMPARE(inSdkThread([held]() { return int(held->states->count()); }), firstAfterDetach);
        inSdkThread([held]() {
            // Released on the SDK thread, the spy before the model it listens to, and the model
            // before the schedulers.
            held->states.reset();
            held->model.reset();
            held->first.reset();
            held->second.reset();
        });
        QVERIFY(heardOnce);
        QVERIFY(secondHeard);
        QVERIFY(uriBefore.isEmpty());
        QVERIFY(uriAfter.isEmpty());
        QVERIFY(deleted);
        // Though the model worked on a copy, the deletion reaches the program's store and, through
        // it, the list.
        QVERIFY(!programStoredAt(uri));
        QVERIFY(waitFor([]() { return !listed(QStringLiteral("Scheduler check")); }));
    }

    // Requests that come while a rebuild runs make one more rebuild after it, however many they are.
    void requestsDuringARebuildMakeOneMore() {
        settle();
        QSignalSpy resets(list().get(), &QAbstractItemModel::modelReset);
        // The SDK thread held, the first rebuild waits there while five more requests come.
        QSemaphore entered;
        // One semaphore tells this thread that the SDK thread is held, the other lets it go on.
        // Both are captured by reference and live in this slot.
        QSemaphore release;
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), [&]() {
            entered.release();
            // The wait has a limit, so a failure on this side cannot hold the SDK thread for good.
            release.tryAcquire(1, EventTimeoutMs);
        });
        // The requests must not start before the SDK thread is really held, or the first rebuild
        // could finish before the others arrive.
        QVERIFY(entered.tryAcquire(1, EventTimeoutMs));
        emit list()->lUpdate();
        for (int request = 0; request < 5; ++request)
            emit list()->lUpdate();
        release.release();
        QVERIFY(waitFor([&]() { return resets.count() >= 2; }));
        settle();
        // Six requests, two rebuilds: one for the first, and one for the five that came while it
        // waited. Without merging there would be six.
        QCOMPARE(resets.count(), 2);
    }

    // A meeting of today takes the placeholder's place and is today's meeting, unless cancelled; a new day reads
    // the placeholder's row again.
    void todaysMeetingReplacesThePlaceholder() {
        ConferenceInfoProxy proxy;
        QVERIFY(waitFor([&]() { return proxy.getCount() > 1; }));
        // A handle without a core is the placeholder. It is noted before the handle is deleted,
        // and the loop stops at the first one.
        const auto placeholderShown = [&proxy]() {
            for (int row = 0; row < proxy.getCount(); ++row) {
                auto gui = proxy.data(proxy.index(row, 0)).value<ConferenceInfoGui *>();
                const bool placeholder = gui && !gui->getCore();
                delete gui;
                if (placeholder)
                    return true;
            }
            return false;
        };
        QVERIFY(placeholderShown());
        QSignalSpy changed(list().get(), &QAbstractItemModel::dataChanged);
        // Emitted by hand, in place of waiting for midnight. The list answers within the emit, so
        // the count is read without a wait.
        emit App::getInstance()->currentDateChanged();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), list()->getCurrentDateIndex());

        // All day, so that it is not over yet: the server does not cancel a meeting that is.
        auto today = schedule(QStringLiteral("Early call"), QDateTime(QDate::currentDate(), QTime(0, 0)), 1439,
                              {QString::fromStdString(mBob->uri())});
        QVERIFY(today);
        // From 0:00, 1439 minutes reach 23:59, one minute short of 24 * 60, and that counts as the
        // whole day.
        QVERIFY(today->isAllDayConf());
        QVERIFY(waitFor([]() { return list()->getHaveCurrentDate(); }));
        QVERIFY(waitFor([&]() { return !placeholderShown(); }));
        QVERIFY(proxy.getHaveCurrentDate());
        std::unique_ptr<ConferenceInfoGui> found(proxy.getCurrentDateConfInfo());
        QVERIFY(found && found->getCore());
        QCOMPARE(found->getCore()->getSubject(), QStringLiteral("Early call"));
        // Finds the row of a given meeting. Reading that row gives another handle, so the
        // comparison below is between the cores and not the handles.
        const int row = proxy.loadUntil(found.get());
        QVERIFY(row >= 0);
        std::unique_ptr<ConferenceInfoGui> atRow(proxy.data(proxy.index(row, 0)).value<ConferenceInfoGui *>());
        QCOMPARE(atRow->getCore(), found->getCore());

        emit found->getCore()->lCancelConferenceInfo();
        QVERIFY(waitFor([]() {
            const auto entry = listed(QStringLiteral("Early call"));
            return entry && entry->getConferenceInfoState() == ParlovoxEnums::ConferenceInfoState::Cancelled;
        }));
        // Wrapped so that a handle returned against expectation is freed too. Passing true, as
        // below, lets a cancelled meeting count.
        QVERIFY(!std::unique_ptr<ConferenceInfoGui>(proxy.getCurrentDateConfInfo()));
        std::unique_ptr<ConferenceInfoGui> cancelled(proxy.getCurrentDateConfInfo(true));
        QVERIFY(cancelled && cancelled->getCore());
        QCOMPARE(cancelled->getCore()->getSubject(), QStringLiteral("Early call"));
        // A cancelled meeting still takes up the day, so the placeholder does not come back.
        QVERIFY(list()->getHaveCurrentDate());
    }

    // What peers send is stored as it came: mark-up in a subject or description is text, and a calendar that
    // cannot be read adds no meeting.
    void receivedInvitationsAreTakenAsText() {
        const std::string subject = "<b>Launch</b> & <i>party</i>";
        const std::string description = "<img src=x onerror=alert(1)>";
        auto factory = parlovox::Factory::get();
        auto info = factory->createConferenceInfo();
        info->setSubject(subject);
        info->setDescription(description);
        // Three days ahead, 259200 seconds, so the meeting is still to come when the invitation is
        // handled.
        info->setDateTime(std::time(nullptr) + 3 * 86400);
        info->setDuration(60);
        info->setParticipantInfos({factory->createParticipantInfo(addressOf(programUri()))});
        auto scheduler = mBob->core->createConferenceScheduler(nullptr);
        scheduler->setInfo(info);
        QVERIFY(waitFor([&]() { return scheduler->getState() == parlovox::ConferenceScheduler::State::Ready; }));
        auto params = mBob->core->createConferenceParams(nullptr);
        params->enableChat(true);
        scheduler->sendInvitations(params);
        QSharedPointer<ConferenceInfoCore> entry;
        QVERIFY(waitFor([&]() { return (entry = listed(QString::fromStdString(subject))) != nullptr; }));
        QCOMPARE(entry->getDescription(), QString::fromStdString(description));

        // Taken once the good invitation is listed, so that a change from here on could come only
        // from what is sent next.
        const int count = list()->getCount();
        auto room = mBob->roomWith(programUri());
        auto message = room->createEmptyMessage();
        message->addUtf8TextContent("BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nDTSTART:garbage\r\n");
        // The content was added as plain text; the subtype makes it a calendar. It is set before
        // sending, so that the program takes the message for an invitation.
        message->getContents().back()->setSubtype("calendar");
        message->send();
        // An ordinary message sent behind the calendar. Once the program has it, the calendar
        // before it has arrived too, which gives the test something to wait for where no row is
        // expected.
        auto marker = mBob->sendText(programUri(), "after the calendar");
        QVERIFY(marker);
        QVERIFY(waitFor([]() {
            return inSdkThread([]() {
                // Runs on the SDK thread, where the rooms belong. A room without messages has no
                // last one, hence the null check before its text is read.
                for (const auto &room : programCore()->getDefaultAccount()->getChatRooms())
                    if (room->getLastMessageInHistory() &&
                        room->getLastMessageInHistory()->getUtf8Text() == "after the calendar")
                        return true;
                return false;
            });
        }));
        // One round through the SDK thread and back delivers a rebuild the calendar might have
        // caused, before the rows are counted.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(list()->getCount(), count);
    }

    // The list belongs to the engine it was made on: once that stops, the next view makes a new one.
    void stoppedEngineTakesTheListAlong() {
        // Holding the old list keeps its memory in use, so the new list cannot have the same
        // address and the comparison below is sound.
        const auto before = list();
        QVERIFY(before);
        QSignalSpy replaced(App::getInstance(), &App::conferenceInfosChanged);
        App::getInstance()->setCoreStarted(false);
        // Stopping drops the list and announces it before the call returns, so neither check
        // waits.
        QCOMPARE(replaced.count(), 1);
        QVERIFY(!list());
        App::getInstance()->setCoreStarted(true);
        // This proxy makes the new list, and the second announcement comes with it: one for the
        // loss, one for the replacement.
        ConferenceInfoProxy proxy;
        QVERIFY(list() && list() != before);
        QCOMPARE(replaced.count(), 2);
        // The new list is filled from the engine's store, so the meeting booked by the first slot
        // has to appear again.
        QVERIFY(waitFor([]() { return bool(listed(QStringLiteral("Quarterly planning"))); }));
    }
};

// The users named here are the ones initTestCase() makes peers for, so the two lists must agree.
// The result of the run becomes the exit code.
int main(int argc, char *argv[]) {
    Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.keyServer = EncryptedInvitations;
    return run<MeetingsTest>(argc, argv, options);
}

#include "tst_meetings.moc"
