/*
 * Starts a Kamailio SIP server for tests from a configuration template and makes sure it answers
 * before the constructor returns. The constructor checks the options, prepares the run folder,
 * database tables and TLS credentials, then loops over picking ports, rendering the configuration,
 * launching and waitReady(). The map mPorts ties these steps together: it is filled anew in each
 * round, renderConfig() writes it into the configuration, waitReady() probes it, and the address
 * and URI methods read it afterwards.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/wait.hh>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeers {

namespace {

using namespace std::chrono_literals;

// The search resumes behind the inserted value, so a value that contains the token itself is not
// expanded again and the loop ends.
void replaceAll(std::string &text, const std::string &token, const std::string &value) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
}

// The values end up inside kamailio.cfg string literals; refuse what would need escaping there.
void checkNames(const std::string &domain, const std::vector<SipUser> &users) {
    // The cast to unsigned char is required: the character functions are undefined for negative
    // char values, which bytes outside ASCII can have.
    const bool plainDomain = !domain.empty() && std::all_of(domain.begin(), domain.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    if (!plainDomain) {
        throw std::invalid_argument("Kamailio: domain not usable in the configuration: " + domain);
    }
    for (const auto &user : users) {
        const bool plainName = !user.name.empty() && std::all_of(user.name.begin(), user.name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+';
        });
        // An empty password passes, an empty name does not. The dollar sign is refused because
        // Kamailio expands variables that start with it.
        const bool plainPassword = std::none_of(user.password.begin(), user.password.end(), [](char c) {
            return c == '"' || c == '\\' || c == '$' || std::iscntrl(static_cast<unsigned char>(c));
        });
        if (!plainName || !plainPassword) {
            throw std::invalid_argument("Kamailio: user name or password not usable in the configuration: " +
                                        user.name);
        }
    }
}

// Tells whether something on loopback accepts a TCP connection on this port. The connection is
// closed at once without sending anything. A socket that cannot be created counts as not
// accepting, which makes waitReady() simply try again.
bool tcpAccepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Builds a minimal SIP OPTIONS request. The random tag goes into branch, From tag and Call-ID, so
// a repeated probe is a new transaction and not a retransmission of the last one. The branch has
// to begin with z9hG4bK, the marker SIP prescribes. The local port is not known here, so the text
// {local_port} is handed to sipRequest() as it stands.
std::string optionsProbe(Transport transport, std::uint16_t port) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string tag = std::to_string(random());
    const std::string proto = transport == Transport::Udp ? "UDP" : "TCP";
    return "OPTIONS sip:127.0.0.1:" + std::to_string(port) + " SIP/2.0\r\n" + "Via: SIP/2.0/" + proto +
           " 127.0.0.1:{local_port};branch=z9hG4bK" + tag + ";rport\r\n" + "From: <sip:probe@127.0.0.1>;tag=" + tag +
           "\r\n" + "To: <sip:127.0.0.1:" + std::to_string(port) + ">\r\n" + "Call-ID: probe-" + tag +
           "@127.0.0.1\r\n" + "CSeq: 1 OPTIONS\r\n" + "Max-Forwards: 70\r\n" + "Content-Length: 0\r\n\r\n";
}

} // namespace

Kamailio::Kamailio(Options options) : mOptions(std::move(options)) {
    // Checked before anything is created, so bad options leave no folder or process behind.
    checkNames(mOptions.domain, mOptions.users);
    if (mOptions.transports.empty()) {
        throw std::invalid_argument("Kamailio: no transport");
    }
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-kamailio");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }

    if (mOptions.presence) {
        // db_text tables of the presence modules, empty but for their headers.
        const std::filesystem::path tables = "/usr/share/kamailio/dbtext/kamailio";
        std::filesystem::create_directories(mRunDirectory / "db");
        for (const char *table : {"version", "presentity", "active_watchers", "watchers", "xcap"})
            std::filesystem::copy_file(tables / table, mRunDirectory / "db" / table,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Credentials are made once, before the retry loop, because they do not depend on the ports.
    // Without TLS mCa stays null, which renderConfig() allows for.
    if (std::count(mOptions.transports.begin(), mOptions.transports.end(), Transport::Tls) != 0) {
        mCa = mOptions.ca ? mOptions.ca : std::make_shared<const TestCa>(mRunDirectory / "ca");
        // Without explicit names the CA's general server certificate is used; otherwise one is
        // issued for exactly the names asked for.
        mTlsCredentials = mOptions.tlsNames.empty() ? mCa->server() : mCa->issueServer(mOptions.tlsNames);
    }

    // A port can still be taken between picking and binding it; pick again then.
    constexpr int Attempts = 3;
    // There is no loop condition: a round ends in a return, a rethrow or another attempt, and the
    // third failure is always rethrown.
    for (int attempt = 1;; ++attempt) {
        const auto ports = freePorts(2);
        mPorts.clear();
        for (Transport transport : mOptions.transports) {
            // UDP and TCP can share one number because freePorts() checks both protocols for it.
            // TLS also listens on TCP, so it needs a number of its own.
            mPorts[transport] = transport == Transport::Tls ? ports[1] : ports[0];
        }
        // The stream is a temporary and closes here, so the file is complete before Kamailio reads
        // it.
        std::ofstream(configFile()) << renderConfig();
        const auto run = mRunDirectory.string();
        // Kamailio has to stay in the foreground (-DD) and log to stderr (-E): Process watches the
        // pid it forked and captures that stream, and the retry below searches the captured log.
        mProcess = std::make_unique<Process>(
            Process::Options{{"kamailio", "-f", configFile().string(), "-DD", "-E", "-Y", run, "-P",
                              (mRunDirectory / "kamailio.pid").string(), "-w", run, "-m", "64", "-M", "8"},
                             {},
                             mRunDirectory,
                             logFile(),
                             {}});
        try {
            waitReady();
            return;
        } catch (const StartError &error) {
            // Only a port collision is worth another round. The log file is truncated at each
            // launch, so the text found here belongs to this attempt.
            if (attempt == Attempts || error.log().find("Address already in use") == std::string::npos) {
                throw;
            }
            // The old process must be gone before the next round. Plain assignment above would
            // start the new one first, while the old one still wrote to the same log file.
            mProcess.reset();
        }
    }
}

Kamailio::~Kamailio() {
    stop();
}

// Asking for a transport that was not in the options is a mistake in the test, hence logic_error
// and not a zero port.
std::uint16_t Kamailio::port(Transport transport) const {
    const auto found = mPorts.find(transport);
    if (found == mPorts.end()) {
        throw std::logic_error("Kamailio: not listening on " + std::string(transportName(transport)));
    }
    return found->second;
}

std::string Kamailio::address(Transport transport) const {
    return std::string(Host) + ":" + std::to_string(port(transport));
}

std::string Kamailio::proxyUri(Transport transport) const {
    return "sip:" + address(transport) + ";transport=" + std::string(transportName(transport));
}

// The IPv6 listener uses the same port number as the IPv4 one, so only the host part differs from
// proxyUri().
std::string Kamailio::ipv6ProxyUri(Transport transport) const {
    if (!mOptions.ipv6) {
        throw std::logic_error("Kamailio: not listening on IPv6");
    }
    return "sip:[::1]:" + std::to_string(port(transport)) + ";transport=" + std::string(transportName(transport));
}

std::string Kamailio::log() const {
    return readFile(logFile());
}

pid_t Kamailio::pid() const {
    return mProcess ? mProcess->pid() : -1;
}

// The Process object is kept after stopping, so pid() still returns the former pid, and log() goes
// on reading the file. A second call finds the group gone and sends no signal.
void Kamailio::stop() {
    if (mProcess) {
        mProcess->stop(5s);
    }
}

// Fills the template from the options, mPorts and mTlsCredentials, so those must be set before the
// call.
std::string Kamailio::renderConfig() const {
    const auto templatePath = dataDirectory() / "kamailio" / "kamailio.cfg.in";
    std::string text = readFile(templatePath);
    // readFile() returns an empty string for a file it cannot open, so empty text is taken as
    // unreadable.
    if (text.empty()) {
        throw std::runtime_error("Kamailio: cannot read " + templatePath.string());
    }

    std::string defines;
    for (const auto &[transport, port] : mPorts) {
        std::string name(transportName(transport));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        defines += "#!define WITH_" + name + "\n";
    }
    if (mOptions.presence)
        defines += "#!define WITH_PRESENCE\n";
    if (mOptions.ipv6)
        defines += "#!define WITH_IPV6\n";
    std::string users;
    for (const auto &user : mOptions.users) {
        // User alice with password secret becomes $sht(users=>alice) = "secret"; on a line of its
        // own. The name stands outside quotes, which is why checkNames() limits it more tightly
        // than the password.
        users += "\t$sht(users=>" + user.name + ") = \"" + user.password + "\";\n";
    }
    // The template holds placeholders for all three ports, so a transport that is not served still
    // needs a value and gets "0".
    const auto portOf = [this](Transport transport) {
        return serves(transport) ? std::to_string(mPorts.at(transport)) : std::string("0");
    };

    replaceAll(text, "{{DEFINES}}", defines);
    replaceAll(text, "{{UDP_PORT}}", portOf(Transport::Udp));
    replaceAll(text, "{{TCP_PORT}}", portOf(Transport::Tcp));
    replaceAll(text, "{{TLS_PORT}}", portOf(Transport::Tls));
    replaceAll(text, "{{ALIASES}}", mOptions.domain == Host ? "" : "alias=\"" + mOptions.domain + "\"");
    replaceAll(text, "{{REALM}}", mOptions.domain);
    replaceAll(text, "{{ALGORITHM}}", mOptions.algorithm == DigestAlgorithm::Sha256 ? "SHA-256" : "MD5");
    replaceAll(text, "{{TLS_CERTIFICATE}}", mTlsCredentials.certificate.string());
    replaceAll(text, "{{TLS_PRIVATE_KEY}}", mTlsCredentials.privateKey.string());
    replaceAll(text, "{{TLS_CA_LIST}}", mCa ? mCa->caCertificate().string() : "");
    replaceAll(text, "{{USERS}}", users);
    // Order matters for extraConfig: a {{PRESENCE_DB}} inside it is still filled by the next line,
    // while placeholders handled earlier stay and trip the check below.
    replaceAll(text, "{{EXTRA_CONFIG}}", mOptions.extraConfig);
    replaceAll(text, "{{PRESENCE_DB}}", "text://" + (mRunDirectory / "db").string());
    std::smatch left;
    // Catches a placeholder added to the template without a matching replacement here, before
    // Kamailio fails on it with a less clear message.
    if (std::regex_search(text, left, std::regex(R"(\{\{[A-Z_]+\}\})"))) {
        throw std::logic_error("Kamailio: unfilled placeholder in the template: " + left.str());
    }
    return text;
}

void Kamailio::waitReady() {
    // Workers are up once an OPTIONS is answered; stream listeners once they accept.
    const std::optional<Transport> probe = serves(Transport::Udp)   ? std::optional(Transport::Udp)
                                           : serves(Transport::Tcp) ? std::optional(Transport::Tcp)
                                                                    : std::nullopt;
    // With TLS as the only transport there is nothing to probe in plain SIP, so this starts as
    // true and accepting connections is enough.
    bool answered = !probe;
    bool exited = false;
    const bool ready = waitUntil(
        [&] {
            // Looked at first in each round, so a crash ends the wait at once. Returning true only
            // stops the waiting; the exited flag tells this case from success.
            if (!mProcess->running()) {
                exited = true;
                return true;
            }
            if (!answered) {
                // The short reply timeout keeps the rounds brief, so an exit is noticed soon even
                // while no answer comes.
                const auto reply =
                    sipRequest(*probe, Host, mPorts.at(*probe), optionsProbe(*probe, mPorts.at(*probe)), 200ms);
                // Stays true once a 200 has arrived; later rounds check only the listeners that do
                // not accept yet.
                answered = reply && sipStatus(*reply) == 200;
                if (!answered) {
                    return false;
                }
            }
            // UDP has no connection to accept, so its entry is passed over here.
            return std::all_of(mPorts.begin(), mPorts.end(), [](const auto &entry) {
                return entry.first == Transport::Udp || tcpAccepts(entry.second);
            });
        },
        mOptions.startTimeout, 20ms);
    // Must come before the test of ready, which is true in this case as well.
    if (exited) {
        throw StartError(
            "kamailio exited during start-up with code " + std::to_string(mProcess->exitCode().value_or(-1)), log());
    }
    if (!ready) {
        // The log is read before stopping, so shutdown messages do not end up in the error.
        const std::string text = log();
        mProcess->stop();
        throw StartError("kamailio did not answer within " + std::to_string(mOptions.startTimeout.count()) + " ms",
                         text);
    }
}

} // namespace testpeers
