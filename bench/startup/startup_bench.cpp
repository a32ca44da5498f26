// Start-up figures of the program against the floor, a bare Qt Quick window, on one virtual display with Mesa:
// - launch: from the start of the process to the first frame of its window on the screen (the window is mapped and
//   the centre of it no longer shows the root window's pixels), as wall time and as the CPU time the process had
//   used by then; the wall time swings with the machine's load, the CPU time much less. Besides the memory runs,
//   the floor and the program are launched in turn many more times, each ended at its first frame, and the ratio
//   is also taken per pair of neighbouring runs, which met the same load;
// - memory 10 s after the start: anonymous resident memory (RssAnon: the heaps, stacks and written pages of the
//   libraries, what the process alone holds and the system can only swap, never drop) and unshared memory (the
//   private memory but for the system libraries' unwritten pages: the anonymous memory and the pages of the
//   program's own files, which no other program maps), the figures the targets are set on; private (what the
//   process does not share with others: Private_Clean and Private_Dirty of smaps_rollup) and resident beside them,
//   and apart the shader programs' share of the private memory (Mesa's software renderer keeps their compiled code
//   in anonymous executable mappings of the process, where a GPU would hold it), and the private memory by kind of
//   mapping.
//   The number of shader programs linked by then stands beside it: what Mesa keeps of each, 0.7 to 1.4 MiB, is on
//   the render thread's heap, counted as anonymous memory, not as shader code, and every material or variant of one
//   (a text drawn outside the merged batches) links one more; from Qt's shader cache each still costs about 1.5 MiB.
//   The system libraries' unwritten pages count as private only while no other process maps them, so the private
//   total swings by tens of MiB with what else runs, where the anonymous and the unshared memory do not;
// - threads 10 s after the start, by name;
// - exit: from SIGTERM to the end of the process; for the program, with alice's account on kamailio, which must
//   be gone from the registrar by then.
// - registration at launch: the program's first REGISTER, its 401 and the answer, its 200, as a registrar (sipp)
//   sees them: first REGISTER to 200, and the 401 to the answer, the program's own share of that exchange; in a
//   fresh profile and in one the program has already started and registered in.
// Targets, against the floor: launch CPU time at most 1.25 times its own, anonymous and unshared memory at most 25 MiB
// more each, in the kept and in a fresh profile; the first REGISTER with its challenge to its 200 within 2 ms, in
// both; exit within 500 ms.
// Each kind starts once untimed (caches, databases), then all kinds start in turn, round after round, so that each
// program start has a floor start beside it that met the same load; medians are printed, and the figures the targets
// are set on, against the floor, at the end.
// The program starts in three kinds of home: its kept profile; a fresh profile (its configuration, databases and
// folders new, the caches all Qt programs of the user share kept); a new user's home, beside the floor in a new home.
// The program's own binaries are first dropped from the page cache and read again by one more untimed start.
// Run by hand: quilbex7_startup_bench [memory rounds, default 5] [launch rounds, default 20] [registrations, default
// 10].
// Both run on one private session bus, as on a desktop: without one, every start would spawn a bus of its own.
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <testpeers/kamailio.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/xvfb.hh>

