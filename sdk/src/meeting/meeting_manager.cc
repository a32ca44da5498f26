/*
 * Keeps the accounts' meetings in mEntries, looked up by account key and meeting uid, and writes
 * their changes through to the database store. Changes come from remove(), from scheduled() for
 * what a scheduler of this core arranged, and from takeInvitation() for calendar contents of
 * incoming messages. The latter two save first and touch the shared object only when that
 * succeeded; tellAccount() then passes the account its whole list. Stored objects are updated in
 * place, so whoever got one from infosOf() or findByUri() sees the change.
 */
#include "meeting/meeting_manager.hh"

#include <algorithm>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>

#include "account/account_impl.hh"
#include "logging/log.hh"
#include "meeting/conference_scheduler_impl.hh"
#include "meeting/log_domain.hh"
#include "text/ascii.hh"

namespace parlovox::meeting {

MeetingManager::MeetingManager(MeetingHost &host, std::shared_ptr<storage::Database> db)
    : mHost(host), mStore(std::move(db)) {
    // What the store holds becomes the starting list; no account is told about it here.
    for (auto &[account, info] : mStore.loadAll())
        mEntries.push_back({account, info});
}

std::string MeetingManager::keyOf(const std::shared_ptr<const Address> &identity) {
    if (!identity)
        return {};
    return identity->getScheme() + ":" + identity->getUsername() + "@" + text::asciiLower(identity->getDomain());
}

// The list is the caller's own, but its elements are the live stored objects, not copies.
std::list<std::shared_ptr<ConferenceInfo>>
MeetingManager::infosOf(const std::shared_ptr<const Address> &identity) const {
    const std::string key = keyOf(identity);
    std::list<std::shared_ptr<ConferenceInfo>> infos;
    for (const auto &entry : mEntries)
        if (entry.account == key)
            infos.push_back(entry.info);
    return infos;
}

// Searches across all accounts. When two accounts hold the same conference, the entry that comes
// first in mEntries is returned.
std::shared_ptr<ConferenceInfo> MeetingManager::findByUri(const std::shared_ptr<const Address> &uri) const {
    if (!uri)
        return nullptr;
    for (const auto &entry : mEntries)
        if (entry.info->getUri() && entry.info->getUri()->weakEqual(uri))
            return entry.info;
    return nullptr;
}

// The uid alone is not enough, since two accounts may be invited to the same meeting. The pointer
// leads into mEntries and holds only until that vector grows or shrinks; callers append only when
// they got null.
MeetingManager::Entry *MeetingManager::find(const std::string &account, const std::string &uid) {
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry &entry) {
        return entry.account == account && entry.info->uid() == uid;
    });
    return found == mEntries.end() ? nullptr : &*found;
}

// Compares freshly computed keys, so an account whose identity has changed no longer matches its
// old meetings. Null when no current account has the key.
std::shared_ptr<Account> MeetingManager::accountOf(const std::string &key) const {
    for (const auto &account : mHost.meetingAccounts())
        if (account->getParams() && keyOf(account->getParams()->getIdentityAddress()) == key)
            return account;
    return nullptr;
}

// Must run after mEntries was changed, because the account gets the complete current list and not
// the difference. Removing the last meeting therefore sends an empty list. Without a matching
// account nothing is sent.
void MeetingManager::tellAccount(const std::string &key) {
    auto account = std::dynamic_pointer_cast<account::AccountImpl>(accountOf(key));
    if (!account)
        return;
    std::list<std::shared_ptr<ConferenceInfo>> infos;
    for (const auto &entry : mEntries)
        if (entry.account == key)
            infos.push_back(entry.info);
    account->conferenceInformationUpdated(infos);
}

// The manager must itself be owned by a shared_ptr, or weak_from_this() hands the scheduler an
// empty pointer. Only weak references are kept, so the caller decides how long a scheduler lives;
// dead ones are swept out at each creation.
std::shared_ptr<ConferenceScheduler> MeetingManager::createScheduler(std::shared_ptr<Account> account) {
    auto scheduler = std::make_shared<ConferenceSchedulerImpl>(weak_from_this(), std::move(account));
    std::erase_if(mSchedulers, [](const auto &weak) { return weak.expired(); });
    mSchedulers.push_back(scheduler);
    return scheduler;
}

void MeetingManager::stackStopping() {
    for (const auto &weak : mSchedulers)
        if (auto scheduler = weak.lock())
            scheduler->abandon();
}

// A null or unknown info matches no entry and leaves everything as it was. Storage id 0 means not
// stored, so it is excluded from the comparison: otherwise two unsaved infos would pass for the
// same meeting.
void MeetingManager::remove(const std::shared_ptr<ConferenceInfo> &info) {
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry &entry) {
        const auto impl = std::dynamic_pointer_cast<ConferenceInfoImpl>(info);
        // A clone stands for its stored meeting.
        return entry.info == info || (impl && impl->storageId() != 0 && impl->storageId() == entry.info->storageId());
    });
    if (found == mEntries.end())
        return;
    // The key is copied because erase() invalidates found. The id is reset only after the store
    // has had the info, and it tells holders of the object that it is no longer stored.
    const std::string key = found->account;
    mStore.remove(*found->info);
    found->info->setStorageId(0);
    mEntries.erase(found);
    tellAccount(key);
}

