/*
 * Accepts plain TCP connections on a loopback port and carries each one over its own verified TLS
 * connection to a fixed target. The accept thread makes a Link per client and starts a thread that
 * connects, shakes hands and copies bytes both ways until either side ends. The list of links and
 * the error text are guarded by mMutex, and mStopping ends the loops. Destruction has a fixed
 * order: wake and join the accept thread, shut the links down, join their threads, then release
 * sockets and the TLS context.
 */
#include <testpeers/tls_bridge.hh>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace testpeers {

namespace {

// ERR_get_error removes the entry it returns, so this empties the calling thread's queue and later
// messages do not repeat old errors.
std::string sslErrors() {
    std::string text;
    while (const unsigned long code = ERR_get_error()) {
        char line[256];
        ERR_error_string_n(code, line, sizeof line);
        text += text.empty() ? "" : "; ";
        text += line;
    }
    return text.empty() ? std::string("unknown TLS error") : text;
}

// send may take fewer bytes than offered, so the loop advances until none are left. MSG_NOSIGNAL
// makes a closed peer an error return instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const auto wrote = ::send(fd, data, size, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

// One bridged connection. A descriptor of -1 or a null ssl means that part was never set up, so a
// link abandoned early is still released properly. Descriptors are closed only in the destructor;
// shutdown() merely ends the traffic, so a number cannot be reused while another thread still
// works with it.
struct TlsBridge::Link {
    int plainFd = -1;
    int tlsFd = -1;
    SSL *ssl = nullptr;