extern char **environ;

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto AlicePassword = "alice-Start-7hz2";
constexpr auto RegistrarDomain = "startup.test";
constexpr auto FrameTimeout = 60s;
constexpr auto ExitTimeout = 10s;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The screen of the virtual display: notices windows mapped on the root and reads their pixels.
class Screen {
public:
    explicit Screen(const std::string &display) : mConnection(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(mConnection))
            throw std::runtime_error("cannot connect to " + display);
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        auto reply =
            xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, sizeof name - 1, name), nullptr);
        mPidAtom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        xcb_flush(mConnection);
    }
    ~Screen() { xcb_disconnect(mConnection); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // The moment the first window of pid showed a drawn frame, or nothing by the deadline.
    std::optional<Clock::time_point> firstFrameOf(pid_t pid, Clock::time_point deadline) {
        xcb_window_t window = XCB_WINDOW_NONE;
        while (window == XCB_WINDOW_NONE && Clock::now() < deadline) {
            while (auto event = xcb_poll_for_event(mConnection)) {
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                    if (pidOf(mapped) == pid)
                        window = mapped;
                }
                free(event);
            }
            if (window == XCB_WINDOW_NONE)
                std::this_thread::sleep_for(1ms);
        }
        if (window == XCB_WINDOW_NONE)
            return std::nullopt;
        const auto background = rootCentre(window);
        while (Clock::now() < deadline) {
            const auto shown = centre(window, window);
            if (!shown.empty() && shown != background)
                return Clock::now();
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    // Forgets the windows of earlier runs.
    void drain() {
        xcb_flush(mConnection);
        while (auto event = xcb_poll_for_event(mConnection))
            free(event);
    }

private:
    static constexpr uint16_t Sample = 16;

    pid_t pidOf(xcb_window_t window) {
        auto reply = xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, mPidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    // The pixels of the square at the centre of window, read from drawable (the window or the root under it).
    std::string centre(xcb_window_t window, xcb_drawable_t drawable) {
        auto geometry = xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr);
        if (!geometry)
            return {};
        int16_t x = static_cast<int16_t>(geometry->width / 2 - Sample / 2);
        int16_t y = static_cast<int16_t>(geometry->height / 2 - Sample / 2);
        if (drawable != window) {
            auto translated = xcb_translate_coordinates_reply(
                mConnection, xcb_translate_coordinates(mConnection, window, drawable, x, y), nullptr);
            if (translated) {
                x = translated->dst_x;
                y = translated->dst_y;
            }
            free(translated);
        }
        free(geometry);
        auto image = xcb_get_image_reply(
            mConnection, xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, Sample, Sample, ~0u),
            nullptr);
        std::string pixels;
        if (image)
            pixels.assign(reinterpret_cast<const char *>(xcb_get_image_data(image)),
                          static_cast<std::size_t>(xcb_get_image_data_length(image)));
        free(image);
        return pixels;
    }

    std::string rootCentre(xcb_window_t window) { return centre(window, mRoot); }

    xcb_connection_t *mConnection;
    xcb_window_t mRoot = XCB_WINDOW_NONE;
    xcb_atom_t mPidAtom = XCB_ATOM_NONE;
};

// A session bus of the bench's own, on a socket in a fresh folder, named to the started processes.
class SessionBus {
public:
    SessionBus() {
        const auto socket = mFolder.path() / "bus";
        const std::string address = "--address=unix:path=" + socket.string();
        const char *arguments[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", address.c_str(), nullptr};
        if (posix_spawnp(&mPid, "dbus-daemon", nullptr, nullptr, const_cast<char **>(arguments), environ) != 0)
            throw std::runtime_error("cannot start dbus-daemon");
        const auto deadline = Clock::now() + 10s;
        while (!std::filesystem::exists(socket)) {
            if (Clock::now() > deadline)
                throw std::runtime_error("dbus-daemon did not open its socket");
            std::this_thread::sleep_for(1ms);
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
    }
    ~SessionBus() {
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

private:
    testpeers::TempDir mFolder{"startup-bus"};
    pid_t mPid = 0;
};

struct Figures {
    double launchMs = 0;
    double launchCpuMs = 0;
    long residentKiB = 0;
    long anonymousKiB = 0;
    long privateKiB = 0;
    std::map<std::string, long> privateKiBByKind;
    int shaderPrograms = 0;
    int threads = 0;
    std::string threadNames;
    double exitMs = 0;
    bool unregistered = true;
    // The process's own binaries: the files outside the system's folders that it maps executable.
    std::set<std::string> binaries;
};

long statusField(pid_t pid, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// The CPU time, user and system, that all threads of pid have used, those that ended included.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's closing parenthesis, from the state (field 3) on: utime and stime are 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int index = 3; index < 14 && fields >> field; ++index) {
    }
    long user = 0, system = 0;
    fields >> user >> system;
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long privateKiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(rollup, line))
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            total += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    return total;
}

// The kinds of mapping the private memory is told apart by, in the order printed.
const std::vector<std::string> &memoryKinds() {
    static const std::vector<std::string> kinds = {
        "shaders", "anonymous", "heap", "script heap", "own files", "system files written", "other", "system files"};
    return kinds;
}

// The kind of a mapping, from its heading's permissions and path. Mesa's software renderer keeps the compiled
// code of the shaders in anonymous executable mappings; the QML engine keeps its heaps in named memfd files; the
// process's own files are those outside the system's folders (the program's binaries, its databases).
std::string memoryKind(const std::string &permissions, const std::string &path) {
    if (path.empty())
        return permissions.size() > 2 && permissions[2] == 'x' ? "shaders" : "anonymous";
    if (path == "[heap]")
        return "heap";
    if (path.rfind("/memfd:JS", 0) == 0)
        return "script heap";
    if (path.rfind("/usr/", 0) == 0)
        return "system files";
    if (path.front() == '/' && path.rfind("/memfd:", 0) != 0 && path.rfind("/SYSV", 0) != 0)
        return "own files";
    return "other";
}

// Private memory by kind of mapping; the system libraries' pages told apart by whether the process wrote them
// (relocations, their data), which makes them its own, or only read them, which other processes would share.
std::map<std::string, long> privateKiBByKind(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> kinds;
    std::string line, kind;
    while (std::getline(smaps, line)) {
        if (line.find(':') > line.find(' ')) {
            // A mapping's heading: "start-end perms offset dev inode [path]".
            std::istringstream fields(line);
            std::string range, permissions, offset, device, inode, path;
            fields >> range >> permissions >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            kind = memoryKind(permissions, path);
        } else if (line.rfind("Private_Clean:", 0) == 0) {
            kinds[kind] += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        } else if (line.rfind("Private_Dirty:", 0) == 0) {
            kinds[kind == "system files" ? "system files written" : kind] +=
                std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
    }
    return kinds;
}

std::set<std::string> binaries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (permissions.size() > 2 && permissions[2] == 'x' && memoryKind(permissions, path) == "own files")
            files.insert(path);
    }
    return files;
}

