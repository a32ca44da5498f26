/*
 * Runs a radicale CardDAV server as a child process and talks to it over plain HTTP on loopback.
 * The constructor lays out a run directory with users, address books, rights and config, then
 * starts the process and returns once its port accepts a connection. Requests go through a small
 * hand-written HTTP client that opens one connection per call. The run directory is the shared
 * state: the server and the methods here meet in its rights file, its collections and its log.
 */
#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/radicale.hh>
#include <testpeers/wait.hh>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeers {

namespace {

using namespace std::chrono_literals;

// Opens a blocking connection to loopback. The caller owns the returned descriptor and must close
// it; -1 stands for a failure at either step, with nothing left open.
int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string base64(const std::string &text) {
    // EVP_EncodeBlock writes a terminating NUL after the text, hence the extra byte, which the
    // resize then drops. Five input bytes give 4 * (7 / 3) + 1 = 9 bytes of room and 8 characters
    // of result.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                       reinterpret_cast<const unsigned char *>(text.data()),
                                       static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string lowered(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7f can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

Radicale::Radicale(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-radicale");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    {
        // The enclosing block closes this stream, so the file is flushed before radicale is
        // started and reads it.
        std::ofstream users(mRunDirectory / "users");
        for (const auto &user : mOptions.users) {
            // A colon would end the name field early, a slash would add a level to the collection
            // path below, and a newline would begin another entry. The password is the last field
            // of its line, so there the newline alone is refused.
            if (user.name.find_first_of(":/\n") != std::string::npos || user.password.find('\n') != std::string::npos)
                throw std::invalid_argument("Radicale: user not usable in htpasswd: " + user.name);
            users << user.name << ':' << user.password << '\n';
            for (const auto &book : user.addressBooks) {
                // The layout of radicale's own storage, so the books exist before the first
                // request. cardFiles builds the same path.
                const auto folder = mRunDirectory / "collections" / "collection-root" / user.name / book;
                std::filesystem::create_directories(folder);
                std::ofstream(folder / ".Radicale.props") << R"({"tag": "VADDRESSBOOK"})";
            }
        }
    }

    // The config written below points at the rights file, so it has to exist before the server
    // starts.
    setReadOnly(false);

    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        // The config is written anew in each round because a port picked here differs from one
        // attempt to the next.
        mPort = mOptions.port != 0 ? mOptions.port : freePort();
        std::ofstream(mRunDirectory / "config")
            << "[server]\nhosts = " << Host << ":" << mPort << "\n"
            << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << (mRunDirectory / "users").string()
            << "\nhtpasswd_encryption = plain\nrealm = " << Realm << "\n"
            << "[storage]\nfilesystem_folder = " << (mRunDirectory / "collections").string() << "\n"
            << "[rights]\ntype = from_file\nfile = " << (mRunDirectory / "rights").string() << "\n"
            << "[logging]\nlevel = info\nmask_passwords = True\n";
        mProcess = std::make_unique<Process>(Process::Options{
            {"radicale", "--config", (mRunDirectory / "config").string()},
            {},
            mRunDirectory,
            mRunDirectory / "radicale.log",
            {}});
        // An ended process also stops the waiting, so a failed start does not use up the whole
        // timeout. That makes the wait succeed for a dead process too, and the second running()
        // check tells the two apart.
        const bool ready = waitUntil(
                               [this] {
                                   if (!mProcess->running())
                                       return true;
                                   const int fd = connectTo(mPort);
                                   if (fd >= 0)
                                       ::close(fd);
                                   return fd >= 0;
                               },
                               mOptions.startTimeout) &&
                           mProcess->running();
        if (ready)
            return;
        const std::string text = log();
        // A new attempt makes sense only if the port was picked here and the log blames it. A port
        // fixed by the options would collide again. Throwing leaves the constructor, so ~Radicale
        // does not run and the members already built clean up through their own destructors.
        if (attempt == Attempts || mOptions.port != 0 || text.find("Address already in use") == std::string::npos)
            throw StartError("radicale did not start", text);
        mProcess.reset();
    }
}

Radicale::~Radicale() {
    stop();
}

std::string Radicale::url() const {
    return "http://" + std::string(Host) + ":" + std::to_string(mPort);
}

// User and book go in as they are, without percent-encoding, so they must already be fit for a
// URL.
std::string Radicale::addressBookUrl(const std::string &user, const std::string &book) const {
    return url() + "/" + user + "/" + book + "/";
}

// The first user with that name wins. An unknown name throws, so request() can speak only for
// users given in the options.
std::string Radicale::passwordOf(const std::string &user) const {
    for (const auto &each : mOptions.users)
        if (each.name == user)
            return each.password;
    throw std::invalid_argument("Radicale: no user " + user);
}

// Sends one request and blocks until the reply has ended. The path is the part after host and
// port, such as "/user/book/", and the headers come without line ends. Failing to connect or to
// send throws, while an HTTP error status is returned as an ordinary answer.
Radicale::Answer Radicale::request(const std::string &method, const std::string &path, const std::string &user,
                                   const std::vector<std::string> &headers, const std::string &body) const {
    const int fd = connectTo(mPort);
    if (fd < 0)
        throw std::runtime_error("Radicale: cannot connect");
    // With "Connection: close" the server ends the connection after its reply, so the read loop
    // can take end of stream as the end of the answer and need not work out its length.
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: " + Host + ":" + std::to_string(mPort) +
                       "\r\nAuthorization: Basic " + base64(user + ":" + passwordOf(user)) +
                       "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    for (const auto &header : headers)
        text += header + "\r\n";
    text += "\r\n" + body;
    for (std::size_t sent = 0; sent < text.size();) {
        // send may take just part of the text, so the loop goes on from what was accepted.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE that would kill the test program.
        const auto n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("Radicale: cannot send");
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    // Bounded, and long enough for radicale to store a card of megabytes on a busy machine.
    constexpr int ReplyWaitMs = 60000;
    // The limit applies to each pause between chunks, not to the whole reply. When it runs out,
    // whatever has arrived so far is parsed.
    while (::poll(&readable, 1, ReplyWaitMs) > 0) {
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    Answer answer;
    const auto headEnd = reply.find("\r\n\r\n");
    const std::string head = reply.substr(0, headEnd);
    // "HTTP/1.1 " is nine characters long: for "HTTP/1.1 201 Created" atoi starts at the 2 and
    // stops at the space, giving 201. A shorter head leaves the status untouched.
    if (head.size() > 9)
        answer.status = std::atoi(head.c_str() + 9);
    answer.body = headEnd == std::string::npos ? std::string() : reply.substr(headEnd + 4);
    // Here start is the line break before a header, so the status line is skipped. The head was
    // cut before its final line break, so the last header has no end and is taken up to the end of
    // the string.
    for (std::size_t start = head.find("\r\n"); start != std::string::npos;) {
        const auto end = head.find("\r\n", start + 2);
        const std::string line = head.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
        // Lowercasing serves the comparison alone; the value is cut from the original line, since
        // an etag is case-sensitive. Any quotes around it stay.
        if (lowered(line).starts_with("etag:"))
            answer.etag = line.substr(line.find_first_not_of(" ", 5));
        start = end;
    }
    return answer;
}

std::vector<std::string> Radicale::cardFiles(const std::string &user, const std::string &book) const {
    std::vector<std::string> names;
    const auto folder = mRunDirectory / "collections" / "collection-root" / user / book;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vcf")
            names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes the result comparable between
    // runs. A folder that does not exist makes the iterator throw.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Radicale::log() const {
    return readFile(mRunDirectory / "radicale.log");
}

void Radicale::setPaused(bool paused) {
    // A negative pid addresses a whole process group, so the process must lead its own group.
    // While it is paused the kernel can still accept connections for it, so a client sees silence
    // rather than a refusal.
    if (mProcess)
        ::kill(-mProcess->pid(), paused ? SIGSTOP : SIGCONT);
}

// Only the books section changes between the two modes; root and principal keep their rights.
void Radicale::setReadOnly(bool readOnly) {
    // Each user owns its principal and its books, as radicale's owner_only rights give them.
    const auto path = mRunDirectory / "rights";
    // The new file lies in the same directory as the old one, so the rename replaces it in one
    // step. The temporary stream is closed at the end of its statement, before that rename.
    const auto written = mRunDirectory / "rights.new";
    std::ofstream(written) << "[root]\nuser: .+\ncollection:\npermissions: R\n"
                           << "[principal]\nuser: .+\ncollection: {user}\npermissions: RW\n"
                           << "[books]\nuser: .+\ncollection: {user}/[^/]+\npermissions: " << (readOnly ? "r" : "rw")
                           << "\n";
    // radicale reads the file at each request: it never sees half of one.
    std::filesystem::rename(written, path);
}

void Radicale::stop() {
    // A stopped process would not hear that it should end.
    setPaused(false);
    if (mProcess)
        mProcess->stop(5s);
}

} // namespace testpeers
