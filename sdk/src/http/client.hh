#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlovox::http {

struct Settings {
    // PEM bundle the server certificate must chain to; nothing else is trusted.
    std::string caFile;
    std::chrono::milliseconds connectTimeout{10000};
    // Whole transfer, redirects included.
    std::chrono::milliseconds timeout{30000};
    std::string userAgent;
};

struct Request {
    std::string url;
    std::string method = "GET";
    std::vector<std::string> headers;
    std::string body;
    // Schemes the URL may use, in curl's spelling ("https", "http,https,file"). Redirects stay on http(s),
    // and on https alone when the URL is https.
    std::string schemes = "https";
    // Redirects are followed only to the URL's own scheme, host and port; one elsewhere fails the transfer.
    bool redirectsStayOnHost = false;
    // Larger answers fail the transfer rather than filling memory.
    std::size_t maxBodySize = 16 * 1024 * 1024;
    // Basic or Digest, whichever the server asks for, when a user name is set.
    std::string username;
    std::string password;
    // The server is known to ask for Basic: the credentials go with the request rather than after its 401, which
    // saves a round trip.
    bool basicFirst = false;

    // A multipart/form-data body instead of body: each part is a file read from disk while it is sent, or data.
    struct FormPart {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string filePath;
        std::string data;
    };
    std::vector<FormPart> form;
    // Takes the answer's body as it arrives instead of the response collecting it; false aborts the transfer.
    // Called from inside poll(), before the completion callback; it must not start or cancel transfers.
    std::function<bool(std::string_view chunk)> sink;
    // Bytes sent (uploads) or received (downloads) so far, and the total when known (else 0). Told from poll()
    // after the transfer moved on, never from inside curl; it may cancel transfers.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Replaces the client's whole-transfer time-out; zero: none, for transfers as long as their file.
    std::optional<std::chrono::milliseconds> timeout;
    // Fails the transfer when less than one byte a second moved for that long (zero: never).
    std::chrono::seconds stallTimeout{0};
};

struct Response {
    // HTTP status of the last answer; 0 when there was none (file://, transport failure).
    long status = 0;
    std::string body;
    std::string contentType;
    // Header lines of the last answer, names as the server wrote them.
    std::vector<std::pair<std::string, std::string>> headers;
    // Why the transfer failed before a complete answer arrived; empty when it did.
    std::string error;

    // Empty for a complete 2xx answer (or a file read); otherwise a short text saying what went wrong.
    std::string problem() const;
    // Values of every header named name (any case), in order.
    std::vector<std::string> headerValues(std::string_view name) const;
};

// "scheme://host:port" of url, scheme and host in lower case and the port always written (80 for http, 443 for
// https); "" when url is no http(s) URL with a host.
std::string originOf(std::string_view url);

// HTTP(S) and file transfers on one curl multi handle, driven by poll() from the core's iterate: no thread of
// its own, and every completion callback runs inside poll() on the polling thread. descriptor() turns readable
// when poll() has something to do (a socket is ready, a time-out of curl's is due, a transfer failed to start).
struct CurlLibrary;

class Client {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void(const Response &)>;

    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Applies to transfers started afterwards.
    void setSettings(Settings settings) { mSettings = std::move(settings); }
    const Settings &settings() const { return mSettings; }

    // Every started transfer ends in exactly one callback from a later poll(), unless cancelled first; a
    // request curl refuses outright fails that way too.
    Id start(Request request, Callback done);
    void cancel(Id id);
    void cancelAll();
    void poll();
    bool idle() const { return mTransfers.empty(); }
    int descriptor() const { return mDescriptor; }

private:
    struct Transfer;

    void finish(Transfer &transfer, int curlCode);
    // Asks the redirect target of a finished answer when it lies on the transfer's host; false when the transfer
    // ends here (no redirect, or one elsewhere, which sets the transfer's error).
    bool followOnHost(Transfer &transfer);
    static int onSocket(void *easy, int socket, int what, void *client, void *socketData);
    static int onTimer(void *multi, long timeoutMs, void *client);
    // Makes descriptor() readable after delay (zero: at once); negative: not through the timer.
    void armTimer(long delayMs);

    Settings mSettings;
    // Why curl could not be opened; set before mCurl.
    std::string mCurlError;
    // Null when curl could not be opened: every transfer then fails, saying why.
    const CurlLibrary *mCurl = nullptr;
    void *mMulti = nullptr;
    // epoll over curl's sockets and mTimer.
    int mDescriptor = -1;
    int mTimer = -1;
    Id mNextId = 1;
    std::map<Id, std::unique_ptr<Transfer>> mTransfers;
};

} // namespace parlovox::http
