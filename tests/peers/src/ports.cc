/*
 * Finds loopback ports that tests running in parallel can give to their peers, and inspects ports
 * already in use. The pickers bind real TCP and UDP sockets to prove a number is free, then take a
 * per-port file lock through claimPort(), because the sockets are closed on return and the peer
 * binds only later. ClosedPort does the opposite and keeps its socket, and portBound() reads the
 * kernel's tables without binding anything.
 */
#include <testpeers/ports.hh>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace testpeers {

namespace {

// Owns one socket descriptor. Moving leaves -1 behind, so the descriptor is closed once even after
// passing through a vector.
class Socket {
public:
    explicit Socket(int type) : mFd(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {
        if (mFd < 0) {
            throw std::system_error(errno, std::generic_category(), "socket");
        }
    }
    ~Socket() {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    Socket(Socket &&other) noexcept : mFd(other.mFd) { other.mFd = -1; }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    Socket &operator=(Socket &&) = delete;

    // Hands the descriptor over to the caller, who closes it.
    int release() {
        const int fd = mFd;
        mFd = -1;
        return fd;
    }

    // Binds to 127.0.0.1:port and returns the port actually bound, or 0 when it was taken.
    std::uint16_t bindLoopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            return 0;
        }
        // With port 0 the kernel chooses the number, so it has to be asked for what it bound.
        socklen_t length = sizeof address;
        if (::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            throw std::system_error(errno, std::generic_category(), "getsockname");
        }
        return ntohs(address.sin_port);
    }

private:
    int mFd;
};

// Ports below the kernel's ephemeral range: outgoing connections (and anyone binding port 0) never take them,
// so the window between picking a port and the peer binding it is only open to other tests picking at random.
std::pair<int, int> candidateRange() {
    int ephemeralLow = 32768;
    // If the file cannot be opened the default stays. A low end of 32768 gives candidates from
    // 10000 to 32767; a low end of 10001 or less leaves no range, and {0, 0} says so.
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow;
    if (ephemeralLow - 1 <= 10000) {
        return {0, 0};
    }
    return {10000, ephemeralLow - 1};
}

std::uint16_t candidate() {
    static const auto range = candidateRange();
    if (range.first == 0) {
        return 0;
    }
    // One generator per thread avoids locking. Mixing in the pid helps parallel test processes to
    // draw different sequences.
    thread_local std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(range.first, range.second)(random));
}

} // namespace

// Returns count different ports, each free for TCP and UDP and claimed for this process, or throws
// after 500 attempts.
std::vector<std::uint16_t> freePorts(std::size_t count) {
    std::vector<Socket> held;
    std::vector<std::uint16_t> ports;
    constexpr int MaxAttempts = 500;
    for (int attempt = 0; attempt < MaxAttempts && ports.size() < count; ++attempt) {
        Socket tcp(SOCK_STREAM);
        // The kernel's choice is the fallback when no range outside the ephemeral one exists or it is crowded.
        const std::uint16_t port = tcp.bindLoopback(attempt < MaxAttempts / 2 ? candidate() : 0);
        if (port == 0) {
            continue;
        }
        Socket udp(SOCK_DGRAM);
        // The claim comes last, so a port that fails the UDP bind is not locked for the rest of
        // the process.
        if (udp.bindLoopback(port) != port || !claimPort(port)) {
            continue;
        }
        // Keeping the sockets bound until the function returns stops the same number from being
        // picked twice in one call.
        held.push_back(std::move(tcp));
        held.push_back(std::move(udp));
        ports.push_back(port);
    }
    if (ports.size() < count) {
        throw std::runtime_error("no port free for both UDP and TCP on 127.0.0.1");
    }
    return ports;
}

// Takes an exclusive lock on a file named after the port, which other processes using this
// function respect. Each call opens the file anew, and flock() treats separate opens as rivals, so
// a second claim of the same port fails within one process too.
bool claimPort(std::uint16_t port) {
    static const std::string folder = [] {
        const std::string path = "/tmp/testpeers-ports";
        // Only the process that creates the folder sets its mode. The separate chmod is needed
        // because mkdir applies the umask; 01777 lets other users add files but not remove those
        // of others.
        if (::mkdir(path.c_str(), 0777) == 0) {
            ::chmod(path.c_str(), 01777);
        }
        return path;
    }();
    const std::string path = folder + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    // Without the shared folder nothing can be claimed, and the pick stands unclaimed.
    if (fd < 0) {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Held, never closed: the claim lasts as long as the process.
    static std::mutex mutex;
    // Static, so the descriptors outlive the call; closing one would drop its lock.
    static std::vector<int> held;
    std::lock_guard lock(mutex);
    held.push_back(fd);
    return true;
}

std::uint16_t freePortRange(std::size_t count) {
    constexpr int MaxAttempts = 500;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        std::uint16_t first = candidate();
        if (first == 0) {
            // The temporary socket is closed at the end of this statement, so the loop below can
            // bind the number again.
            first = Socket(SOCK_STREAM).bindLoopback(0);
        }
        // The last port is first + count - 1 and must not pass 65535: 65530 with a count of 6 just
        // fits, with 7 it does not.
        if (first == 0 || first + count > 65536) {
            continue;
        }
        std::vector<Socket> held;
        bool free = true;
        for (std::size_t i = 0; i < count && free; ++i) {
            const auto port = static_cast<std::uint16_t>(first + i);
            Socket tcp(SOCK_STREAM);
            Socket udp(SOCK_DGRAM);
            free = tcp.bindLoopback(port) == port && udp.bindLoopback(port) == port;
            held.push_back(std::move(tcp));
            held.push_back(std::move(udp));
        }
        // Claims start only after the whole range has been bound, while the sockets are still
        // held.
        for (std::size_t i = 0; i < count && free; ++i) {
            free = claimPort(static_cast<std::uint16_t>(first + i));
        }
        if (free) {
            return first;
        }
    }
    throw std::runtime_error("no range of " + std::to_string(count) + " free ports on 127.0.0.1");
}

std::uint16_t freePort() {
    return freePorts(1).front();
}

// Reserves a port on which connections are refused: the socket is bound, so nobody else gets the
// number, but never listens. It must stay open for the life of the object.
ClosedPort::ClosedPort() {
    Socket socket(SOCK_STREAM);
    mPort = socket.bindLoopback(0);
    if (mPort == 0) {
        throw std::runtime_error("no TCP port free on 127.0.0.1");
    }
    mFd = socket.release();
}

ClosedPort::~ClosedPort() {
    ::close(mFd);
}

bool portBound(Transport transport, std::uint16_t port) {
    const bool stream = transport != Transport::Udp;
    // Rows read "sl local_address(hex ip:hex port) rem_address st ..."; st 0A is LISTEN for TCP.
    static const char *const streamTables[] = {"/proc/net/tcp", "/proc/net/tcp6"};
    // Both address families are searched, since a listener on an IPv6 wildcard address may serve
    // IPv4 as well.
    static const char *const datagramTables[] = {"/proc/net/udp", "/proc/net/udp6"};
    for (const char *table : stream ? streamTables : datagramTables) {
        std::ifstream in(table);
        std::string line;
        // Skips the column headings.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            if (!(fields >> slot >> local >> remote >> state)) {
                continue;
            }
            const auto colon = local.rfind(':');
            // The port is the hexadecimal part after the colon: "0100007F:1F90" is port 8080.
            if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port) {
                continue;
            }
            // A TCP row may also be an established or closing connection, so only LISTEN counts.
            // UDP has no such state, and a row is enough.
            if (!stream || state == "0A") {
                return true;
            }
        }
    }
    return false;
}

} // namespace testpeers