// Drops the files' pages from the page cache. How a binary's pages came there sets how many of them a start maps:
// those the linker or a copy has just written are held in larger blocks, each mapped whole at its first touch,
// which made a build just linked count 1.5 to 1.8 MiB more than the same files read from the disk. Dropped, the old
// and the new build are both read from the disk as after a reboot.
void dropCachedPages(const std::set<std::string> &files) {
    for (const auto &file : files) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Pages not yet written back stay in the cache.
        ::fsync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

// The shader programs linked by the process started in home: Qt keeps the compiled code of each in a file of its own
// in the home's cache, which the runs before share.
int shaderPrograms(const std::filesystem::path &home) {
    int programs = 0;
    std::error_code error;
    for (const auto &folder : std::filesystem::directory_iterator(home / ".cache", error))
        if (folder.path().filename().string().rfind("qtshadercache", 0) == 0)
            for (auto file = std::filesystem::directory_iterator(folder.path(), error);
                 file != std::filesystem::directory_iterator(); ++file)
                ++programs;
    return programs;
}

// "name ×count" for each thread name, digits folded: "llvmpipe-# ×15, QDBusConnection ×1".
std::string threadNames(pid_t pid) {
    std::map<std::string, int> counts;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        std::replace_if(
            name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }, '#');
        name.erase(std::unique(name.begin(), name.end(), [](char a, char b) { return a == '#' && b == '#'; }),
                   name.end());
        ++counts[name];
    }
    std::string names;
    for (const auto &[name, count] : counts)
        names += (names.empty() ? "" : ", ") + name + " x" + std::to_string(count);
    return names;
}

// The status kamailio gives an OPTIONS for alice: the program's answer while she is registered, 404 after.
int probeAlice(const testpeers::Kamailio &kamailio, int id) {
    std::ostringstream request;
    request << "OPTIONS sip:alice@" << kamailio.domain() << " SIP/2.0\r\n"
            << "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-start-" << id << ";rport\r\n"
            << "Max-Forwards: 70\r\nFrom: <sip:probe@elsewhere.test>;tag=start" << id << "\r\n"
            << "To: <sip:alice@" << kamailio.domain() << ">\r\nCall-ID: start-probe-" << id
            << "@127.0.0.1\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n";
    const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host,
                                              kamailio.port(testpeers::Transport::Udp), request.str(), 1s);
    return answer ? testpeers::sipStatus(*answer) : 0;
}

