/*
 * Brings up the SIP servers and then one program per user, reports how to reach them, and waits
 * until it is time to stop. The constructor follows the dependencies: passwords come first, then
 * the registrar, whose address and domain the later servers and the profiles need, and the
 * programs last. describe() reads what the constructor left in the members, and run() only watches
 * for a signal or the end of the programs. Stopping the processes is left to the destruction of
 * the members.
 */
#include "sandbox.hh"

#include <testpeers/errors.hh>
#include <testpeers/ports.hh>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <ostream>

namespace sandbox {

// The order counts: the program at index i belongs to the name at index i. The highest user count
// parseOptions accepts is 6, so indexing these eight names stays in range.
const std::vector<std::string> UserNames = {"alice", "bob", "carol", "dave", "erin", "frank", "grace", "heidi"};

namespace {

// X11 or Wayland will do. A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The file-transfer server on the port of the previous run when it is free, so that the files of the conversations
// kept from it are still there; on another one otherwise.
std::unique_ptr<testpeers::FileTransferServer> startFileServer(const std::filesystem::path &folder) {
    testpeers::FileTransferServer::Options options{.runDirectory = folder};
    const std::string previous = testpeers::readFile(folder / "port");
    // At most five digits reach std::stoi, which therefore can neither throw nor overflow. "50312"
    // is tried as a port, "99999" passes here but fails the 65535 limit below, and "123456" or an
    // empty text becomes 0, which means no previous port.
    const bool number =
        !previous.empty() && previous.size() <= 5 && previous.find_first_not_of("0123456789") == std::string::npos;
    if (const int port = number ? std::stoi(previous) : 0; port > 0 && port <= 65535) {
        if (!testpeers::portBound(testpeers::Transport::Tcp, static_cast<std::uint16_t>(port))) {
            options.port = static_cast<std::uint16_t>(port);
            // The port can be taken between the check above and the server's own bind, so a
            // StartError here is not final: the port is reset and the start below is tried
            // instead. A failure of that second start reaches the caller.
            try {
                return std::make_unique<testpeers::FileTransferServer>(options);
            } catch (const testpeers::StartError &) {
                options.port = 0; // taken meanwhile
            }
        }
    }
    return std::make_unique<testpeers::FileTransferServer>(options);
}

// The sandbox's folder, closed to others, and the passwords' file in it.
std::filesystem::path passwordsFile(const std::filesystem::path &folder) {
    // Called while mPasswords is being initialised, so the folder exists and is closed to others
    // before Passwords opens its file there.
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder / "passwords";
}

} // namespace

// main blocks this set and Sandbox::run waits on the same one. A signal added here is thus both
// blocked and taken; one handled in only one of the two places would either kill the process or
// never be noticed.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    return signals;
}

