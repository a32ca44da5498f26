#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <testpeers/process.hh>
#include <testpeers/sipp.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

#include "focus/focus_test_support.hh"
#include "meeting/icalendar.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// Who a request comes from: the organiser through the proxy, or someone who writes the organiser's address in
// From and sends it straight to the focus.
enum class Path { ThroughTheProxy, Straight };
enum class Ask { Join, Subscribe, Create };

struct AccessCase {
    const char *name;
    Ask ask;
    Path path;
    int expected;
};

// A focus behind kamailio, and a conference the organiser created through it.
class FocusAccess : public ::testing::Test {
protected:
    void SetUp() override {
        kamailio = startThreeUserProxy();
        focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        settings.maxSubscriptionsPerUser = 3;
        std::string error;
        server = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(server) << error;
        organiser.throughProxy(*kamailio, Organiser, OrganiserPassword);
        creation = organiser.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(9), "Plans");
        ASSERT_TRUE(drive([&] { return organiser.answer(creation).has_value(); })) << kamailio->log();
        ASSERT_EQ(organiser.answer(creation), 200);
        uri = organiser.focusContact(creation);
    }

    bool drive(const std::function<bool()> &condition) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            server->step(0ms);
            organiser.step();
            if (other)
                other->step();
            std::this_thread::sleep_for(2ms);
        }
        return condition();
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> server;
    FocusController organiser{""};
    // Another agent a case drives.
    FocusController *other = nullptr;
    nua_handle_t *creation = nullptr;
    std::string uri;
};

class FocusAccessByPath : public FocusAccess, public ::testing::WithParamInterface<AccessCase> {};

// The focus takes a sender from what the proxy vouches for: the organiser's own requests pass, the same requests
// in his name sent past the proxy do not.
TEST_P(FocusAccessByPath, takesTheSenderOnlyFromTheProxy) {
    const auto &c = GetParam();
    FocusController asker("<sip:" + std::string(Organiser) + "@" + kamailio->domain() + ">");
    if (c.path == Path::ThroughTheProxy)
        asker.throughProxy(*kamailio, Organiser, OrganiserPassword);
    other = &asker;
    nua_handle_t *request = nullptr;
    switch (c.ask) {
    case Ask::Join:
        request = asker.invite(uri, "application/sdp", silentOffer(11));
        break;
    case Ask::Subscribe:
        request = asker.subscribe(uri);
        break;
    case Ask::Create:
        request = asker.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(13));
        break;
    }
    ASSERT_TRUE(drive([&] { return asker.answer(request).has_value(); }));
    EXPECT_EQ(asker.answer(request), c.expected);
    const bool created = c.ask == Ask::Create && c.expected == 200;
    EXPECT_EQ(server->conferenceCount(), created ? 2u : 1u);
    other = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusAccessByPath,
                         ::testing::Values(AccessCase{"joinThroughTheProxy", Ask::Join, Path::ThroughTheProxy, 200},
                                           AccessCase{"joinInAnothersName", Ask::Join, Path::Straight, 403},
                                           AccessCase{"subscribeThroughTheProxy", Ask::Subscribe, Path::ThroughTheProxy,
                                                      200},
                                           AccessCase{"subscribeInAnothersName", Ask::Subscribe, Path::Straight, 403},
                                           AccessCase{"createThroughTheProxy", Ask::Create, Path::ThroughTheProxy, 200},
                                           AccessCase{"createInAnothersName", Ask::Create, Path::Straight, 403}),
                         [](const auto &info) { return std::string(info.param.name); });

// Every subscription costs a NOTIFY per change: a member holds only so many.
TEST_F(FocusAccess, subscriptionsOfOneUserAreBounded) {
    std::vector<nua_handle_t *> subscriptions;
    for (int i = 0; i < 5; ++i)
        subscriptions.push_back(organiser.subscribe(uri));
    ASSERT_TRUE(drive([&] {
        return std::all_of(subscriptions.begin(), subscriptions.end(),
                           [&](nua_handle_t *s) { return organiser.answer(s).has_value(); });
    }));
    const auto taken = std::count_if(subscriptions.begin(), subscriptions.end(),
                                     [&](nua_handle_t *s) { return organiser.answer(s) == 200; });
    const auto refused = std::count_if(subscriptions.begin(), subscriptions.end(),
                                       [&](nua_handle_t *s) { return organiser.answer(s) == 403; });
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(refused, 2);

    // One subject change is one NOTIFY per subscription taken.
    ASSERT_TRUE(drive([&] { return organiser.notifications.size() == 3; }));
    focus::ConferenceDocument change;
    change.entity = uri;
    change.state = "partial";
    change.subject = "New plans";
    organiser.infoIn(creation, std::string(focus::ConferenceInfoType), focus::writeConferenceDocument(change));
    ASSERT_TRUE(drive([&] { return organiser.infoAnswer(creation) == 200 && organiser.notifications.size() >= 6; }));
    // Whatever came late would have shown by the time the focus answers a last request.
    auto last = organiser.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(15));
    ASSERT_TRUE(drive([&] { return organiser.answer(last).has_value(); }));
    EXPECT_EQ(organiser.notifications.size(), 6u);
}

// An admin's REFER inside his session is taken, and the focus calls the one it names.
TEST_F(FocusAccess, anAdminsReferCallsSomeoneIn) {
    organiser.subscribe(uri);
    ASSERT_TRUE(drive([&] { return !organiser.notifications.empty(); }));
    const std::string carol = "sip:carol@" + kamailio->domain();
    organiser.referIn(creation, carol);
    ASSERT_TRUE(drive([&] { return organiser.infoAnswer(creation).has_value(); }));
    EXPECT_EQ(organiser.infoAnswer(creation), 202);
    ASSERT_TRUE(drive([&] {
        return std::any_of(organiser.notifications.begin(), organiser.notifications.end(), [&](const auto &document) {
            return std::any_of(document.users.begin(), document.users.end(),
                               [&](const focus::UserEntry &user) { return user.entity == carol; });
        });
    }));
}

