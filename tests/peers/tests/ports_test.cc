#include <testpeers/ports.hh>

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs claimPort(port) in a child process that keeps its claim until the pipe closes; true when the child got it.
class ClaimingChild {
public:
    explicit ClaimingChild(std::uint16_t port) {
        int answer[2];
        if (::pipe(answer) != 0 || ::pipe(mRelease) != 0) {
            return;
        }
        mPid = ::fork();
        if (mPid == 0) {
            const char claimed = testpeers::claimPort(port) ? '1' : '0';
            (void)!::write(answer[1], &claimed, 1);
            char ignored;
            ::close(mRelease[1]);
            (void)!::read(mRelease[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(mRelease[0]);
        char claimed = '0';
        mClaimed = ::read(answer[0], &claimed, 1) == 1 && claimed == '1';
        ::close(answer[0]);
    }
    ~ClaimingChild() { exit(); }

    bool claimed() const { return mClaimed; }

    void exit() {
        if (mPid <= 0) {
            return;
        }
        ::close(mRelease[1]);
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    int mRelease[2] = {-1, -1};
    pid_t mPid = -1;
    bool mClaimed = false;
};

} // namespace

// A port another test process claimed is not handed out until that process has ended.
TEST(PortClaims, aPortClaimedElsewhereIsFreeOnlyOnceItsClaimantEnded) {
    const std::uint16_t port = 40000 + static_cast<std::uint16_t>(::getpid() % 20000);
    ClaimingChild child(port);
    ASSERT_TRUE(child.claimed());
    EXPECT_FALSE(testpeers::claimPort(port));
    child.exit();
    EXPECT_TRUE(testpeers::claimPort(port));
    // A claim of this process holds against itself too.
    EXPECT_FALSE(testpeers::claimPort(port));
}

// Free ports are claimed as they are found: a process running beside never gets one of them.
TEST(PortClaims, freePortsAreClaimed) {
    const auto ports = testpeers::freePorts(5);
    EXPECT_EQ(std::set<std::uint16_t>(ports.begin(), ports.end()).size(), ports.size());
    for (const auto port : ports) {
        ClaimingChild child(port);
        EXPECT_FALSE(child.claimed()) << port;
    }
}

// sipp's media takes a run of ports: each is free and claimed.
TEST(PortClaims, aRangeOfPortsIsFreeAndClaimed) {
    const auto first = testpeers::freePortRange(4);
    for (std::uint16_t port = first; port < first + 4; ++port) {
        EXPECT_FALSE(testpeers::portBound(testpeers::Transport::Udp, port)) << port;
        ClaimingChild child(port);
        EXPECT_FALSE(child.claimed()) << port;
    }
}