    ~Link() {
        if (ssl) {
            SSL_free(ssl);
        }
        if (plainFd >= 0) {
            ::close(plainFd);
        }
        if (tlsFd >= 0) {
            ::close(tlsFd);
        }
    }
    // Wakes the thread blocked on this link.
    void shutdown() const {
        ::shutdown(plainFd, SHUT_RDWR);
        if (tlsFd >= 0) {
            ::shutdown(tlsFd, SHUT_RDWR);
        }
    }
};

TlsBridge::TlsBridge(std::string targetHost, std::uint16_t targetPort, const std::filesystem::path &caCertificate)
    : mTargetHost(std::move(targetHost)), mTargetPort(targetPort) {
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    if (!context) {
        throw std::runtime_error("TlsBridge: " + sslErrors());
    }
    mContext = context;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // A session ticket alone must not leave SSL_read blocked while the plain side has data to send.
    SSL_CTX_clear_mode(context, SSL_MODE_AUTO_RETRY);
    if (SSL_CTX_load_verify_locations(context, caCertificate.c_str(), nullptr) != 1) {
        const std::string error = sslErrors();
        SSL_CTX_free(context);
        throw std::runtime_error("TlsBridge: cannot load CA " + caCertificate.string() + ": " + error);
    }

    mListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port asks the kernel for a free one; getsockname then writes the chosen port back
    // into address for mPort.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (mListenFd < 0 || ::bind(mListenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(mListenFd, 16) != 0 ||
        ::getsockname(mListenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        ::pipe2(mWakePipe, O_CLOEXEC) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        if (mListenFd >= 0) {
            ::close(mListenFd);
        }
        SSL_CTX_free(context);
        throw std::system_error(error, std::generic_category(), "TlsBridge: listen");
    }
    mPort = ntohs(address.sin_port);
    // Started last, since the thread uses the listening socket and the wake pipe at once.
    mAcceptThread = std::thread([this] { acceptLoop(); });
}

TlsBridge::~TlsBridge() {
    // The flag must be set before the byte is written: the accept thread sleeps in poll without a
    // timeout and has to find mStopping true when it wakes.
    mStopping = true;
    [[maybe_unused]] auto written = ::write(mWakePipe[1], "x", 1);
    mAcceptThread.join();
    {
        // The accept thread has ended, so no link can be added after this pass. Joining before the
        // shutdown could wait forever on a thread that sits in poll on an idle connection.
        std::lock_guard lock(mMutex);
        for (const auto &link : mLinks) {
            link->shutdown();
        }
    }
    for (auto &thread : mThreads) {
        thread.join();
    }
    mLinks.clear();
    ::close(mListenFd);
    ::close(mWakePipe[0]);
    ::close(mWakePipe[1]);
    SSL_CTX_free(static_cast<SSL_CTX *>(mContext));
}

std::string TlsBridge::errors() const {
    std::lock_guard lock(mMutex);
    return mErrors;
}

void TlsBridge::addError(const std::string &text) {
    std::lock_guard lock(mMutex);
    mErrors += text + "\n";
}

void TlsBridge::acceptLoop() {
    while (!mStopping) {
        pollfd entries[2] = {{mListenFd, POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
        // After EINTR revents is still zero, so the check below sends the loop round again.
        if (::poll(entries, 2, -1) < 0 && errno != EINTR) {
            addError(std::string("poll: ") + std::strerror(errno));
            return;
        }
        if (mStopping || !(entries[0].revents & POLLIN)) {
            continue;
        }
        const int plain = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (plain < 0) {
            continue;
        }
        auto link = std::make_shared<Link>();
        link->plainFd = plain;
        link->tlsFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        std::lock_guard lock(mMutex);
        // The list keeps each link until the bridge is destroyed, which lets the destructor reach
        // it whatever its thread is doing.
        mLinks.push_back(link);
        mThreads.emplace_back([this, link] { carry(link); });
    }
}

void TlsBridge::carry(const std::shared_ptr<Link> &link) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(mTargetPort);
    if (link->tlsFd < 0 || ::inet_pton(AF_INET, mTargetHost.c_str(), &target.sin_addr) != 1 ||
        ::connect(link->tlsFd, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0) {
        addError("connect to " + mTargetHost + ":" + std::to_string(mTargetPort) + ": " + std::strerror(errno));
        link->shutdown();
        return;
    }

    link->ssl = SSL_new(static_cast<SSL_CTX *>(mContext));
    SSL_set_fd(link->ssl, link->tlsFd);
    // The certificate must name the address we dialled, as a client configured with an IP would check.
    X509_VERIFY_PARAM *check = SSL_get0_param(link->ssl);
    in_addr ip{};
    if (::inet_pton(AF_INET, mTargetHost.c_str(), &ip) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(check, mTargetHost.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(check, mTargetHost.c_str(), 0);
        SSL_set_tlsext_host_name(link->ssl, mTargetHost.c_str());
    }
    if (SSL_connect(link->ssl) != 1) {
        // Tells a rejected certificate from other handshake failures, so that errors() can give
        // the reason.
        const long verify = SSL_get_verify_result(link->ssl);
        std::string reason = sslErrors();
        if (verify != X509_V_OK) {
            reason += " (certificate: " + std::string(X509_verify_cert_error_string(verify)) + ")";
        }
        addError("TLS handshake with " + mTargetHost + ":" + std::to_string(mTargetPort) + ": " + reason);
        link->shutdown();
        return;
    }
    ++mHandshakes;

    char buffer[16384];
    while (!mStopping) {
        // Bytes already decrypted inside the SSL object do not make the socket readable, and poll
        // could sleep while they wait. When there are some, go straight to SSL_read.
        if (SSL_pending(link->ssl) == 0) {
            pollfd entries[2] = {{link->plainFd, POLLIN, 0}, {link->tlsFd, POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            // A hang-up or error counts as readable, so that recv reports it and the loop ends
            // instead of spinning on poll.
            if (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const auto got = ::recv(link->plainFd, buffer, sizeof buffer, 0);
                if (got <= 0 || SSL_write(link->ssl, buffer, static_cast<int>(got)) <= 0) {
                    break;
                }
            }
            if (!(entries[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
        }
        const int got = SSL_read(link->ssl, buffer, sizeof buffer);
        if (got <= 0) {
            const int error = SSL_get_error(link->ssl, got);
            // With automatic retry off, a record without application data ends the read this way;
            // the connection is still good.
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                continue;
            }
            break;
        }
        if (!sendAll(link->plainFd, buffer, static_cast<std::size_t>(got))) {
            break;
        }
    }
    link->shutdown();
}

} // namespace testpeers
