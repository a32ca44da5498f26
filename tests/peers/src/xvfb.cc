/*
 * Runs a private X server with Xvfb, and openbox on it when asked, for tests that need a display.
 * The constructor writes an authority file, starts the server, learns its display number through a
 * pipe and then starts the window manager; each step needs the one before. environment() turns
 * display and authority into variables for the window manager, for helper clients and, through
 * exportEnvironment(), for the calling process. Helper programs go through runClient(), on which
 * both screenshot() and the window manager check rely.
 */
#include <testpeers/errors.hh>
#include <testpeers/wait.hh>
#include <testpeers/xvfb.hh>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sched.h>
#include <stdexcept>
#include <unistd.h>

namespace testpeers {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds ClientDeadline = 20s;

// Writes one field of the authority file: its length in two bytes, high byte first, then the
// bytes. The 18 characters of MIT-MAGIC-COOKIE-1 are preceded by 0x00 0x12, and an empty field is
// just two zero bytes.
void putCounted(std::ofstream &out, const std::string &bytes) {
    out.put(static_cast<char>((bytes.size() >> 8) & 0xff));
    out.put(static_cast<char>(bytes.size() & 0xff));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads "N\n" from Xvfb's -displayfd pipe: written once the server accepts clients.
std::optional<std::string> readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        // Worked out anew each round, so interrupted polls and partial reads cannot stretch the
        // wait beyond the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[32];
        const auto got = ::read(fd, chunk, sizeof chunk);
        // End of file means that no write end is open any more, as when the server exits before
        // reporting.
        if (got <= 0) {
            return std::nullopt;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    text.erase(text.find('\n'));
    return text;
}

} // namespace

Xvfb::Xvfb() : Xvfb(Options{}) {}

Xvfb::Xvfb(Options options) : mOptions(std::move(options)) {
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-xvfb");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    writeAuthority();
    startServer();
    if (mOptions.windowManager) {
        startWindowManager();
    }
}

Xvfb::~Xvfb() {
    stop();
}

void Xvfb::writeAuthority() {
    std::random_device random;
    std::string cookie;
    // The bytes may include zeros, which std::string and the counted write both preserve.
    for (int i = 0; i < 16; ++i) {
        cookie.push_back(static_cast<char>(random() & 0xff));
    }
    mAuthority = mRunDirectory / "Xauthority";
    // One wildcard entry (any host, any display number): the server reads it with -auth and clients through
    // XAUTHORITY, though the display number is only known once the server runs.
    std::ofstream out(mAuthority, std::ios::binary);
    // These two bytes are the address family, set to the wildcard value; the empty address and
    // display number follow. The stream closes when this method returns, so the file is complete
    // before startServer() hands it to Xvfb.
    out.put(static_cast<char>(0xff));
    out.put(static_cast<char>(0xff));
    putCounted(out, "");
    putCounted(out, "");
    putCounted(out, "MIT-MAGIC-COOKIE-1");
    putCounted(out, cookie);
    if (!out) {
        throw std::runtime_error("Xvfb: cannot write " + mAuthority.string());
    }
}

void Xvfb::startServer() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("Xvfb: pipe: ") + std::strerror(errno));
    }
    const std::string screen =
        std::to_string(mOptions.width) + "x" + std::to_string(mOptions.height) + "x" + std::to_string(mOptions.depth);
    try {
        mServer = std::make_unique<Process>(
            Process::Options{{"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", screen, "+extension",
                              "GLX", "-nolisten", "tcp", "-noreset", "-auth", mAuthority.string()},
                             {},
                             mRunDirectory,
                             mRunDirectory / "xvfb.log",
                             {pipe[1]}});
    } catch (...) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        // The pipe ends are bare descriptors without an owner, so this path has to close both
        // before passing the exception on.
        throw;
    }
    ::close(pipe[1]);
    // The parent's write end must be closed before this call. Were it open, a server that died
    // would not cause an end of file, and the wait would last the whole timeout.
    const auto number = readDisplayNumber(pipe[0], mOptions.startTimeout);
    ::close(pipe[0]);
    if (!number) {
        // Asked before stop(), after which both cases would look like an exit.
        const bool exited = !mServer->running();
        mServer->stop();
        throw StartError(exited ? "Xvfb exited during start-up" : "Xvfb did not report a display in time",
                         mServer->log());
    }
    // A reported "99" becomes the display ":99".
    mDisplay = ":" + *number;
}

