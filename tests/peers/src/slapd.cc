/*
 * Runs an OpenLDAP slapd as a child process, serving a small directory made from the given people.
 * The constructor checks the values, writes config and LDIF into the run directory, lets slapadd
 * fill the database, and then starts slapd on a free port until it accepts connections. The
 * server's log is also the record of what clients did: searchFilters reads the searches back out
 * of it.
 */
#include <testpeers/errors.hh>
#include <testpeers/ports.hh>
#include <testpeers/slapd.hh>
#include <testpeers/wait.hh>

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeers {

namespace {

using namespace std::chrono_literals;

// LDIF values outside the safe set would need base64: keep the test data plain instead.
void checkValue(const std::string &value) {
    // After "name:" in LDIF a second colon announces base64 and "<" a URL, and a leading space
    // would be lost. Testing for empty first is what makes front() valid.
    const bool plain = !value.empty() && value.front() != ' ' && value.front() != ':' && value.front() != '<' &&
                       std::none_of(value.begin(), value.end(), [](char c) {
                           // char may be signed, so without the cast bytes from 0x80 up would
                           // compare as negative and slip through. An "é" in UTF-8 is therefore
                           // refused.
                           return c == '\n' || c == '\r' || c == '\0' || static_cast<unsigned char>(c) >= 0x80;
                       });
    if (!plain)
        throw std::invalid_argument("Slapd: value not usable as plain LDIF: " + value);
}

// A successful connect shows that the server listens; the connection is closed again without a
// word of LDAP.
bool tcpAccepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

Slapd::Slapd(Options options) : mOptions(std::move(options)) {
    // All values are checked before anything is written, so bad options leave no directory or
    // process behind.
    for (const auto &person : mOptions.people) {
        checkValue(person.commonName);
        // The common name also becomes part of the entry's DN, where these characters have a
        // meaning of their own and would need escaping. Surnames and mails appear only as
        // attribute values.
        if (person.commonName.find_first_of(",+=\"\\<>;#") != std::string::npos)
            throw std::invalid_argument("Slapd: common name not usable in a DN: " + person.commonName);
        checkValue(person.surname);
        for (const auto &mail : person.mails)
            checkValue(mail);
    }
    // The password goes into slapd.conf, where a line break would begin a new directive.
    checkValue(mOptions.adminPassword);
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-slapd");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    // The mdb backend does not create its own directory.
    std::filesystem::create_directories(mRunDirectory / "db");
    // The config names no port, since slapd gets its address on the command line. It can therefore
    // be written once and serve each attempt.
    std::ofstream(mRunDirectory / "slapd.conf") << renderConfig();
    std::ofstream(mRunDirectory / "directory.ldif") << renderDirectory();

    {
        // slapadd writes to the database files directly, so it has to finish before slapd opens
        // them.
        Process fill({{"slapadd", "-f", (mRunDirectory / "slapd.conf").string(), "-l",
                       (mRunDirectory / "directory.ldif").string()},
                      {},
                      mRunDirectory,
                      mRunDirectory / "slapadd.log",
                      {}});
        const auto code = fill.wait(mOptions.startTimeout);
        // The code is empty if slapadd was still running at the timeout. An empty optional also
        // differs from 0, so that case throws as well.
        if (code != 0)
            throw StartError("slapadd could not fill the directory", fill.log());
    }

    // A port can still be taken between picking and binding it; pick again then.
    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        mPort = freePort();
        // -d 256 keeps slapd in the foreground and logs every operation, searches with their filters.
        mProcess = std::make_unique<Process>(
            Process::Options{{"slapd", "-f", (mRunDirectory / "slapd.conf").string(), "-h", url() + "/", "-d", "256"},
                             {},
                             mRunDirectory,
                             mRunDirectory / "slapd.log",
                             {}});
        // A slapd that has ended stops the wait early; the last running() check then keeps it from
        // passing as ready.
        const bool ready =
            waitUntil([this] { return !mProcess->running() || tcpAccepts(mPort); }, mOptions.startTimeout) &&
            mProcess->running();
        if (ready)
            return;
        const std::string text = log();
        // Any failure other than a taken port would come back on the next attempt, so it is
        // reported at once with the log.
        if (attempt == Attempts || text.find("Address already in use") == std::string::npos)
            throw StartError("slapd did not start", text);
        mProcess.reset();
    }
}

Slapd::~Slapd() {
    stop();
}

std::string Slapd::url() const {
    return "ldap://" + std::string(Host) + ":" + std::to_string(mPort);
}

// Returns the filters in the order of the log, with repeated searches repeated. A line with SRCH
// base="dc=x" scope=2 deref=0 filter="(cn=Ann)" yields "(cn=Ann)".
std::vector<std::string> Slapd::searchFilters() const {
    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string;
    // the delimiter "re" prevents that.
    static const std::regex Search(R"re(SRCH base="[^"]*" scope=\d+ deref=\d+ filter="([^"]*)")re");
    std::vector<std::string> filters;
    const std::string text = log();
    for (std::sregex_iterator it(text.begin(), text.end(), Search), end; it != end; ++it)
        filters.push_back((*it)[1].str());
    return filters;
}

std::string Slapd::log() const {
    return readFile(mRunDirectory / "slapd.log");
}

void Slapd::stop() {
    if (mProcess)
        mProcess->stop(5s);
}

std::string Slapd::renderConfig() const {
    const std::string run = mRunDirectory.string();
    // Order counts here: inetorgperson builds on the two schemas before it, and the mdb module
    // must be loaded before a database of that type is declared. The size limit is 10 * 1024 *
    // 1024 bytes, or 10 MiB.
    return "include /etc/ldap/schema/core.schema\n"
           "include /etc/ldap/schema/cosine.schema\n"
           "include /etc/ldap/schema/inetorgperson.schema\n"
           "pidfile " +
           run + "/slapd.pid\n" +
           "modulepath /usr/lib/ldap\n"
           "moduleload back_mdb\n"
           "database mdb\n"
           "maxsize 10485760\n"
           "suffix \"" +
           Base + "\"\n" + "rootdn \"" + AdminDn + "\"\n" + "rootpw " + mOptions.adminPassword + "\n" + "directory " +
           run + "/db\n";
}

std::string Slapd::renderDirectory() const {
    // The base entry comes first because slapadd needs a parent before its children.
    std::string ldif =
        std::string("dn: ") + Base + "\nobjectClass: dcObject\nobjectClass: organization\no: quilbex7\ndc: quilbex7\n";
    for (const auto &person : mOptions.people) {
        // The text so far ends with a line break, so the leading one makes the blank line that
        // separates LDIF entries. inetOrgPerson requires both cn and sn, while a person without
        // mails is still valid.
        ldif += "\ndn: cn=" + person.commonName + "," + Base +
                "\nobjectClass: inetOrgPerson\ncn: " + person.commonName + "\nsn: " + person.surname + "\n";
        for (const auto &mail : person.mails)
            ldif += "mail: " + mail + "\n";
    }
    return ldif;
}

} // namespace testpeers