// A meeting that names its attendees lets in only them and its organiser; one that names none is open.
TEST_F(FocusAccess, aMeetingLetsInItsAttendees) {
    const auto user = [&](const char *name) { return "sip:" + std::string(name) + "@" + kamailio->domain(); };
    const auto schedule = [&](const std::string &uid, std::vector<meeting::CalendarAttendee> attendees) {
        meeting::CalendarEvent event;
        event.uid = uid;
        event.subject = "Review";
        event.start = std::time(nullptr);
        event.durationMinutes = 60;
        event.organizer = user(Organiser);
        event.attendees = std::move(attendees);
        auto request = organiser.invite(server->audioVideoFactoryUri(), "text/calendar",
                                        meeting::writeIcalendar(event, std::time(nullptr)));
        EXPECT_TRUE(drive([&] { return organiser.answer(request).has_value(); }));
        EXPECT_EQ(organiser.answer(request), 200);
        return organiser.focusContact(request);
    };
    const std::string closed =
        schedule("closed@test", {{user("bob"), "Bob", meeting::CalendarAttendee::Role::Unknown}});
    const std::string open = schedule("open@test", {});

    struct Join {
        const char *user;
        const char *password;
        const std::string &meeting;
        int expected;
    };
    for (const auto &join :
         {Join{"bob", "bob-secret-2", closed, 200}, Join{"carol", "carol-secret-3", closed, 403},
          Join{Organiser, OrganiserPassword, closed, 200}, Join{"carol", "carol-secret-3", open, 200}}) {
        FocusController joiner("");
        joiner.throughProxy(*kamailio, join.user, join.password);
        other = &joiner;
        auto request = joiner.invite(join.meeting, "application/sdp", silentOffer(17));
        ASSERT_TRUE(drive([&] { return joiner.answer(request).has_value(); }));
        EXPECT_EQ(joiner.answer(request), join.expected) << join.user << " at " << join.meeting;
        other = nullptr;
    }
}

struct FloodCase {
    const char *name;
    // The senders of the requests, one per request.
    unsigned requests;
    bool oneSender;
    unsigned created;
};

class FocusFlood : public ::testing::TestWithParam<FloodCase> {};

std::size_t entriesIn(const std::filesystem::path &folder) {
    std::error_code ignored;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder, ignored), {}));
}

// What each descriptor of a process refers to, for a failure's message.
std::string targetsIn(const std::filesystem::path &folder) {
    std::string out;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ignored))
        out += entry.path().filename().string() + "=" + std::filesystem::read_symlink(entry.path(), ignored).string() +
               " ";
    return out;
}

std::size_t occurrences(const std::string &text, const std::string &word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

// A flood of conference requests makes no more conferences than the bounds allow, each user no more than his
// share, the threads and descriptors of the server stay within the bound, and SIGTERM still ends it within 2 s.
TEST_P(FocusFlood, isBoundedAndTheServerStillStopsQuickly) {
    const auto &c = GetParam();
    testpeers::TempDir folder("focus-flood");
    const auto config = folder.path() / "focus.conf";
    std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nmax_conferences=8\nmax_conferences_per_user=3\n";
    testpeers::Process::Options options;
    options.command = {FOCUS_PROGRAM, "--config", config.string()};
    options.logFile = folder.path() / "output.log";
    testpeers::Process program(options);
    const std::regex readyLine("ready sip:conference-factory@127\\.0\\.0\\.1:([0-9]+) ");
    // The port is taken while the log it was found in still exists.
    std::string port;
    ASSERT_TRUE(testpeers::waitUntil(
        [&] {
            const std::string log = program.log();
            std::smatch ready;
            if (!std::regex_search(log, ready, readyLine))
                return false;
            port = ready[1];
            return true;
        },
        10s))
        << program.log();
    const auto proc = std::filesystem::path("/proc") / std::to_string(program.pid());
    const std::size_t idleThreads = entriesIn(proc / "task");
    const std::size_t idleDescriptors = entriesIn(proc / "fd");
    const std::string idleTargets = targetsIn(proc / "fd");

    testpeers::Sipp::Options flood;
    flood.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/focus/sipp/create_and_stay.xml";
    flood.target = "127.0.0.1:" + port;
    flood.service = "conference-factory";
    flood.calls = c.requests;
    flood.extraArguments = {"-r", "50"};
    flood.timeout = 20s;
    for (unsigned i = 0; i < c.requests; ++i)
        flood.injection.push_back({c.oneSender ? std::string("flood") : "flood" + std::to_string(i)});
    const auto result = testpeers::Sipp(flood).wait();
    EXPECT_EQ(occurrences(result.actions, "created"), c.created) << result.describe();
    EXPECT_EQ(occurrences(result.actions, "refused"), c.requests - c.created) << result.describe();

    // A conference is one media leg (a thread, RTP and RTCP sockets); the mix has its threads from the start.
    EXPECT_LE(entriesIn(proc / "task"), idleThreads + c.created);
    EXPECT_LE(entriesIn(proc / "fd"), idleDescriptors + 2 * c.created)
        << "idle: " << idleTargets << "\nnow: " << targetsIn(proc / "fd");

    const auto asked = std::chrono::steady_clock::now();
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(10s), 0) << program.log();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusFlood,
                         ::testing::Values(FloodCase{"manySenders", 40, false, 8}, FloodCase{"oneSender", 10, true, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
