/*
 * Runs HTTP transfers on one curl multi handle without blocking and without a thread. start()
 * turns a Request into a configured easy handle owned by a Transfer in mTransfers. curl then
 * reports its sockets and deadlines through onSocket() and onTimer(), which register them with one
 * epoll descriptor. poll() collects what is ready there, hands it to curl, which calls back into
 * Transfer for body data and byte counts, and then reads curl's list of ended transfers. Those go
 * through followOnHost() or finish() and leave the map before their callbacks run. A transfer that
 * could not be set up waits in the map with a null easy handle until the next poll() reports it.
 */
#include "http/client.hh"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "http/curl_library.hh"

namespace parlovox::http {

namespace {

CURLM *multiOf(void *handle) {
    return static_cast<CURLM *>(handle);
}

bool startsWithHttps(const std::string &url) {
    constexpr std::string_view Https = "https://";
    if (url.size() < Https.size())
        return false;
    for (std::size_t i = 0; i < Https.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != Https[i])
            return false;
    return true;
}

// Shared by both ways of following redirects: curl's own limit and the count in followOnHost().
// Five are followed, the sixth fails the transfer.
constexpr long MostRedirects = 5;

} // namespace

std::string originOf(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return {};
    std::string scheme(url.substr(0, colon));
    for (auto &c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return {};
    std::string_view authority = url.substr(colon + 3);
    // The authority ends at the first slash, question mark or hash. Cutting there first keeps an
    // '@' or ':' in the path or query from being read as part of the host.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Everything up to the last '@' is user information, so "a@b@host" leaves "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        // An IPv6 address contains colons of its own, so the port is looked for after the closing
        // bracket: "[::1]:8080" splits into "[::1]" and "8080".
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return {};
        port = rest.empty() ? rest : rest.substr(1);
    } else if (const std::size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos || port.size() > 5)
        return {};
    std::string origin = scheme + "://";
    for (const char c : host)
        origin += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Leading zeros go, so that "0443" and "443" compare equal.
    std::size_t first = port.find_first_not_of('0');
    port = first == std::string_view::npos ? std::string_view() : port.substr(first);
    origin += ":" + (port.empty() ? std::string(scheme == "https" ? "443" : "80") : std::string(port));
    return origin;
}

// State of one transfer. It lives on the heap behind a unique_ptr and must not move, because curl
// holds its address for the callbacks as well as pointers to errorBuffer and requestBody.
struct Client::Transfer {
    explicit Transfer(const CurlLibrary *library) : curl(library) {}

    // Null when curl could not be opened; the transfer then never holds anything of curl's.
    const CurlLibrary *curl;
    Id id = 0;
    // Owned. Null marks a transfer that never got onto the multi handle; poll() and cancel() both
    // rely on that.
    CURL *easy = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *form = nullptr;
    // curl reads the body from here without copying it, so it must stay unchanged until the
    // transfer ends.
    std::string requestBody;
    std::function<bool(std::string_view)> sink;
    std::function<void(std::uint64_t, std::uint64_t)> progress;
    // What curl last counted, and what the progress callback was last told.
    std::uint64_t count = 0;
    std::uint64_t expected = 0;
    // The difference between these and the current counts is what makes poll() report progress;
    // equal pairs stay silent.
    std::uint64_t toldCount = 0;
    std::uint64_t toldExpected = 0;
    // Set for multipart forms; selects which of curl's two counter pairs onProgress() records.
    bool upload = false;
    // Remembers why onData() stopped the transfer. To curl a refusal and an oversized body are the
    // same write error, so finish() looks at these flags for the reason.
    bool sinkRefused = false;
    // With redirects kept on the host: the origin they must keep, and how many were followed.
    std::string origin;
    long redirects = 0;
    std::size_t maxBodySize = 0;
    bool tooLarge = false;
    Response response;
    Callback done;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the form and the header list. It must
    // already be off the multi handle by then. Freeing a null form or list does nothing.
    ~Transfer() {
        if (!curl)
            return;
        if (easy)
            curl->easy_cleanup(easy);
        curl->mime_free(form);
        curl->slist_free_all(headers);
    }

    // Runs inside curl, so it just records the numbers; poll() tells the user's callback later,
    // when changing transfers is allowed again. Returning 0 lets the transfer go on.
    static int onProgress(void *user, curl_off_t downTotal, curl_off_t downDone, curl_off_t upTotal,
                          curl_off_t upDone) {
        auto *transfer = static_cast<Transfer *>(user);
        transfer->count = static_cast<std::uint64_t>(transfer->upload ? upDone : downDone);
        transfer->expected = static_cast<std::uint64_t>(transfer->upload ? upTotal : downTotal);
        return 0;
    }