class Bench {
public:
    Bench()
        : mXvfb([] {
              testpeers::Xvfb::Options options;
              options.width = 1920;
              options.height = 1200;
              return options;
          }()),
          mKamailio([] {
              testpeers::Kamailio::Options options;
              options.users = {{"alice", AlicePassword}};
              options.transports = {testpeers::Transport::Udp};
              return options;
          }()),
          mScreen((mXvfb.exportEnvironment(), mXvfb.display())) {
        writeProgramHome(mProgramHome.path());
    }

    // A whole run: launch, memory and threads at 10 s, exit. With launchOnly, the process is ended at its first frame
    // and only the launch figures are kept.
    Figures run(const char *binary, const std::filesystem::path &home, bool registers, bool launchOnly = false) {
        mScreen.drain();
        const auto started = Clock::now();
        const pid_t pid = spawn(binary, home);
        Figures figures;
        const auto frame = mScreen.firstFrameOf(pid, started + FrameTimeout);
        if (!frame)
            throw std::runtime_error(std::string("no frame from ") + binary);
        figures.launchMs = millisecondsBetween(started, *frame);
        figures.launchCpuMs = cpuMs(pid);
        if (launchOnly) {
            end(binary, pid);
            return figures;
        }
        int probes = 0;
        if (registers)
            while (probeAlice(mKamailio, ++probes) != 200)
                if (Clock::now() - started > FrameTimeout)
                    throw std::runtime_error("alice never registered");
        std::this_thread::sleep_until(started + 10s);
        figures.residentKiB = statusField(pid, "VmRSS");
        figures.anonymousKiB = statusField(pid, "RssAnon");
        figures.privateKiB = privateKiB(pid);
        figures.privateKiBByKind = privateKiBByKind(pid);
        figures.shaderPrograms = shaderPrograms(home);
        figures.threads = static_cast<int>(statusField(pid, "Threads"));
        figures.threadNames = threadNames(pid);
        figures.binaries = binaries(pid);
        figures.exitMs = end(binary, pid);
        if (registers)
            figures.unregistered = probeAlice(mKamailio, ++probes) == 404;
        return figures;
    }

    // One launch registering at a sipp registrar that challenges it: {first REGISTER -> 200, 401 -> answer} in ms.
    // In a fresh profile, or in a kept one: the same home after a first start that registered there.
    std::pair<double, double> registration(const char *binary, bool keptProfile) {
        testpeers::TempDir home;
        if (keptProfile)
            registerOnce(binary, home.path());
        return registerOnce(binary, home.path());
    }

    const std::filesystem::path &programHome() const { return mProgramHome.path(); }

    // A home of its own for one start, removed with the pointer.
    static std::unique_ptr<testpeers::TempDir> newHome() {
        return std::make_unique<testpeers::TempDir>("startup-home");
    }

    // A fresh profile: the program's configuration with alice's account, no database and no folder of its own in
    // the caches. With keepUserCaches, the caches every Qt program of the user shares stay as the kept home has them
    // (Qt's compiled shader programs, which spare the driver compiling Qt Quick's shaders from their source), as on a
    // desktop in use; without, the home is a new user's.
    std::unique_ptr<testpeers::TempDir> freshProfile(bool keepUserCaches) const {
        auto home = newHome();
        writeProgramHome(home->path());
        std::error_code error;
        if (keepUserCaches && std::filesystem::create_directories(home->path() / ".cache"))
            for (const auto &cache : std::filesystem::directory_iterator(programHome() / ".cache", error))
                if (cache.path().filename().string().rfind("qtshadercache", 0) == 0)
                    std::filesystem::copy(cache.path(), home->path() / ".cache" / cache.path().filename(),
                                          std::filesystem::copy_options::recursive);
        return home;
    }
    const std::filesystem::path &floorHome() const { return mFloorHome.path(); }

    // A profile with alice's account in its configuration and nothing else: no database, no caches.
    void writeProgramHome(const std::filesystem::path &home) const {
        writeProgramHome(home, mKamailio.domain(), mKamailio.address(testpeers::Transport::Udp));
    }

