/*
 * Connects the core to its meeting manager, which is made on first use over the core's shared
 * database. Calls from the public Core methods and lookups from the call logs go down to the
 * manager through meetings(), while received meeting information comes back up through
 * meetingReceived() to the listeners.
 */
#include <parlovox/account.hh>

#include "call/call_manager.hh"
#include "core/core_impl.hh"
#include "meeting/meeting_manager.hh"
#include "storage/conference_info_store.hh"
#include "storage/database.hh"

namespace parlovox::core {

meeting::MeetingManager &CoreImpl::meetings() const {
    if (!mMeetings) {
        const std::vector<storage::Schema> schemas{storage::ConferenceInfoStore::schema()};
        auto db = areaDatabase(schemas);
        // The manager needs a mutable host, though this accessor is const so that const lookups
        // can open it too.
        meeting::MeetingHost &host = *const_cast<CoreImpl *>(this);
        mMeetings = std::make_shared<meeting::MeetingManager>(host, std::move(db));
    }
    return *mMeetings;
}

void CoreImpl::linkCallLogsToMeetings() {
    // The core owns mCalls, so a strong reference kept in the finder would form a cycle and the
    // core would never be destroyed.
    std::weak_ptr<CoreImpl> weak = shared_from_this();
    mCalls->logs().setMeetingFinder([weak](const std::shared_ptr<const Address> &remote) {
        const auto core = weak.lock();
        return core ? core->meetings().findByUri(remote) : nullptr;
    });
}

void CoreImpl::meetingsStackStopping() {
    // Tests the member instead of calling meetings(), which would create the manager just to stop
    // it.
    if (mMeetings)
        mMeetings->stackStopping();
}

std::list<std::shared_ptr<ConferenceInfo>>
CoreImpl::conferenceInfosOf(const std::shared_ptr<const Address> &identity) const {
    return meetings().infosOf(identity);
}

void CoreImpl::meetingReceived(const std::shared_ptr<const ConferenceInfo> &info) {
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onConferenceInfoReceived(self, info); });
}

} // namespace parlovox::core

namespace parlovox {

// CoreImpl is the one kind of Core there is.
std::shared_ptr<ConferenceScheduler> Core::createConferenceScheduler(std::shared_ptr<Account> account) {
    return static_cast<core::CoreImpl &>(*this).meetings().createScheduler(std::move(account));
}

std::shared_ptr<ConferenceInfo> Core::findConferenceInformationFromUri(std::shared_ptr<const Address> uri) const {
    return static_cast<const core::CoreImpl &>(*this).meetings().findByUri(uri);
}

void Core::deleteConferenceInformation(std::shared_ptr<ConferenceInfo> info) {
    // A null info is ignored before the manager is opened.
    if (info)
        static_cast<core::CoreImpl &>(*this).meetings().remove(info);
}

} // namespace parlovox