    // Returning fewer bytes than were delivered makes curl abort the transfer with a write error.
    static size_t onData(char *data, size_t size, size_t count, void *user) {
        auto *transfer = static_cast<Transfer *>(user);
        const size_t length = size * count;
        // Only a successful answer goes to the sink: an error page is no file.
        if (transfer->sink) {
            long status = 0;
            transfer->curl->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            // The chunk is dropped but reported as taken, so the transfer runs to its end and the
            // caller gets the status instead of a write error.
            if (status < 200 || status >= 300)
                return length;
            if (!transfer->sink(std::string_view(data, length))) {
                transfer->sinkRefused = true;
                return 0;
            }
            return length;
        }
        // Checked before appending, so the body never exceeds the limit: with a limit of 10 and 8
        // bytes held, a chunk of 3 fails and none of it is kept.
        if (transfer->response.body.size() + length > transfer->maxBodySize) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->response.body.append(data, length);
        return length;
    }
};

// A transport error takes precedence over the status. Status 0 without an error counts as success,
// as there was no HTTP answer to judge.
std::string Response::problem() const {
    if (!error.empty())
        return error;
    if (status != 0 && (status < 200 || status >= 300))
        return "the server answered with status " + std::to_string(status);
    return {};
}

std::vector<std::string> Response::headerValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto &[header, value] : headers)
        if (header.size() == name.size() &&
            std::equal(header.begin(), header.end(), name.begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            values.push_back(value);
    return values;
}

// Failures here do not throw. Without curl or the multi handle, start() still accepts requests and
// poll() fails them; without the descriptors, poll() falls back to driving curl itself.
Client::Client() : mCurl(curlLibrary(&mCurlError)) {
    mMulti = mCurl ? mCurl->multi_init() : nullptr;
    mDescriptor = ::epoll_create1(EPOLL_CLOEXEC);
    // Non-blocking, so the read in poll() cannot hang when no expiration is pending.
    mTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (mDescriptor >= 0 && mTimer >= 0) {
        // With the timer inside the epoll set, one descriptor covers both sockets and deadlines.
        // The stored fd is how poll() tells the timer from a socket.
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = mTimer;
        ::epoll_ctl(mDescriptor, EPOLL_CTL_ADD, mTimer, &event);
    }
    if (mMulti) {
        // curl keeps the this pointer for both callbacks, so the client must stay at one address
        // for as long as the multi handle exists.
        mCurl->multi_setopt(multiOf(mMulti), CURLMOPT_SOCKETFUNCTION, &Client::onSocket);
        mCurl->multi_setopt(multiOf(mMulti), CURLMOPT_SOCKETDATA, this);
        mCurl->multi_setopt(multiOf(mMulti), CURLMOPT_TIMERFUNCTION, &Client::onTimer);
        mCurl->multi_setopt(multiOf(mMulti), CURLMOPT_TIMERDATA, this);
    }
}

// Order matters: easy handles must leave the multi handle before it is cleaned up, and curl may
// still call onSocket() and onTimer() while that happens, so the descriptors close last. Callbacks
// of transfers still in the map are not called.
Client::~Client() {
    cancelAll();
    if (mMulti)
        mCurl->multi_cleanup(multiOf(mMulti));
    if (mTimer >= 0)
        ::close(mTimer);
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}

// curl calls this whenever its interest in a socket changes; the epoll set mirrors that interest.
int Client::onSocket(void *, int socket, int what, void *client, void *) {
    auto *self = static_cast<Client *>(client);
    if (self->mDescriptor < 0)
        return 0;
    if (what == CURL_POLL_REMOVE) {
        ::epoll_ctl(self->mDescriptor, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event event{};
    event.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
    event.data.fd = socket;
    // No record is kept of which sockets are registered. Modifying fails for a new one, and adding
    // then takes over.
    if (::epoll_ctl(self->mDescriptor, EPOLL_CTL_MOD, socket, &event) != 0)
        ::epoll_ctl(self->mDescriptor, EPOLL_CTL_ADD, socket, &event);
    return 0;
}

int Client::onTimer(void *, long timeoutMs, void *client) {
    static_cast<Client *>(client)->armTimer(timeoutMs);
    return 0;
}

// One-shot, and each call replaces the previous deadline. 1500 ms becomes 1 s and 500000001 ns;
// the largest remainder, 999 ms, gives 999000001 ns, still below the one-second limit of that
// field.
void Client::armTimer(long delayMs) {
    if (mTimer < 0)
        return;
    itimerspec when{};
    // A negative delay leaves the value zero, which disarms the timer.
    if (delayMs >= 0) {
        when.it_value.tv_sec = delayMs / 1000;
        // A zero value would disarm the timer: "at once" is one nanosecond.
        when.it_value.tv_nsec = (delayMs % 1000) * 1000000 + 1;
    }
    ::timerfd_settime(mTimer, 0, &when, nullptr);
}

// Never calls done itself, even on failure: the transfer is stored with its error and the timer
// armed, so the callback comes from poll() after the caller has the id.
Client::Id Client::start(Request request, Callback done) {
    auto transfer = std::make_unique<Transfer>(mCurl);
    transfer->id = mNextId++;
    transfer->done = std::move(done);
    transfer->maxBodySize = request.maxBodySize;
    const Id id = transfer->id;

    // mMulti is null whenever mCurl is, so this one test covers both.
    CURL *easy = mMulti ? mCurl->easy_init() : nullptr;
    if (!easy) {
        transfer->response.error =
            mCurl ? "the transfer could not be set up" : "no HTTP transfer can be made: " + mCurlError;
        mTransfers.emplace(id, std::move(transfer));
        armTimer(0);
        return id;
    }

    bool ok = true;
    // After the first option that fails, the later ones are skipped and the transfer is refused as
    // a whole, rather than running with part of its settings.
    auto set = [&](CURLoption option, auto value) { ok = ok && mCurl->easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PRIVATE, transfer.get());
    set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onData);
    set(CURLOPT_WRITEDATA, transfer.get());
    set(CURLOPT_PROTOCOLS_STR, request.schemes.c_str());
    // Redirects kept on the host are followed by poll(), which sees each target before it is asked.
    set(CURLOPT_FOLLOWLOCATION, request.redirectsStayOnHost ? 0L : 1L);
    set(CURLOPT_MAXREDIRS, MostRedirects);
    // A non-empty origin is also the sign by which poll() sends an answer through followOnHost().
    // A URL without a usable origin is refused, since no redirect could be compared with it.
    if (request.redirectsStayOnHost) {
        transfer->origin = originOf(request.url);
        ok = ok && !transfer->origin.empty();
    }
    set(CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(request.url) ? "https" : "http,https");
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(mSettings.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.value_or(mSettings.timeout).count()));
    if (request.stallTimeout.count() > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallTimeout.count()));
    }
    transfer->sink = std::move(request.sink);
    transfer->progress = std::move(request.progress);
    // From here the transfer owns the handle, and its destructor would clean it up.
    transfer->easy = easy;
    if (transfer->progress) {
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        set(CURLOPT_XFERINFODATA, transfer.get());
    }
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mSettings.caFile.empty()) {
        set(CURLOPT_CAINFO, mSettings.caFile.c_str());
        // Only the configured bundle counts, not the system folder curl was built with.
        set(CURLOPT_CAPATH, static_cast<const char *>(nullptr));
    }
    if (!mSettings.userAgent.empty())
        set(CURLOPT_USERAGENT, mSettings.userAgent.c_str());
    if (!request.username.empty()) {
        // curl keeps its own copies of both.
        set(CURLOPT_USERNAME, request.username.c_str());
        set(CURLOPT_PASSWORD, request.password.c_str());
        set(CURLOPT_HTTPAUTH,
            static_cast<long>(request.basicFirst ? CURLAUTH_BASIC : CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    for (const auto &header : request.headers)
        transfer->headers = mCurl->slist_append(transfer->headers, header.c_str());
    // curl does not copy the list, so it stays with the transfer until the easy handle is gone.
    if (transfer->headers)
        set(CURLOPT_HTTPHEADER, transfer->headers);
    // A form takes precedence: request.method and request.body are not looked at when there are
    // parts.
    if (!request.form.empty()) {
        transfer->upload = true;
        transfer->form = mCurl->mime_init(easy);
        for (const auto &part : request.form) {
            // curl copies names, types and in-memory data into the part, so the request may go
            // away when start() returns. A file given by path must still be readable when it is
            // sent.
            curl_mimepart *made = mCurl->mime_addpart(transfer->form);
            ok = ok && made && mCurl->mime_name(made, part.name.c_str()) == CURLE_OK;
            if (!part.filePath.empty())
                // Read from disk while it is sent: the file is never whole in memory.
                ok = ok && mCurl->mime_filedata(made, part.filePath.c_str()) == CURLE_OK;
            else
                ok = ok && mCurl->mime_data(made, part.data.data(), part.data.size()) == CURLE_OK;
            // Set after the file: curl_mime_filedata names the part after the file on disk.
            ok = ok && mCurl->mime_filename(made, part.fileName.empty() ? nullptr : part.fileName.c_str()) == CURLE_OK;
            if (!part.contentType.empty())
                ok = ok && mCurl->mime_type(made, part.contentType.c_str()) == CURLE_OK;
        }
        set(CURLOPT_MIMEPOST, transfer->form);
    } else if (request.method != "GET") {
        // Moved before its address is handed to curl, because the request is destroyed when
        // start() returns. The explicit size below lets the body contain zero bytes.
        transfer->requestBody = std::move(request.body);
        if (request.method == "POST")
            set(CURLOPT_POST, 1L);
        else
            set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
        set(CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
    }

    if (!ok || mCurl->multi_add_handle(multiOf(mMulti), easy) != CURLM_OK) {
        // Cleaned up here and set to null, so the destructor does not free it again and poll()
        // picks the transfer up as one that never started.
        mCurl->easy_cleanup(easy);
        transfer->easy = nullptr;
        transfer->response.error = "the transfer could not be set up for " + request.schemes;
        armTimer(0);
    }
    mTransfers.emplace(id, std::move(transfer));
    return id;
}

// An unknown id does nothing. Ids count upwards, so one kept from a finished transfer does not hit
// a newer one.
void Client::cancel(Id id) {
    auto found = mTransfers.find(id);
    if (found == mTransfers.end())
        return;
    // The handle must leave the multi handle before erase() destroys the transfer and cleans it
    // up.
    if (found->second->easy)
        mCurl->multi_remove_handle(multiOf(mMulti), found->second->easy);
    mTransfers.erase(found);
}

void Client::cancelAll() {
    while (!mTransfers.empty())
        cancel(mTransfers.begin()->first);
}

// Fills the response from the easy handle, so it must run before that handle is cleaned up. Status
// and headers are kept on failure too, while a partial body is dropped.
void Client::finish(Transfer &transfer, int curlCode) {
    auto &response = transfer.response;
    long status = 0;
    mCurl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    const char *contentType = nullptr;
    if (mCurl->easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    // -1: the last request of the transfer, after redirects.
    for (curl_header *header = nullptr;
         (header = mCurl->easy_nextheader(transfer.easy, CURLH_HEADER, -1, header)) != nullptr;)
        response.headers.emplace_back(header->name, header->value);
    const auto code = static_cast<CURLcode>(curlCode);
    // An error set by followOnHost() survives this return: the redirect answer itself completed,
    // so curl's code is fine although the transfer failed.
    if (code == CURLE_OK)
        return;
    // From the most specific reason to the least: the transfer's own flags, curl's detailed
    // message, then the general text for the code.
    if (transfer.sinkRefused)
        response.error = "the received data could not be kept";
    else if (transfer.tooLarge)
        response.error = "the answer is larger than " + std::to_string(transfer.maxBodySize) + " bytes";
    else if (transfer.errorBuffer[0])
        response.error = transfer.errorBuffer;
    else
        response.error = mCurl->easy_strerror(code);
    response.body.clear();
}

// Called when an answer has ended without a curl error. On true the transfer is running again and
// must stay in mTransfers.
bool Client::followOnHost(Transfer &transfer) {
    long status = 0;
    mCurl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const char *target = nullptr;
    if (status < 300 || status >= 400 ||
        mCurl->easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target)
        return false;
    if (originOf(target) != transfer.origin || ++transfer.redirects > MostRedirects) {
        transfer.response.error =
            transfer.redirects > MostRedirects ? "redirected too often" : "redirected to another host";
        transfer.response.body.clear();
        return false;
    }
    // The same handle asks again: its settings hold, and the answer so far was only the redirect.
    const std::string next = target;
    transfer.response.body.clear();
    // A finished handle does not start again by itself; taking it off the multi handle and adding
    // it back begins a new request.
    mCurl->multi_remove_handle(multiOf(mMulti), transfer.easy);
    if (mCurl->easy_setopt(transfer.easy, CURLOPT_URL, next.c_str()) != CURLE_OK ||
        mCurl->multi_add_handle(multiOf(mMulti), transfer.easy) != CURLM_OK) {
        transfer.response.error = "the redirect could not be followed";
        // Back on the multi handle only to be finished like any other.
        return false;
    }
    return true;
}

// Never waits. Work is gathered into local lists first and callbacks run at the end, so they
// cannot disturb a loop over mTransfers or re-enter curl.
void Client::poll() {
    std::vector<std::pair<Callback, Response>> finished;
    // Transfers that never reached curl fail here, so that callers always hear back from poll().
    for (auto it = mTransfers.begin(); it != mTransfers.end();) {
        if (it->second->easy) {
            ++it;
            continue;
        }
        finished.emplace_back(std::move(it->second->done), std::move(it->second->response));
        it = mTransfers.erase(it);
    }

    // Curl hears of the sockets that are ready, and of its time-out once the timer has run out.
    int running = 0;
    // Without a timer descriptor, every poll counts as curl's time-out.
    bool timedOut = mTimer < 0;
    epoll_event ready[16];
    // At most 16 events are taken per call. Sockets beyond that stay ready, so the descriptor
    // remains readable for the next poll().
    const int count = mDescriptor < 0 ? 0 : ::epoll_wait(mDescriptor, ready, 16, 0);
    // Without a descriptor of its own (none left to open), curl looks at every transfer itself.
    if (mDescriptor < 0 && mMulti)
        mCurl->multi_perform(multiOf(mMulti), &running);
    for (int i = 0; i < count; ++i) {
        const int fd = ready[i].data.fd;
        if (fd == mTimer) {
            // Reading resets the expiration count; without it the descriptor would stay readable
            // after the deadline was handled.
            std::uint64_t expirations = 0;
            [[maybe_unused]] const auto read = ::read(mTimer, &expirations, sizeof expirations);
            timedOut = true;
            continue;
        }
        // epoll reports errors and hang-ups without being asked, and curl must hear of them to
        // fail the transfer.
        const int mask = (ready[i].events & EPOLLIN ? CURL_CSELECT_IN : 0) |
                         (ready[i].events & EPOLLOUT ? CURL_CSELECT_OUT : 0) |
                         (ready[i].events & (EPOLLERR | EPOLLHUP) ? CURL_CSELECT_ERR : 0);
        // Sinks and the other curl callbacks run from inside this call.
        mCurl->multi_socket_action(multiOf(mMulti), fd, mask, &running);
    }
    if (timedOut && mMulti)
        mCurl->multi_socket_action(multiOf(mMulti), CURL_SOCKET_TIMEOUT, 0, &running);
    // Holds a copy of the progress function, because the transfer may be destroyed before it is
    // called.
    struct Moved {
        Id id;
        std::function<void(std::uint64_t, std::uint64_t)> progress;
        std::uint64_t done;
        std::uint64_t total;
    };
    std::vector<Moved> moved;
    const auto noteProgress = [&moved](Transfer &transfer) {
        if (!transfer.progress || (transfer.count == transfer.toldCount && transfer.expected == transfer.toldExpected))
            return;
        transfer.toldCount = transfer.count;
        transfer.toldExpected = transfer.expected;
        moved.push_back({transfer.id, transfer.progress, transfer.count, transfer.expected});
    };
    int queued = 0;
    while (CURLMsg *message = mMulti ? mCurl->multi_info_read(multiOf(mMulti), &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied out first: the message does not survive removing the handle, which followOnHost()
        // may do.
        CURL *easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer *transfer = nullptr;
        mCurl->easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (!transfer)
            continue;
        if (code == CURLE_OK && !transfer->origin.empty() && followOnHost(*transfer))
            continue;
        // Progress is noted after this and before the erase, so the final byte count still reaches
        // the caller. Ids begin at 1, which leaves 0 free to mark that last report; a lookup in
        // mTransfers would no longer find the transfer.
        finish(*transfer, code);
        noteProgress(*transfer);
        // Finished transfers are told their last progress whatever happens next.
        if (!moved.empty() && moved.back().id == transfer->id)
            moved.back().id = 0;
        mCurl->multi_remove_handle(multiOf(mMulti), easy);
        finished.emplace_back(std::move(transfer->done), std::move(transfer->response));
        mTransfers.erase(transfer->id);
    }
    // Ended transfers have left the map by now, so each transfer adds at most one report per
    // poll().
    for (auto &[id, transfer] : mTransfers)
        noteProgress(*transfer);

    // Callbacks run last: they may start or cancel transfers, or drop the client's owner's state.
    for (const auto &each : moved)
        // A running transfer an earlier callback cancelled is told nothing more.
        if (each.id == 0 || mTransfers.count(each.id))
            each.progress(each.done, each.total);
    // Runs after all progress reports. These transfers are already out of the map, so cancelling
    // one from an earlier callback no longer holds back its completion.
    for (auto &[done, response] : finished)
        if (done)
            done(response);
}

} // namespace parlovox::http