// Each member is set as soon as its process is up. When a later step throws, the members already
// built are destroyed in reverse order, which also ends what was started so far.
Sandbox::Sandbox(const SandboxOptions &options)
    : mOptions(options), mPasswords(passwordsFile(options.folder), UserNames) {
    if (!hasDisplay())
        mDisplay = std::make_unique<testpeers::Xvfb>(
            testpeers::Xvfb::Options{.windowManager = true, .runDirectory = mOptions.folder / "display"});

    // All the names are registered, not just those that get a program, so that another SIP client
    // can sign in as one of the rest.
    testpeers::Kamailio::Options registrar;
    for (const auto &user : UserNames)
        registrar.users.push_back({user, mPasswords.of(user)});
    registrar.transports = {testpeers::Transport::Udp, testpeers::Transport::Tcp};
    registrar.presence = true;
    registrar.runDirectory = mOptions.folder / "registrar";
    mRegistrar = std::make_unique<testpeers::Kamailio>(registrar);
    const std::string udp = mRegistrar->address(testpeers::Transport::Udp);

    mConferences = std::make_unique<testpeers::ConferenceServer>(
        testpeers::ConferenceServer::Options{.program = QUILBEX7_FOCUS_PROGRAM,
                                             .outboundProxy = udp,
                                             .database = mOptions.folder / "conferences" / "focus.db",
                                             .runDirectory = mOptions.folder / "conferences"});
    mFiles = startFileServer(mOptions.folder / "files");
    // The key server gets the same names and passwords as the registrar, with the registrar's
    // domain as its realm too, so one set of credentials serves for both.
    testpeers::KeyServer::Options keys{.domain = mRegistrar->domain(), .realm = mRegistrar->domain()};
    for (const auto &user : UserNames)
        keys.users.emplace_back(user, mPasswords.of(user));
    mKeys = std::make_unique<testpeers::KeyServer>(keys);

    // Gathered only now because each address is asked of a server that is already running.
    const Servers servers{.domain = mRegistrar->domain(),
                          .registrar = udp,
                          .conferenceFactory = mConferences->audioVideoFactoryUri(),
                          .chatFactory = mConferences->chatFactoryUri(),
                          .fileTransfer = mFiles->url("/upload"),
                          .keyServer = mKeys->url()};
    // Stays empty when the desktop has a display of its own; the programs are then given no
    // display settings beyond the current environment.
    testpeers::Environment display = mDisplay ? mDisplay->environment() : testpeers::Environment{};
    const auto ports = testpeers::freePorts(static_cast<std::size_t>(mOptions.users));
    for (int i = 0; i < mOptions.users; ++i) {
        UserProfile profile(mOptions.folder, UserNames[static_cast<std::size_t>(i)]);
        // The profile's folders and provisioning file must exist before the program starts, since
        // its working directory, log and configuration lie in them.
        profile.prepare(servers, mPasswords.of(profile.user()), ports[static_cast<std::size_t>(i)], mOptions.silent,
                        mOptions.plainBasicRooms);
        auto environment = profile.environment();
        environment.insert(environment.end(), display.begin(), display.end());
        mPrograms.push_back(
            std::make_unique<testpeers::Process>(testpeers::Process::Options{.command = {QUILBEX7_PROGRAM, "--verbose"},
                                                                             .environment = environment,
                                                                             .workingDirectory = profile.home(),
                                                                             .logFile = profile.logFile()}));
        // Moved only after the process options have been filled from it. Profiles are added in the
        // order of UserNames, which describe() relies on.
        mProfiles.push_back(std::move(profile));
    }
}

// Members go in reverse order of declaration: after the programs come the key, file-transfer and
// conference servers, then the registrar, and the virtual display last, so windows never lose
// their display while a program is still ending.
Sandbox::~Sandbox() = default;

void Sandbox::describe(std::ostream &out) const {
    out << "Quilbex7 sandbox in " << mOptions.folder.string() << "\n";
    if (mDisplay)
        out << "No display found: the windows are on a virtual X display (Xvfb) " << mDisplay->display() << ".\n";
    out << "  registrar and proxy: " << mRegistrar->address(testpeers::Transport::Udp) << " (UDP and TCP), domain "
        << mRegistrar->domain() << "\n"
        << "  conference server:   " << mConferences->audioVideoFactoryUri() << ", chat rooms "
        << mConferences->chatFactoryUri() << "\n"
        << "  file transfer:       " << mFiles->url("/upload") << "\n"
        << "  key server:          " << mKeys->url() << "\n";
    for (std::size_t i = 0; i < UserNames.size(); ++i) {
        const auto &user = UserNames[i];
        out << "  sip:" << user << "@" << mRegistrar->domain() << "  password " << mPasswords.of(user);
        // The first mProfiles.size() names have a program here; with two users, alice and bob show
        // a log and the other six are free for other clients.
        if (i < mProfiles.size())
            out << "  (this sandbox's program, log " << mProfiles[i].logFile().string() << ")";
        out << "\n";
    }
    out << "Another SIP client: sign in as one of the users without a program (user name, password and domain\n"
        << "as above), with " << mRegistrar->address(testpeers::Transport::Udp)
        << " as registrar and outbound proxy, UDP or TCP.\n"
        << "Ctrl-C or closing every window stops the sandbox.\n";
    out.flush();
}

// The stop signals must already be blocked in this process, as main does before building the
// sandbox; otherwise their default action would end it without running any destructor.
void Sandbox::run() {
    const sigset_t signals = stopSignals();
    const timespec step{0, 200 * 1000 * 1000};
    for (;;) {
        // Doubles as the pause between two looks at the programs: it returns the signal's number
        // at once, or -1 after 200 ms without one.
        if (::sigtimedwait(&signals, nullptr, &step) > 0)
            return;
        bool running = false;
        // The call stands left of ||, so running() is asked of each program on every round, even
        // once one is known to run. A single program still running keeps the loop going.
        for (const auto &program : mPrograms)
            running = program->running() || running;
        if (!running)
            return;
    }
}

} // namespace sandbox