// A known uid yields the object already handed out, now changed; an unknown one yields a new
// object that joins mEntries only after a successful save. On failure neither the list nor the
// account sees anything.
std::shared_ptr<ConferenceInfoImpl> MeetingManager::scheduled(const std::shared_ptr<Account> &account,
                                                              const ConferenceInfoImpl &info) {
    const std::string key =
        keyOf(account && account->getParams() ? account->getParams()->getIdentityAddress() : nullptr);
    Entry *entry = find(key, info.uid());
    auto stored = entry ? entry->info : std::make_shared<ConferenceInfoImpl>();
    // Written to a copy first: the stored object changes only once the store took the change.
    ConferenceInfoImpl copy;
    copy.assign(info);
    copy.setStorageId(stored->storageId());
    if (!mStore.save(key, copy)) {
        log(LogLevel::Warning, LogDomain, "cannot store the meeting " + info.uid());
        return nullptr;
    }
    stored->assign(copy);
    // Read back from the copy, so that an id given during the save reaches the stored object.
    stored->setStorageId(copy.storageId());
    if (!entry)
        mEntries.push_back({key, stored});
    tellAccount(key);
    return stored;
}

void MeetingManager::onMessageReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                                       const std::shared_ptr<ChatMessage> &message) {
    takeInvitation(room, message);
}

void MeetingManager::onMessagesReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room,
                                        const std::list<std::shared_ptr<ChatMessage>> &messages) {
    // Taken in order, so an invitation followed by its cancellation in one batch ends as
    // cancelled.
    for (const auto &message : messages)
        takeInvitation(room, message);
}

// The room's local address decides which account the meeting belongs to. Each calendar content is
// judged alone: a refused one is skipped and the next still gets its turn.
void MeetingManager::takeInvitation(const std::shared_ptr<ChatRoom> &room,
                                    const std::shared_ptr<ChatMessage> &message) {
    if (!room || !message || message->isOutgoing())
        return;
    const auto sender = message->getFromAddress();
    const std::string key = keyOf(room->getLocalAddress());
    for (const auto &content : message->getContents()) {
        if (!content->isIcalendar())
            continue;
        const auto event = readIcalendar(content->getUtf8Text());
        // Replies, counter-proposals and the like are for calendars: only invitations and cancellations are ours.
        if (event && event->method != CalendarEvent::Method::Request &&
            event->method != CalendarEvent::Method::Cancel) {
            log(LogLevel::Message, LogDomain,
                "meeting " + event->uid +
                    ": a calendar message other than an invitation or "
                    "a cancellation, ignored");
            continue;
        }
        const auto received = event ? ConferenceInfoImpl::fromEvent(*event) : nullptr;
        // An unreadable event also ends here, so event can be dereferenced from this point on.
        if (!received) {
            log(LogLevel::Message, LogDomain, "unreadable meeting invitation ignored");
            continue;
        }
        Entry *entry = find(key, received->uid());
        // One occurrence of a recurring meeting concerns the meeting held here only when it is that occurrence.
        if (event->recurrenceId >= 0 && (entry ? entry->info->getDateTime() != event->recurrenceId
                                               : event->method == CalendarEvent::Method::Cancel)) {
            log(LogLevel::Message, LogDomain,
                "meeting " + received->uid() + ": a message about an occurrence not held here, ignored");
            continue;
        }
        // Only the organiser changes or cancels his meeting, and only he invites to it: whoever else sends one
        // is not heard (the sender is the message's authenticated From).
        const auto organizer = entry ? entry->info->getOrganizer() : received->getOrganizer();
        if (!sender || !organizer || !organizer->weakEqual(sender)) {
            log(LogLevel::Warning, LogDomain,
                "meeting " + received->uid() + " from " + (sender ? sender->asStringUriOnly() : std::string("nobody")) +
                    " who is not its organiser: ignored");
            continue;
        }
        if (entry) {
            // The same invitation or cancellation again, or an older one, changes nothing.
            const bool cancels = event->method == CalendarEvent::Method::Cancel &&
                                 entry->info->getState() != ConferenceInfo::State::Cancelled;
            // With sequence 3 stored, 2 is dropped and 4 is taken. Another 3 is taken only if it
            // cancels a meeting not yet cancelled.
            if (received->sequence() < entry->info->sequence() ||
                (received->sequence() == entry->info->sequence() && !cancels))
                continue;
        }
        if (entry && received->getState() == ConferenceInfo::State::New)
            received->setState(ConferenceInfo::State::Updated);
        // An update may omit the conference address; keeping the known one lets findByUri() still
        // find the meeting.
        if (entry && !received->getUri())
            received->setUri(entry->info->getUri());
        // The organiser is kept as stored: an update cannot hand the meeting to someone else.
        if (entry)
            received->setOrganizer(entry->info->getOrganizer());
        received->forgetRecurrenceId();
        received->setStorageId(entry ? entry->info->storageId() : 0);
        if (!mStore.save(key, *received)) {
            log(LogLevel::Warning, LogDomain, "cannot store the meeting " + received->uid());
            continue;
        }
        std::shared_ptr<ConferenceInfoImpl> stored;
        if (entry) {
            // Assigned in place to keep the object's identity for those who hold it.
            entry->info->assign(*received);
            stored = entry->info;
        } else {
            stored = received;
            mEntries.push_back({key, stored});
        }
        log(LogLevel::Message, LogDomain,
            "meeting " + stored->uid() + " received, state " + std::to_string(static_cast<int>(stored->getState())));
        // Listeners run last, when store and list already agree. From here only stored is used,
        // not entry, which is null for a new meeting.
        mHost.meetingReceived(stored);
        tellAccount(key);
    }
}

} // namespace parlovox::meeting