    static void writeProgramHome(const std::filesystem::path &home, const std::string &domain,
                                 const std::string &registrar) {
        std::filesystem::create_directories(home / "config/quilbex7");
        std::ofstream(home / "config/quilbex7/parlovoxrc")
            << "[sip]\nbind_address=127.0.0.1\nsip_tls_port=-1\nshutdown_timeout_ms=3000\n"
            << "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\nringer_dev_id=Null: null\n"
            // The release file is not reachable from here: an automatic check at start would end in an error toast,
            // which a connected desktop does not see.
            << "[ui]\nrc_version=7\nauto_check_for_update_on_start=0\n"
            << "[proxy_0]\nreg_identity=sip:alice@" << domain << "\nreg_proxy=sip:" << registrar
            << "\nreg_sendregister=1\n"
            << "[auth_info_0]\nusername=alice\npasswd=" << AlicePassword << "\nrealm=" << domain
            << "\ndomain=" << domain << "\n";
    }

private:
    std::pair<double, double> registerOnce(const char *binary, const std::filesystem::path &home) {
        testpeers::Sipp::Options options;
        options.scenario = std::filesystem::path(STARTUP_BENCH_SOURCE_DIR) / "challenging_registrar.xml";
        options.keys = {{"domain", RegistrarDomain}};
        options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimeout);
        testpeers::Sipp registrar(options);
        if (!registrar.waitListening(5s))
            throw std::runtime_error("the registrar did not listen");
        pointAtRegistrar(home, "127.0.0.1:" + std::to_string(registrar.localPort()));
        const auto started = Clock::now();
        const pid_t pid = spawn(binary, home);
        if (!mScreen.firstFrameOf(pid, started + FrameTimeout))
            throw std::runtime_error(std::string("no frame from ") + binary);
        // Registered by now in every run seen; the registrar's log tells.
        std::this_thread::sleep_until(started + 3s);
        end(binary, pid);
        const auto result = registrar.wait();
        std::istringstream log(result.actions);
        for (std::string line; std::getline(log, line);) {
            const auto at = line.find("challenged ");
            if (at == std::string::npos)
                continue;
            std::istringstream fields(line.substr(at + 11));
            double times[8];
            for (double &time : times)
                fields >> time;
            const auto ms = [&times](int from, int to) {
                return (times[to] - times[from]) * 1000.0 + (times[to + 1] - times[from + 1]) / 1000.0;
            };
            return {ms(0, 6), ms(2, 4)};
        }
        throw std::runtime_error("the program did not register:\n" + result.describe());
    }

    // A new home gets alice's profile; one the program has started in keeps all it wrote, its account moved to the
    // registrar's new port.
    static void pointAtRegistrar(const std::filesystem::path &home, const std::string &registrar) {
        const auto configuration = home / "config/quilbex7/parlovoxrc";
        if (!std::filesystem::exists(configuration)) {
            writeProgramHome(home, RegistrarDomain, registrar);
            return;
        }
        std::stringstream text;
        text << std::ifstream(configuration).rdbuf();
        std::string lines = text.str();
        constexpr std::string_view Proxy = "reg_proxy=sip:";
        const auto at = lines.find(Proxy);
        if (at == std::string::npos)
            throw std::runtime_error("the kept profile lost its account");
        const auto from = at + Proxy.size();
        lines.replace(from, lines.find('\n', from) - from, registrar);
        std::ofstream(configuration) << lines;
    }

    // Ends pid with SIGTERM; the milliseconds it took.
    static double end(const char *binary, pid_t pid) {
        const auto terminated = Clock::now();
        kill(pid, SIGTERM);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() - terminated > ExitTimeout) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                throw std::runtime_error(std::string(binary) + " did not end on SIGTERM");
            }
            std::this_thread::sleep_for(1ms);
        }
        return millisecondsBetween(terminated, Clock::now());
    }

    // alice's account on kamailio, so that the program starts to its main layout and registers.
    static pid_t spawn(const char *binary, const std::filesystem::path &home) {
        for (const char *folder : {"config", "data", "runtime", "tmp"})
            std::filesystem::create_directories(home / folder);
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        std::vector<std::string> variables;
        for (char **variable = environ; *variable; ++variable) {
            const std::string entry(*variable);
            const auto name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "TMPDIR")
                variables.push_back(entry);
        }
        variables.push_back("HOME=" + home.string());
        variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
        variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
        variables.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
        variables.push_back("TMPDIR=" + (home / "tmp").string());
        std::vector<char *> environment;
        for (auto &variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program(binary);
        char *arguments[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, binary, &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error(std::string("cannot start ") + binary);
        return pid;
    }

    testpeers::Xvfb mXvfb;
    SessionBus mBus;
    testpeers::Kamailio mKamailio;
    Screen mScreen;
    testpeers::TempDir mProgramHome;
    testpeers::TempDir mFloorHome;
};

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The value a given share of values lies under (0.25, 0.5, 0.75).
double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// "median (middle half low-high)" of values.
std::string spread(const std::vector<double> &values, const char *format) {
    char text[96];
    const std::string pattern = std::string(format) + " (middle half " + format + "-" + format + ")";
    std::snprintf(text, sizeof text, pattern.c_str(), quantile(values, 0.5), quantile(values, 0.25),
                  quantile(values, 0.75));
    return text;
}

