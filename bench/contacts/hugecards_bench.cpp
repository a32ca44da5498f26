// Address-book cards far beyond the usual ones, through the program's contact list: one card of 990 addresses (near
// the most lines a card may have) and one of 5 MB with markup in its name, synchronised from radicale and then
// searched. Measured: the longest wait between two turns of the interface's event loop while the book is read and
// while the cards are listed. The target is a hold no user notices, 100 ms; a frame (16 ms) is what the rest of the
// interface keeps to. Prints each figure beside its target.
#include "HugeCards.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "cores/friend/MagicSearchProxy.hpp"
#include "models/core/CoreModel.hpp"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/radicale.hh>

namespace {

constexpr auto BookUser = "ann";
constexpr auto BookPassword = "ann-Books-7x3";
constexpr auto BookName = "contacts";
constexpr int WaitMs = 120'000;
constexpr double HoldMs = 100.0;

void report(const char *step, double ms) {
    std::printf("%-66s %9.2f ms   target < %3.0f ms%s\n", step, ms, HoldMs, ms < HoldMs ? "" : "   OVER");
}

std::shared_ptr<parlovox::FriendList> book() {
    return CoreModel::getInstance()->getCore()->getFriendListByName("Work book");
}

// The longest wait between two turns of the interface's event loop, from start() on. Waits of the bench's own, on
// the engine's thread, are left out: restart() after each.
class Heartbeat : public QObject {
public:
    Heartbeat() {
        mTimer.setInterval(5);
        connect(&mTimer, &QTimer::timeout, this, [this]() { mLongestMs = std::max(mLongestMs, mBeat.restart()); });
    }
    void start() {
        mLongestMs = 0;
        mBeat.start();
        mTimer.start();
    }
    void restart() { mBeat.restart(); }
    qint64 longestMs() const { return mLongestMs; }

private:
    QTimer mTimer;
    QElapsedTimer mBeat;
    qint64 mLongestMs = 0;
};

} // namespace

class HugeCardsBench : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Radicale> mRadicale;

private slots:
    void initTestCase() {
        try {
            mRadicale = std::make_unique<testpeers::Radicale>(
                testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}}});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const std::string wide = hugecards::wideCard();
        const std::string heavy = hugecards::heavyCard();
        for (const auto &[file, text] : {std::pair{"wide.vcf", &wide}, std::pair{"heavy.vcf", &heavy}})
            QCOMPARE(mRadicale
                         ->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/" + file, BookUser,
                                   {"Content-Type: text/vcard"}, *text)
                         .status,
                     201);
        const auto bookUrl = mRadicale->addressBookUrl(BookUser, BookName);
        inSdkThread([bookUrl]() {
            auto engine = CoreModel::getInstance()->getCore();
            engine->addAuthInfo(parlovox::Factory::get()->createAuthInfo(BookUser, "", BookPassword, "",
                                                                         testpeers::Radicale::Realm, ""));
            auto list = engine->createFriendList();
            list->setType(parlovox::FriendList::Type::CardDAV);
            list->setDisplayName("Work book");
            engine->addFriendList(list);
            list->setUri(bookUrl);
        });
    }

    void interfaceHoldsWhileHugeCardsArrive() {
        Heartbeat heartbeat;
        heartbeat.start();
        inSdkThread([]() { book()->synchronizeFriendsFromServer(); });
        heartbeat.restart();
        const auto read = [&heartbeat]() {
            const bool done = inSdkThread([]() { return book()->getFriends().size() >= 2; });
            heartbeat.restart();
            return done;
        };
        QVERIFY(QTest::qWaitFor(read, WaitMs));
        report("longest hold of the interface while the book is read", static_cast<double>(heartbeat.longestMs()));

        MagicSearchProxy root;
        root.setFilterType(static_cast<int>(MagicSearchProxy::FilteringTypes::App) |
                           static_cast<int>(MagicSearchProxy::FilteringTypes::CardDAV));
        QSignalSpy ready(&root, &MagicSearchProxy::initialized);
        QVERIFY(QTest::qWaitFor([&]() { return ready.count() > 0; }, WaitMs));
        root.setSourceFlags(parlovox::MagicSearch::Friends);
        QSignalSpy answered(&root, &MagicSearchProxy::resultsProcessed);
        heartbeat.start();
        root.setSearchText(QStringLiteral("card"));
        QVERIFY(QTest::qWaitFor([&]() { return answered.count() > 0 && root.rowCount() == 2; }, WaitMs));
        // Each row read as a view reads it: the wide card's addresses are what a view lists.
        for (int row = 0; row < root.rowCount(); ++row) {
            std::unique_ptr<FriendGui> handle(root.getAt(row).value<FriendGui *>());
            QVERIFY(handle && !handle->getCore()->getAllAddresses().isEmpty());
        }
        QTest::qWait(0);
        report("longest hold of the interface while both cards are listed", static_cast<double>(heartbeat.longestMs()));
    }

    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    return inprocess::run<HugeCardsBench>(argc, argv, inprocess::Options{});
}

#include "hugecards_bench.moc"