void Xvfb::startWindowManager() {
    auto environment = this->environment();
    // Its own settings folder: the user's openbox configuration stays out of the tests.
    environment.emplace_back("XDG_CONFIG_HOME", (mRunDirectory / "config").string());
    environment.emplace_back("XDG_CACHE_HOME", (mRunDirectory / "cache").string());
    mWindowManager = std::make_unique<Process>(
        Process::Options{{"openbox", "--sm-disable"}, environment, mRunDirectory, mRunDirectory / "openbox.log", {}});
    bool exited = false;
    const bool managing = waitUntil(
        [&] {
            // An early exit also returns true, to end the wait at once; the flag tells it from
            // success afterwards.
            if (!mWindowManager->running()) {
                exited = true;
                return true;
            }
            // The window manager sets this property on the root window. The output is searched as
            // well, because xprop can exit with 0 when the property is absent.
            const auto [code, output] = runClient("xprop", {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
            return code == 0 && output.find("window id") != std::string::npos;
        },
        mOptions.startTimeout, 20ms);
    if (exited || !managing) {
        // The destructor does not run when a constructor throws, so stop() is called here to end
        // the server too.
        const std::string log = mWindowManager->log();
        stop();
        throw StartError(exited ? "openbox exited during start-up" : "openbox did not manage the display in time", log);
    }
}

std::pair<int, std::string> Xvfb::runClient(const std::string &name, std::vector<std::string> command) const {
    Process client({std::move(command), environment(), mRunDirectory, mRunDirectory / (name + ".log"), {}});
    const auto code = client.wait(ClientDeadline);
    // A client that overran its deadline is reported as exit code -1, with a note after its
    // output, so callers need to test only for 0.
    if (!code) {
        client.stop();
        return {-1, client.log() + "\n[" + name + " did not finish in time]"};
    }
    return {*code, client.log()};
}

Environment Xvfb::environment() const {
    Environment environment{{"DISPLAY", mDisplay},
                            {"XAUTHORITY", mAuthority.string()},
                            {"LIBGL_ALWAYS_SOFTWARE", "1"},
                            {"QT_QPA_PLATFORM", "xcb"}};
    // Mesa's rasterizer starts a thread per online processor, not per processor this process may run on: pinned
    // to two of many cores, its threads would fight each other and a run would not show what a machine of two
    // cores does. A count the caller chose stays.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (!std::getenv("LP_NUM_THREADS") && ::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        // A process pinned to cores 0 and 1 has two bits set in the mask and passes on "2".
        environment.emplace_back("LP_NUM_THREADS", std::to_string(CPU_COUNT(&allowed)));
    }
    return environment;
}

void Xvfb::exportEnvironment() const {
    // Existing values are replaced. Once LP_NUM_THREADS is exported, later environment() calls
    // find it set and leave it out. Call this before other threads read the environment, since
    // setenv is not synchronised with them.
    for (const auto &[name, value] : environment()) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

void Xvfb::screenshot(const std::filesystem::path &png, std::optional<unsigned long> window) const {
    char id[32] = {};
    if (window) {
        // Window 26 is passed as 0x1a; without a window the whole root is captured.
        std::snprintf(id, sizeof id, "0x%lx", *window);
    }
    // Written aside and renamed, so that two runs of one suite that save the same name never read or write a
    // half-written file.
    std::filesystem::path written = png;
    written += "." + std::to_string(::getpid()) + ".part";
    // The "png:" prefix names the format, which the .part ending would not tell.
    const auto [code, output] = runClient("import", {"import", "-silent", "-display", mDisplay, "-window",
                                                     window ? id : "root", "png:" + written.string()});
    std::error_code renamed;
    // An exit code of 0 is not enough: the file must also begin with a PNG header before it may
    // replace the target.
    if (code == 0 && pngSize(written)) {
        std::filesystem::rename(written, png, renamed);
        if (!renamed) {
            return;
        }
    }
    // Reached on each kind of failure. The error code is reused so that a failed removal cannot
    // hide the exception below.
    std::filesystem::remove(written, renamed);
    throw std::runtime_error("Xvfb: screenshot failed (exit code " + std::to_string(code) + "): " + output);
}

std::vector<pid_t> Xvfb::pids() const {
    std::vector<pid_t> result;
    for (const auto *process : {mServer.get(), mWindowManager.get()}) {
        if (process) {
            result.push_back(process->pid());
        }
    }
    return result;
}

std::string Xvfb::log() const {
    std::string text = mServer ? mServer->log() : std::string();
    if (mWindowManager) {
        text += "--- openbox ---\n" + mWindowManager->log();
    }
    return text;
}

// The window manager goes first because it is a client of the server. The pointers are kept, so
// log() can still be asked afterwards, and either may be null if construction ended early or no
// window manager was wanted.
void Xvfb::stop() {
    if (mWindowManager) {
        mWindowManager->stop();
    }
    if (mServer) {
        mServer->stop();
    }
}

std::optional<std::pair<int, int>> pngSize(const std::filesystem::path &png) {
    std::ifstream in(png, std::ios::binary);
    // These 24 bytes hold the signature (0 to 7), the first chunk's length (8 to 11), its type (12
    // to 15), the width (16 to 19) and the height (20 to 23). A shorter file yields no size.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char *>(header), sizeof header)) {
        return std::nullopt;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, sizeof signature) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const auto big = [&](int at) {
        // PNG stores numbers high byte first: 00 00 05 00 gives 5 * 256 = 1280.
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return std::pair{big(16), big(20)};
}

} // namespace testpeers
