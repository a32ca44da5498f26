/*
 * Sends a single SIP request over UDP or TCP and returns the first final response, or nothing if
 * none came. sipRequest turns the timeout into one deadline, which the waits for incoming data
 * share; connecting and sending are plain blocking calls. Over UDP each datagram counts as one
 * message, while over TCP the stream is cut into messages by their Content-Length. Both ways fill
 * in the local port once the socket has one, and both use sipStatus to pass over provisional
 * responses.
 */
#include <testpeers/sip_probe.hh>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace testpeers {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one socket, so early returns and exceptions close it. Copying is disabled because two
// owners would close the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {
        // Wrapping the call to ::socket directly keeps errno intact until it is read here.
        if (mFd < 0) {
            throw std::system_error(errno, std::generic_category(), "socket");
        }
    }
    ~Fd() { ::close(mFd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

sockaddr_in loopbackAddress(const std::string &host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        throw std::invalid_argument("sipRequest: not an IPv4 address: " + host);
    }
    return address;
}

// Meaningful once the socket is bound or connected; before that the port is 0.
std::uint16_t localPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

// Replaces each placeholder in headers and body alike. A Content-Length in the request is not
// adjusted: the token has 12 characters, so with port 40000 each one shortens the text by 7 bytes.
std::string withLocalPort(std::string request, std::uint16_t port) {
    const std::string token = "{local_port}";
    // The search may resume at the same position because the inserted digits can never form the
    // token again.
    for (auto at = request.find(token); at != std::string::npos; at = request.find(token, at)) {
        request.replace(at, token.size(), std::to_string(port));
    }
    return request;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll wait forever, so a passed deadline becomes 0, which just
    // checks once.
    return static_cast<int>(std::max<long long>(left, 0));
}

bool readable(int fd, Clock::time_point deadline) {
    pollfd entry{fd, POLLIN, 0};
    int ready;
    do {
        // The remaining time is computed again after each interruption, so signals cannot stretch
        // the wait past the deadline.
        ready = ::poll(&entry, 1, millisecondsLeft(deadline));
    } while (ready < 0 && errno == EINTR);
    // Errors and hang-ups count as readable too; the recv that follows reports them.
    return ready > 0;
}

// Splits the first complete message off a stream buffer; nothing while it is incomplete.
std::optional<std::string> takeMessage(std::string &buffer) {
    const auto end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // The head includes its blank line, so its size plus the body length is the size of the whole
    // message.
    const std::string head = buffer.substr(0, end + 4);
    std::size_t bodyLength = 0;
    std::string length = sipHeader(head, "Content-Length");
    if (length.empty()) {
        // "l" is SIP's compact form of Content-Length.
        length = sipHeader(head, "l");
    }
    if (!length.empty()) {
        // Without the header the length stays 0, and bytes after the blank line count as the start
        // of the next message. A value that does not start with a number makes stoul throw.
        bodyLength = std::stoul(length);
    }
    // The buffer stays untouched until the body is complete. With a head of 200 bytes and a length
    // of 50, a buffer of 230 yields nothing, and one of 260 yields 250 and keeps 10.
    if (buffer.size() < head.size() + bodyLength) {
        return std::nullopt;
    }
    std::string message = buffer.substr(0, head.size() + bodyLength);
    buffer.erase(0, message.size());
    return message;
}

std::optional<std::string> overUdp(const sockaddr_in &target, const std::string &request, Clock::time_point deadline) {
    Fd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel choose. Binding has to come before the text is built, because the
    // port becomes part of the request.
    sockaddr_in local = loopbackAddress("127.0.0.1", 0);
    if (::bind(socket.get(), reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        throw std::system_error(errno, std::generic_category(), "bind");
    }
    const std::string text = withLocalPort(request, localPort(socket.get()));
    if (::sendto(socket.get(), text.data(), text.size(), 0, reinterpret_cast<const sockaddr *>(&target),
                 sizeof target) < 0) {
        return std::nullopt;
    }
    // Larger than the largest UDP payload, so a response is never cut off.
    char datagram[65536];
    while (readable(socket.get(), deadline)) {
        const auto got = ::recv(socket.get(), datagram, sizeof datagram, 0);
        if (got <= 0) {
            // An ICMP port-unreachable shows up here: nobody listens yet.
            return std::nullopt;
        }
        std::string response(datagram, static_cast<std::size_t>(got));
        // Provisional responses such as 100 and 180, and datagrams that are no SIP response
        // (status 0), are dropped and the wait goes on. The request is sent once and never
        // repeated.
        if (sipStatus(response) >= 200) {
            return response;
        }
    }
    return std::nullopt;
}

std::optional<std::string> overTcp(const sockaddr_in &target, const std::string &request, Clock::time_point deadline) {
    Fd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Connecting also assigns the local port, so the request text is built after it. A refused
    // connection gives nothing, just like a missing answer.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
        return std::nullopt;
    }
    const std::string text = withLocalPort(request, localPort(socket.get()));
    std::size_t sent = 0;
    while (sent < text.size()) {
        const auto wrote = ::send(socket.get(), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    std::string buffer;
    char chunk[16384];
    while (readable(socket.get(), deadline)) {
        const auto got = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        // One chunk can hold several messages, for example a 100 and a 200 together, so the buffer
        // is drained before waiting again. Reading again first could wait for data that is already
        // here.
        while (auto message = takeMessage(buffer)) {
            if (sipStatus(*message) >= 200) {
                return message;
            }
        }
    }
    return std::nullopt;
}

} // namespace

// An empty result means that no final response arrived, whatever the cause. A host that is not an
// IPv4 address, or the TLS transport, throws instead.
std::optional<std::string> sipRequest(Transport transport, const std::string &host, std::uint16_t port,
                                      const std::string &request, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const sockaddr_in target = loopbackAddress(host, port);
    switch (transport) {
    case Transport::Udp:
        return overUdp(target, request, deadline);
    case Transport::Tcp:
        return overTcp(target, request, deadline);
    case Transport::Tls:
        break;
    }
    throw std::invalid_argument("sipRequest: only UDP and TCP");
}

int sipStatus(const std::string &response) {
    // compare copes with a text shorter than the prefix, and 11 is the prefix of 8 plus 3 digits.
    // "SIP/2.0 404 Not Found" gives 404; a request gives 0.
    if (response.compare(0, 8, "SIP/2.0 ") != 0 || response.size() < 11) {
        return 0;
    }
    const std::string code = response.substr(8, 3);
    // Checking the digits first keeps stoi from throwing on a malformed code.
    if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return 0;
    }
    return std::stoi(code);
}

// Returns the value of the first header with that name, ignoring case. A missing header and an
// empty one both give an empty string. Compact names are not matched to their long forms, so
// callers ask for each separately.
std::string sipHeader(const std::string &message, const std::string &name) {
    const auto headEnd = message.find("\r\n\r\n");
    const std::string head = message.substr(0, headEnd);
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string::npos) {
        lineStart += 2;
        // On the last line find returns npos, the largest value, and min turns that into the end
        // of the head.
        const auto lineEnd = std::min(head.find("\r\n", lineStart), head.size());
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        // The first colon splits the line, so colons inside the value, as in "To: <sip:a@b>", stay
        // with it.
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string field = line.substr(0, colon);
            // SIP allows blanks between a header's name and its colon.
            while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back()))) {
                field.pop_back();
            }
            const bool same =
                field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                });
            if (same) {
                const auto valueStart = line.find_first_not_of(" \t", colon + 1);
                return valueStart == std::string::npos ? std::string() : line.substr(valueStart);
            }
        }
        // lineEnd is the line break before the next header, and the top of the loop steps over its
        // two characters.
        lineStart = lineEnd < head.size() ? lineEnd : std::string::npos;
    }
    return {};
}

} // namespace testpeers
