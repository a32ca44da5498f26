/*
 * Takes an address book through a chain of phases, each started by the answer that ends the one
 * before: discover, useCollection, pushDeletions, pushChanges, pullTags, fetchNextBatch, finish.
 * Requests go through send, which deals with 401 answers and holds a shared pointer to the object,
 * so the answer handlers can capture plain this. The phases share mCollection, the push queues
 * with their counter mPushing, and mToFetch. A problem that ends the run goes through fail to
 * finish, which sets mDone; send then drops the answers still to come.
 */
#include "carddav/address_book_sync.hh"

#include <algorithm>
#include <cctype>
#include <set>

#include <parlovox/friend.hh>

#include "friends/contact_store.hh"
#include "friends/vcard_codec.hh"
#include "logging/log.hh"

namespace parlovox::carddav {

namespace {

constexpr std::string_view Domain = "carddav";
constexpr std::size_t FetchBatch = 200;
// Pushes in flight at once. A server that works on one at a time still gets the next while it answers the last.
constexpr std::size_t PushesInFlight = 4;

using friends::FriendAccess;
using friends::FriendListAccess;

std::string origin(const std::string &url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

std::string withoutTrailingSlash(std::string url) {
    while (url.size() > 1 && url.back() == '/')
        url.pop_back();
    return url;
}

// realm="..." of a WWW-Authenticate value; "" when it names none.
std::string realmOf(const std::string &challenge) {
    // Only the copy used for the search is lowercased. Positions are the same in both strings, so
    // the realm is cut from the original with its case kept.
    std::string lowered = challenge;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto at = lowered.find("realm=");
    if (at == std::string::npos)
        return {};
    std::size_t start = at + 6;
    // In Basic realm="Books" the name is found at 6 and the value starts at 12. The closing quote
    // is at 18, so 18 - 12 - 1 = 5 characters are taken from 13. Without a closing quote the rest
    // of the string is the realm.
    if (start < challenge.size() && challenge[start] == '"') {
        const auto end = challenge.find('"', start + 1);
        return challenge.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const auto end = challenge.find_first_of(", ", start);
    return challenge.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Without an ETag header the tag is "". When pushChange stores that, pullTags finds it unlike the
// tag the server lists and fetches the card.
std::string etagOf(const http::Response &response) {
    const auto values = response.headerValues("ETag");
    return values.empty() ? std::string() : values.front();
}

bool success(const http::Response &response) {
    return response.error.empty() && response.status >= 200 && response.status < 300;
}

// A whole WebDAV multi-status answer: one cut short or refused for its size is no list of the book.
bool multistatus(const http::Response &response) {
    return response.error.empty() && response.status == 207;
}

bool answered(const http::Response &response) {
    return response.error.empty() && response.status != 0;
}

// Every challenge of a 401 asks for Basic.
bool basicOnly(const std::vector<std::string> &challenges) {
    // The empty check is needed because all_of is true for an empty list. The scheme name must end
    // after five letters: a bare "basic" matches, "Basics" does not.
    return !challenges.empty() && std::all_of(challenges.begin(), challenges.end(), [](const std::string &challenge) {
        return challenge.size() >= 5 &&
               std::equal(challenge.begin(), challenge.begin() + 5, "basic",
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == b; }) &&
               (challenge.size() == 5 || challenge[5] == ' ');
    });
}

} // namespace

// A relative href replaces what follows the base's last slash: a.vcf against /dav/book/ gives
// /dav/book/a.vcf, but against /dav/book it gives /dav/a.vcf. This is why useCollection ends
// mCollection with a slash.
std::string resolve(const std::string &base, const std::string &href) {
    if (href.starts_with("http://") || href.starts_with("https://"))
        return href;
    if (href.starts_with("/"))
        return origin(base) + href;
    const auto slash = base.rfind('/');
    return (slash == std::string::npos ? base + "/" : base.substr(0, slash + 1)) + href;
}

AddressBookSync::AddressBookSync(std::shared_ptr<FriendList> list, http::Client &http, CredentialsFor credentials,
                                 std::function<void()> finished)
    : mList(std::move(list)), mHttp(http), mCredentialsFor(std::move(credentials)), mFinished(std::move(finished)) {}

// The object must already be owned by a shared_ptr, as send calls shared_from_this. Started is
// reported before the first request goes out, so it comes ahead of the result.
void AddressBookSync::start() {
    log(LogLevel::Message, Domain, "Synchronising address book " + mList->getDisplayName());
    const auto list = mList;
    FriendListAccess::notify(*list, [&](FriendListListener &listener) {
        listener.onSyncStatusChanged(list, FriendList::SyncStatus::Started, "");
    });
    discover(mList->getUri(), 0);
}

void AddressBookSync::send(const std::string &method, const std::string &url, std::vector<std::string> headers,
                           std::string body, Answer then) {
    http::Request request;
    request.method = method;
    request.url = url;
    request.schemes = "http,https";
    // Copied, because headers and body are moved into the answer handler below, which needs them
    // to send the request again after a 401.
    request.headers = headers;
    request.body = body;
    if (mCredentials) {
        request.username = mCredentials->username;
        request.password = mCredentials->password;
        request.basicFirst = mBasicFirst;
    }
    // Remembers what this request carried, as another answer may set mCredentials while it is on
    // its way. A 401 counts as a refusal only for a request that had credentials.
    const bool hadCredentials = mCredentials.has_value();
    auto self = shared_from_this();
    mHttp.start(std::move(request), [self, method, url, headers = std::move(headers), body = std::move(body),
                                     then = std::move(then), hadCredentials](const http::Response &response) {
        // Answers of pushes still on their way when the synchronisation ended.
        if (self->mDone)
            return;
        if (response.status != 401 || !response.error.empty()) {
            then(response);
            return;
        }
        if (hadCredentials) {
            self->fail("The address book server refused the user name or password (HTTP 401).");
            return;
        }
        // Requests sent together before the first challenge all meet it; the first one's look-up serves the rest.
        if (!self->mCredentials) {
            const auto challenges = response.headerValues("WWW-Authenticate");
            self->mCredentials =
                self->mCredentialsFor(challenges.empty() ? std::string() : realmOf(challenges.front()));
            self->mBasicFirst = basicOnly(challenges);
        }
        if (!self->mCredentials) {
            self->fail("The address book server asks for a user name and password, and none is stored for it.");
            return;
        }
        // The second sending has hadCredentials true, so another 401 ends in fail instead of a
        // loop. A push keeps its place in mPushing meanwhile.
        self->send(method, url, headers, body, then);
    });
}

// Each jump adds one to hops. A URL that is only an entry point leads to the principal from 0, to
// the home from 1, and at 2 the home's children are listed. The principal is followed only at 0
// and a home only below 3, so servers whose answers point back and forth cannot keep this going.
void AddressBookSync::discover(const std::string &url, int hops) {
    send("PROPFIND", url, {"Depth: 0", "Content-Type: application/xml; charset=utf-8"}, propfindDiscoveryBody(),
         [this, url, hops](const http::Response &response) {
             if (!multistatus(response))
                 return fail(problemText("PROPFIND", response));
             const auto resources = parseMultistatus(response.body);
             for (const auto &resource : resources)
                 if (resource.isAddressBook)
                     return useCollection(resolve(url, resource.href));
             // Not the book itself: go to the books' home, through the user's principal when need be.
             const auto elsewhere = [&](const std::string &href) {
                 return !href.empty() && withoutTrailingSlash(resolve(url, href)) != withoutTrailingSlash(url);
             };
             for (const auto &resource : resources)
                 if (elsewhere(resource.addressBookHomeHref) && hops < 3)
                     return discover(resolve(url, resource.addressBookHomeHref), hops + 1);
             for (const auto &resource : resources)
                 if (elsewhere(resource.principalHref) && hops == 0)
                     return discover(resolve(url, resource.principalHref), hops + 1);
             // A home lists its books one level down.
             send("PROPFIND", url, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"},
                  propfindDiscoveryBody(), [this, url](const http::Response &listing) {
                      if (!multistatus(listing))
                          return fail(problemText("PROPFIND", listing));
                      for (const auto &resource : parseMultistatus(listing.body))
                          if (resource.isAddressBook)
                              return useCollection(resolve(url, resource.href));
                      fail("No address book was found at " + mList->getUri() + ".");
                  });
         });
}

void AddressBookSync::useCollection(const std::string &url) {
    mCollection = withoutTrailingSlash(url) + "/";
    // The queues are filled once, so a friend marked after this waits for the next
    // synchronisation. A friend being deleted is left out, as a PUT would bring its card back.
    for (auto &contact : FriendListAccess::friends(*mList))
        if (FriendAccess::davDirty(*contact) && !FriendListAccess::deleting(*mList, *contact))
            mToPush.push_back(contact);
    for (const auto &deletion : FriendListAccess::pendingDeletions(*mList))
        mDeletionsToPush.push_back({deletion.href, deletion.etag});
    pushDeletions();
}

void AddressBookSync::pushFailed(const std::string &problem, bool reachable) {
    if (!mPushProblem)
        mPushProblem = problem;
    mUnreachable = mUnreachable || !reachable;
}

// Runs again as each push ends and refills the free slots; only the call that finds none in use
// goes on, so the next phase starts once. With six deletions, four start, the first two answers
// start one more each, and the sixth answer brings mPushing to 0.
void AddressBookSync::pushDeletions() {
    while (mPushing < PushesInFlight && !mDeletionsToPush.empty() && !mUnreachable) {
        ++mPushing;
        const auto deletion = mDeletionsToPush.front();
        mDeletionsToPush.pop_front();
        pushDeletion(deletion, false);
    }
    if (mPushing > 0)
        return;
    // One write covers the round's completed deletions. It comes before the failure exit, so they
    // are not queued again from storage.
    if (mDeletionsDone)
        saveDeletions();
    // pushFailed sets mPushProblem whenever it sets mUnreachable, so there is a text to report.
    // After a mere refusal the changes still go, and pushChanges reports it at the end.
    if (mUnreachable)
        return fail(*mPushProblem);
    pushChanges();
}

// If-Match limits the deletion to the version known here. After a 412 the slot in mPushing stays
// taken, as the retry runs in it. With retried set, a second 412 is handled as a refusal.
void AddressBookSync::pushDeletion(const Deletion &deletion, bool retried) {
    std::vector<std::string> headers;
    if (!deletion.etag.empty())
        headers.push_back("If-Match: " + deletion.etag);
    send("DELETE", deletion.href, headers, {}, [this, deletion, retried](const http::Response &response) {
        if (response.status == 412 && !retried) {
            return refetchTag(
                deletion.href,
                [this, deletion](const std::string &etag) {
                    pushDeletion({deletion.href, etag}, true);
                },
                [this](const std::string &problem) {
                    --mPushing;
                    pushFailed(problem, true);
                    pushDeletions();
                });
        }
        --mPushing;
        // A 404 means the card is already gone, which is what the deletion was for, so it takes
        // the success branch.
        if (!success(response) && response.status != 404) {
            pushFailed(problemText("DELETE", response), answered(response));
            // Asking again would be refused again; an unreachable server takes it later.
            if (answered(response))
                refused(deletion);
        } else {
            auto &pending = FriendListAccess::pendingDeletions(*mList);
            pending.remove_if([&](const auto &each) { return each.href == deletion.href; });
            mDeletionsDone = true;
            if (const auto contact = holder(deletion.href))
                drop(contact);
        }
        pushDeletions();
    });
}

void AddressBookSync::saveDeletions() {
    if (auto store = FriendListAccess::store(*mList))
        store->saveDeletions(*mList);
}

void AddressBookSync::refused(const Deletion &deletion) {
    // Taking the entry out of the stored queue is what stops the next synchronisation from asking
    // again. Listeners get the same friend as old and new, since only its pending deletion has
    // ended.
    FriendListAccess::pendingDeletions(*mList).remove_if([&](const auto &each) { return each.href == deletion.href; });
    saveDeletions();
    // A card deleted here as it was first pushed has no friend left: it comes back from the server as a new one.
    const auto contact = holder(deletion.href);
    if (!contact)
        return;
    const auto list = mList;
    FriendListAccess::notify(*list,
                             [&](FriendListListener &listener) { listener.onContactUpdated(list, contact, contact); });
}

std::shared_ptr<Friend> AddressBookSync::holder(const std::string &href) const {
    for (const auto &contact : FriendListAccess::friends(*mList))
        if (FriendAccess::davHref(*contact) == href)
            return contact;
    return nullptr;
}

void AddressBookSync::drop(const std::shared_ptr<Friend> &contact) {
    // The caller's pointer must not be the list's own element: remove would destroy it while the
    // lines below still use it.
    FriendListAccess::friends(*mList).remove(contact);
    if (auto store = FriendListAccess::store(*mList))
        store->deleteFriend(*contact);
    FriendAccess::setList(*contact, nullptr);
    // With href and tag cleared, a later push of this friend would take its address from the UID
    // and go out as a new card.
    FriendAccess::davHref(*contact).clear();
    FriendAccess::davEtag(*contact).clear();
    mList->updateSubscriptions();
    const auto list = mList;
    FriendListAccess::notify(*list, [&](FriendListListener &listener) { listener.onContactDeleted(list, contact); });
}

// A card with a known address keeps it; only a new one is named after its UID. urn:uuid:12ab-9
// gives 12ab-9.vcf, and a/b gives a-b.vcf, so the name stays a single path segment. pushChange
// sets a missing UID first, or such cards would share the name .vcf.
std::string AddressBookSync::hrefFor(Friend &contact) const {
    if (const auto &href = FriendAccess::davHref(contact); !href.empty())
        return href;
    const auto &card = FriendAccess::vcard(contact);
    std::string name = card->getUid();
    if (name.starts_with("urn:uuid:"))
        name = name.substr(9);
    for (auto &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            c = '-';
    return mCollection + name + ".vcf";
}

// Works like pushDeletions, but looks at mPushProblem only after the last answer, so one refused
// card does not hold up the others. After a problem there is no pull, as applyCard could replace
// local changes the server has not taken.
void AddressBookSync::pushChanges() {
    while (mPushing < PushesInFlight && !mToPush.empty() && !mUnreachable) {
        ++mPushing;
        const auto contact = mToPush.front();
        mToPush.pop_front();
        pushChange(contact, false);
    }
    if (mPushing > 0)
        return;
    // What was pushed stays pushed; the rest keeps its mark and goes at the next synchronisation.
    if (mPushProblem)
        return fail(*mPushProblem);
    pullTags();
}

void AddressBookSync::pushChange(const std::shared_ptr<Friend> &contact, bool retried) {
    if (const auto &card = FriendAccess::vcard(*contact); card->getUid().empty())
        card->setUid(friends::vcard::newUid());
    const std::string href = hrefFor(*contact);
    const std::string &etag = FriendAccess::davEtag(*contact);
    // Without a known tag the card may only be created; with one it may only replace that version.
    // Either mismatch comes back as a 412.
    std::vector<std::string> headers{"Content-Type: text/vcard; charset=utf-8",
                                     etag.empty() ? "If-None-Match: *" : "If-Match: " + etag};
    send("PUT", href, headers, friends::vcard::write(friends::vcard::fromFriend(*contact)),
         [this, contact, href, retried](const http::Response &response) {
             if (response.status == 412 && !retried) {
                 // The fresh tag lets the retry replace the server's version. If the card is gone
                 // there, the 404 normally brings no tag, and the retry creates it again under the
                 // same href.
                 return refetchTag(
                     href,
                     [this, contact, href](const std::string &current) {
                         FriendAccess::davHref(*contact) = href;
                         FriendAccess::davEtag(*contact) = current;
                         pushChange(contact, true);
                     },
                     [this](const std::string &problem) {
                         --mPushing;
                         pushFailed(problem, true);
                         pushChanges();
                     });
             }
             --mPushing;
             if (!success(response)) {
                 pushFailed(problemText("PUT", response), answered(response));
                 return pushChanges();
             }
             // The card now exists on the server but its friend has left the list, so its deletion
             // is queued with the tag just received. pullTags skips queued hrefs, which keeps it
             // from coming back in this run.
             if (contact->getFriendList() != mList) {
                 // Deleted while its card was on its way: the server's copy goes at the next synchronisation.
                 FriendListAccess::pendingDeletions(*mList).push_back({href, etagOf(response)});
                 saveDeletions();
                 return pushChanges();
             }
             FriendAccess::davHref(*contact) = href;
             FriendAccess::davEtag(*contact) = etagOf(response);
             FriendAccess::davDirty(*contact) = false;
             if (auto store = FriendListAccess::store(*mList))
                 store->saveFriend(*contact, *mList);
             pushChanges();
         });
}

// One of the two callbacks runs, unless the run ends first, and the push's slot stays taken until
// then. failed has to free the slot and call the push loop again, or the phase would never end.
void AddressBookSync::refetchTag(const std::string &href, std::function<void(const std::string &etag)> retry,
                                 std::function<void(const std::string &problem)> failed) {
    send("GET", href, {}, {},
         [this, retry = std::move(retry), failed = std::move(failed)](const http::Response &response) {
             if (!success(response) && response.status != 404)
                 return failed(problemText("GET", response));
             retry(etagOf(response));
         });
}

void AddressBookSync::pullTags() {
    send("PROPFIND", mCollection, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, propfindEtagsBody(),
         [this](const http::Response &response) {
             // Cards missing from the listing are taken as deleted, so anything but a whole 207
             // must end the run before a friend is dropped.
             if (!multistatus(response))
                 return fail(problemText("PROPFIND", response));
             // Cards deleted here wait for the next push: they must not come back, nor their friends go, meanwhile.
             std::set<std::string> deleted;
             for (const auto &pending : FriendListAccess::pendingDeletions(*mList))
                 deleted.insert(pending.href);
             // Friends without an href have no known card on the server. They stay out of this
             // map, so their absence from the listing does not drop them.
             std::map<std::string, std::shared_ptr<Friend>> local;
             for (const auto &contact : FriendListAccess::friends(*mList))
                 if (const auto &href = FriendAccess::davHref(*contact); !href.empty() && !deleted.count(href))
                     local.emplace(href, contact);
             for (const auto &resource : parseMultistatus(response.body)) {
                 const std::string url = resolve(mCollection, resource.href);
                 if (resource.isAddressBook || withoutTrailingSlash(url) == withoutTrailingSlash(mCollection) ||
                     deleted.count(url))
                     continue;
                 // Recorded for unchanged cards too, since the loop below reads an entry in this
                 // map as proof that the card still exists.
                 mServerTags[url] = resource.etag;
                 const auto known = local.find(url);
                 if (known == local.end() || FriendAccess::davEtag(*known->second) != resource.etag)
                     mToFetch.emplace_back(url, resource.href);
             }
             // Cards the server no longer has were deleted there.
             for (const auto &[href, contact] : local)
                 if (!mServerTags.count(href) && !FriendAccess::davDirty(*contact))
                     drop(contact);
             fetchNextBatch();
         });
}

void AddressBookSync::fetchNextBatch() {
    if (mToFetch.empty())
        return finish(FriendList::SyncStatus::Successful, "");
    // With 450 cards the requests ask for 200, 200 and 50, one after the other; the call after the
    // last finds nothing left and reports success.
    const auto count = std::min(FetchBatch, mToFetch.size());
    std::vector<std::string> hrefs;
    for (std::size_t i = 0; i < count; ++i)
        hrefs.push_back(mToFetch[i].second);
    mToFetch.erase(mToFetch.begin(), mToFetch.begin() + static_cast<std::ptrdiff_t>(count));
    send("REPORT", mCollection, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, multigetBody(hrefs),
         [this](const http::Response &response) {
             if (!multistatus(response))
                 return fail(problemText("REPORT", response));
             auto store = FriendListAccess::store(*mList);
             // The saves of one batch share a transaction. Batches committed before a later
             // failure stay, and their stored tags spare those cards another fetch.
             std::optional<storage::Transaction> transaction;
             if (store)
                 transaction.emplace(store->database());
             for (const auto &resource : parseMultistatus(response.body))
                 if (!resource.addressData.empty())
                     applyCard(resolve(mCollection, resource.href), resource.etag, resource.addressData);
             if (transaction)
                 transaction->commit();
             fetchNextBatch();
         });
}

void AddressBookSync::applyCard(const std::string &href, const std::string &etag, const std::string &addressData) {
    const auto read = friends::vcard::read(addressData);
    // A skipped card does not fail the run. Its tag is not stored, so the next synchronisation
    // still sees a difference and fetches it again.
    if (read.cards.size() != 1) {
        log(LogLevel::Warning, Domain, "Skipping an unreadable card of the address book: " + href);
        return;
    }
    auto &members = FriendListAccess::friends(*mList);
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const auto &contact) { return FriendAccess::davHref(*contact) == href; });
    const auto list = mList;
    auto store = FriendListAccess::store(*mList);
    if (found != members.end()) {
        auto contact = *found;
        // Deleted here while the card was on its way: the deletion's answer decides.
        if (FriendListAccess::deleting(*mList, *contact))
            return;
        friends::vcard::applyToFriend(read.cards.front(), *contact);
        FriendAccess::davEtag(*contact) = etag;
        if (store)
            store->saveFriend(*contact, *mList);
        FriendListAccess::notify(
            *list, [&](FriendListListener &listener) { listener.onContactUpdated(list, contact, contact); });
        return;
    }
    auto contact = std::make_shared<Friend>();
    friends::vcard::applyToFriend(read.cards.front(), *contact);
    // Set before the friend is saved and announced: the href pairs it with its card in later runs,
    // and the tag tells whether that card has changed.
    FriendAccess::davHref(*contact) = href;
    FriendAccess::davEtag(*contact) = etag;
    FriendAccess::setList(*contact, mList);
    members.push_back(contact);
    if (store)
        store->saveFriend(*contact, *mList);
    FriendListAccess::notify(*list, [&](FriendListListener &listener) { listener.onContactCreated(list, contact); });
}

std::string AddressBookSync::problemText(const std::string &method, const http::Response &response) const {
    // The order of the tests matters. Status 0 means that no answer came, an error beside a real
    // status that the answer was not accepted, and what remains is a complete answer with an
    // unwanted status.
    if (response.status == 0)
        return "The address book server cannot be reached: " + response.problem();
    if (!response.error.empty())
        return "The address book server's answer to " + method + " was refused: " + response.error + ".";
    return "The address book server answered " + method + " with HTTP " + std::to_string(response.status) + ".";
}

void AddressBookSync::fail(const std::string &message) {
    // What was pushed stays pushed; the rest keeps its mark and goes at the next synchronisation.
    finish(FriendList::SyncStatus::Failure, message);
}

void AddressBookSync::finish(FriendList::SyncStatus status, const std::string &message) {
    if (mDone)
        return;
    // Set before the callbacks run, so listeners hear one result per run and answers arriving
    // later are ignored in send.
    mDone = true;
    log(status == FriendList::SyncStatus::Successful ? LogLevel::Message : LogLevel::Warning, Domain,
        "Address book " + mList->getDisplayName() +
            (status == FriendList::SyncStatus::Successful ? " synchronised" : " not synchronised: " + message));
    const auto list = mList;
    FriendListAccess::notify(
        *list, [&](FriendListListener &listener) { listener.onSyncStatusChanged(list, status, message); });
    mFinished();
}

} // namespace parlovox::carddav