struct Ratios {
    double wall, cpu;
};

// The launch of one kind of start beside the floor's, run in turn with it: each pair met about the same load.
Ratios printLaunch(const char *kind, const std::vector<Figures> &floor, const std::vector<Figures> &program) {
    std::vector<double> floorWall, floorCpu, programWall, programCpu, wallRatios, cpuRatios;
    for (std::size_t pair = 0; pair < floor.size(); ++pair) {
        floorWall.push_back(floor[pair].launchMs);
        floorCpu.push_back(floor[pair].launchCpuMs);
        programWall.push_back(program[pair].launchMs);
        programCpu.push_back(program[pair].launchCpuMs);
        wallRatios.push_back(program[pair].launchMs / floor[pair].launchMs);
        cpuRatios.push_back(program[pair].launchCpuMs / std::max(1.0, floor[pair].launchCpuMs));
    }
    const Ratios ratios{quantile(programWall, 0.5) / quantile(floorWall, 0.5),
                        quantile(programCpu, 0.5) / std::max(1.0, quantile(floorCpu, 0.5))};
    std::printf("%-22s wall %s ms, CPU %s ms\n", "floor", spread(floorWall, "%.0f").c_str(),
                spread(floorCpu, "%.0f").c_str());
    std::printf("%-22s wall %s ms, CPU %s ms\n", kind, spread(programWall, "%.0f").c_str(),
                spread(programCpu, "%.0f").c_str());
    std::printf("%-22s %.2f x the floor in wall time (per pair %s), %.2f x in CPU time (per pair %s)\n", kind,
                ratios.wall, spread(wallRatios, "%.2f").c_str(), ratios.cpu, spread(cpuRatios, "%.2f").c_str());
    return ratios;
}

struct Summary {
    // unsharedMiB: private memory without the system libraries' unwritten pages, which count as private only while
    // no other process on the machine maps them, so that they swing with what else runs.
    double launchMs, fastestMs, slowestMs, residentMiB, anonymousMiB, unsharedMiB, privateMiB, shaderMiB, exitMs;
    std::map<std::string, double> privateMiBByKind;
    int shaderPrograms;
    int threads;
    std::string threadNames;
    bool unregistered;
};

Summary summarize(const std::vector<Figures> &runs) {
    std::vector<double> launch, exit, resident, anonymous, unshared, privateMemory;
    std::map<std::string, std::vector<double>> kinds;
    std::vector<int> threads;
    bool unregistered = true;
    for (const auto &figures : runs) {
        launch.push_back(figures.launchMs);
        exit.push_back(figures.exitMs);
        resident.push_back(static_cast<double>(figures.residentKiB) / 1024.0);
        anonymous.push_back(static_cast<double>(figures.anonymousKiB) / 1024.0);
        privateMemory.push_back(static_cast<double>(figures.privateKiB) / 1024.0);
        const auto system = figures.privateKiBByKind.find("system files");
        unshared.push_back(
            static_cast<double>(figures.privateKiB - (system == figures.privateKiBByKind.end() ? 0 : system->second)) /
            1024.0);
        for (const auto &kind : memoryKinds()) {
            const auto found = figures.privateKiBByKind.find(kind);
            kinds[kind].push_back(
                found == figures.privateKiBByKind.end() ? 0.0 : static_cast<double>(found->second) / 1024.0);
        }
        threads.push_back(figures.threads);
        unregistered = unregistered && figures.unregistered;
    }
    std::map<std::string, double> privateByKind;
    for (const auto &[kind, values] : kinds)
        privateByKind[kind] = median(values);
    return {median(launch),
            *std::min_element(launch.begin(), launch.end()),
            *std::max_element(launch.begin(), launch.end()),
            median(resident),
            median(anonymous),
            median(unshared),
            median(privateMemory),
            privateByKind["shaders"],
            median(exit),
            privateByKind,
            runs.back().shaderPrograms,
            median(threads),
            runs.back().threadNames,
            unregistered};
}

