#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/friend_list.hh>

#include "carddav/dav_xml.hh"
#include "http/client.hh"

namespace parlovox::carddav {

struct Credentials {
    std::string username;
    std::string password;
};

// One synchronisation of a CardDAV friend list: finds the address book, pushes the list's pending deletions and
// changes (a 412 fetches the server's version tag and tries once more: the local change wins), then pulls the
// cards whose version tag differs. Reports Started, then Successful or Failure to the list's listeners. Runs on
// the core's thread, one step per HTTP answer.
//
// Pushes go several at once: servers often answer one request a connection and spend most of a PUT on their own
// storage, so requests in parallel keep the server busy while answers are handled here. Each card's push stands on
// its own: one the server refuses keeps its mark and fails the synchronisation, the others still go; when the
// server cannot be reached, no further push starts.
class AddressBookSync : public std::enable_shared_from_this<AddressBookSync> {
public:
    // The user name and password for a server's realm, or nothing when the core has none.
    using CredentialsFor = std::function<std::optional<Credentials>(const std::string &realm)>;

    AddressBookSync(std::shared_ptr<FriendList> list, http::Client &http, CredentialsFor credentials,
                    std::function<void()> finished);
    void start();

private:
    using Answer = std::function<void(const http::Response &)>;
    struct Deletion {
        std::string href;
        std::string etag;
    };

    void send(const std::string &method, const std::string &url, std::vector<std::string> headers, std::string body,
              Answer then);
    void discover(const std::string &url, int hops);
    void useCollection(const std::string &url);
    // Starts pushes up to the limit; once none is left or running, goes on to the next phase.
    void pushDeletions();
    void pushChanges();
    void pushDeletion(const Deletion &deletion, bool retried);
    void pushChange(const std::shared_ptr<Friend> &contact, bool retried);
    // GETs the card to learn its current version tag, then runs retry with it, or failed with what went wrong.
    void refetchTag(const std::string &href, std::function<void(const std::string &etag)> retry,
                    std::function<void(const std::string &problem)> failed);
    // A push that ended without success: the first problem is the one reported.
    void pushFailed(const std::string &problem, bool reachable);
    void saveDeletions();
    // The server refused a deletion: its friend stays, as the server kept the card.
    void refused(const Deletion &deletion);
    // The friend of the list with this card, if any.
    std::shared_ptr<Friend> holder(const std::string &href) const;
    // Takes a friend whose card the server no longer has out of the list and its storage.
    void drop(const std::shared_ptr<Friend> &contact);
    void pullTags();
    void fetchNextBatch();
    void applyCard(const std::string &href, const std::string &etag, const std::string &addressData);
    void fail(const std::string &message);
    void finish(FriendList::SyncStatus status, const std::string &message);
    std::string problemText(const std::string &method, const http::Response &response) const;
    std::string hrefFor(Friend &contact) const;

    std::shared_ptr<FriendList> mList;
    http::Client &mHttp;
    CredentialsFor mCredentialsFor;
    std::function<void()> mFinished;
    std::optional<Credentials> mCredentials;
    // The server asked for Basic alone: later requests carry the credentials from the start.
    bool mBasicFirst = false;
    std::string mCollection;
    std::list<Deletion> mDeletionsToPush;
    // Some deletion reached the server: the stored queue is out of date.
    bool mDeletionsDone = false;
    std::list<std::shared_ptr<Friend>> mToPush;
    std::size_t mPushing = 0;
    std::optional<std::string> mPushProblem;
    bool mUnreachable = false;
    // Absolute URL of each card to fetch -> the href as the server wrote it.
    std::vector<std::pair<std::string, std::string>> mToFetch;
    std::map<std::string, std::string> mServerTags;
    bool mDone = false;
};

// An href of a server's answer as an absolute URL, against the URL it answered.
std::string resolve(const std::string &base, const std::string &href);

} // namespace parlovox::carddav