void print(const char *kind, const Summary &summary) {
    std::printf("%-22s launch %7.1f ms (fastest %7.1f, slowest %7.1f)  anonymous %6.1f MiB  unshared %6.1f MiB  "
                "private %6.1f MiB (shaders %4.1f, %d programs)  resident %6.1f MiB  threads %3d  exit %6.1f ms%s\n",
                kind, summary.launchMs, summary.fastestMs, summary.slowestMs, summary.anonymousMiB, summary.unsharedMiB,
                summary.privateMiB, summary.shaderMiB, summary.shaderPrograms, summary.residentMiB, summary.threads,
                summary.exitMs, summary.unregistered ? "" : "  (the account was still registered after the exit)");
    std::printf("%-22s threads: %s\n", kind, summary.threadNames.c_str());
    std::printf("%-22s private by kind:", kind);
    for (const auto &memoryKind : memoryKinds())
        std::printf("%s %s %.1f MiB", memoryKind == memoryKinds().front() ? "" : ",", memoryKind.c_str(),
                    summary.privateMiBByKind.at(memoryKind));
    std::printf("\n");
}
} // namespace

// A figure beside its target: "1.32 x (target 1.25, met)".
void printTarget(const char *what, double value, const char *unit, double target) {
    std::printf("  %-46s %6.2f %s (target %.2f, %s)\n", what, value, unit, target, value <= target ? "met" : "NOT met");
}

int main(int argc, char *argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int launchPairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int registrations = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    try {
        Bench bench;
        // Another build of the program (its libraries found through LD_LIBRARY_PATH), to set old against new.
        const char *other = std::getenv("STARTUP_BENCH_PROGRAM");
        const char *program = other && *other ? other : QUILBEX7_BINARY;
        bench.run(FLOOR_BINARY, bench.floorHome(), false);
        dropCachedPages(bench.run(program, bench.programHome(), true).binaries);
        // Read from the disk once untimed, as the first start after a reboot.
        bench.run(program, bench.programHome(), true);
        // Each round starts every kind once, so that all kinds meet about the same load: the floor and the program
        // in their kept homes, the program in a fresh profile, then the floor and the program each as a new user.
        std::vector<Figures> floor, kept, fresh, floorNewUser, newUser;
        for (int run = 0; run < runs; ++run) {
            floor.push_back(bench.run(FLOOR_BINARY, bench.floorHome(), false));
            kept.push_back(bench.run(program, bench.programHome(), true));
            fresh.push_back(bench.run(program, bench.freshProfile(true)->path(), true));
            floorNewUser.push_back(bench.run(FLOOR_BINARY, bench.newHome()->path(), false));
            newUser.push_back(bench.run(program, bench.freshProfile(false)->path(), true));
        }
        std::vector<Figures> floorLaunches, keptLaunches, floorFreshLaunches, freshLaunches;
        for (int pair = 0; pair < launchPairs; ++pair) {
            floorLaunches.push_back(bench.run(FLOOR_BINARY, bench.floorHome(), false, true));
            keptLaunches.push_back(bench.run(program, bench.programHome(), true, true));
            floorFreshLaunches.push_back(bench.run(FLOOR_BINARY, bench.floorHome(), false, true));
            freshLaunches.push_back(bench.run(program, bench.freshProfile(true)->path(), true, true));
        }
        std::vector<double> registered, answered, keptRegistered, keptAnswered;
        for (int run = 0; run < registrations; ++run) {
            const auto [toOk, answer] = bench.registration(program, false);
            registered.push_back(toOk);
            answered.push_back(answer);
            const auto [keptToOk, keptAnswer] = bench.registration(program, true);
            keptRegistered.push_back(keptToOk);
            keptAnswered.push_back(keptAnswer);
        }
        const auto floorSummary = summarize(floor);
        const auto keptSummary = summarize(kept);
        const auto freshSummary = summarize(fresh);
        const auto floorNewUserSummary = summarize(floorNewUser);
        const auto newUserSummary = summarize(newUser);
        std::printf("memory 10 s after the start, %d rounds:\n", runs);
        print("floor", floorSummary);
        print("program", keptSummary);
        print("program, fresh profile", freshSummary);
        print("floor, new user", floorNewUserSummary);
        print("program, new user", newUserSummary);
        std::printf("launch, %d rounds of runs ended at their first frame:\n", launchPairs);
        const auto keptLaunch = printLaunch("program", floorLaunches, keptLaunches);
        const auto freshLaunch = printLaunch("program, fresh profile", floorFreshLaunches, freshLaunches);
        std::printf("registration at launch, %d runs: first REGISTER -> 200 OK %s ms, of which the program's answer "
                    "to the 401 %s ms\n",
                    registrations, spread(registered, "%.2f").c_str(), spread(answered, "%.2f").c_str());
        std::printf("registration at launch, kept profile, %d runs: first REGISTER -> 200 OK %s ms, of which the "
                    "program's answer to the 401 %s ms\n",
                    registrations, spread(keptRegistered, "%.2f").c_str(), spread(keptAnswered, "%.2f").c_str());
        std::printf("against the floor, in runs made in turn with it (a fresh profile keeps only the caches every Qt "
                    "program of the user shares: Qt's compiled shader programs):\n");
        printTarget("launch CPU time", keptLaunch.cpu, "x", 1.25);
        printTarget("launch CPU time, fresh profile", freshLaunch.cpu, "x", 1.25);
        std::printf("  %-46s %6.2f x, fresh profile %.2f x\n", "launch wall time", keptLaunch.wall, freshLaunch.wall);
        printTarget("anonymous memory", keptSummary.anonymousMiB - floorSummary.anonymousMiB, "MiB more", 25);
        printTarget("anonymous memory, fresh profile", freshSummary.anonymousMiB - floorSummary.anonymousMiB,
                    "MiB more", 25);
        printTarget("unshared memory", keptSummary.unsharedMiB - floorSummary.unsharedMiB, "MiB more", 25);
        printTarget("unshared memory, fresh profile", freshSummary.unsharedMiB - floorSummary.unsharedMiB, "MiB more",
                    25);
        std::printf("  %-46s %+6.1f MiB, fresh profile %+.1f MiB (the system libraries' pages counted as no other "
                    "process mapped them)\n",
                    "private memory", keptSummary.privateMiB - floorSummary.privateMiB,
                    freshSummary.privateMiB - floorSummary.privateMiB);
        std::printf("  %-46s anonymous %+.1f MiB (the floor kept: %+.1f MiB), unshared %+.1f MiB (%+.1f), private "
                    "%+.1f MiB\n",
                    "new user against one", newUserSummary.anonymousMiB - floorNewUserSummary.anonymousMiB,
                    newUserSummary.anonymousMiB - floorSummary.anonymousMiB,
                    newUserSummary.unsharedMiB - floorNewUserSummary.unsharedMiB,
                    newUserSummary.unsharedMiB - floorSummary.unsharedMiB,
                    newUserSummary.privateMiB - floorNewUserSummary.privateMiB);
        std::printf("  %-46s %+6.1f MiB, fresh profile %+.1f MiB, new user %+.1f MiB\n", "resident memory",
                    keptSummary.residentMiB - floorSummary.residentMiB,
                    freshSummary.residentMiB - floorSummary.residentMiB,
                    newUserSummary.residentMiB - floorNewUserSummary.residentMiB);
        printTarget("first REGISTER with its challenge -> 200 OK", quantile(registered, 0.5), "ms", 2);
        printTarget("same, kept profile", quantile(keptRegistered, 0.5), "ms", 2);
        printTarget("exit", keptSummary.exitMs, "ms", 500);
        if (!keptSummary.unregistered || !freshSummary.unregistered || !newUserSummary.unregistered)
            std::printf("  the account was still registered after an exit\n");
    } catch (const std::exception &error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
