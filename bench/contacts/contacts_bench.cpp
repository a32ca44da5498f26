// The contact book as the contacts tab searches and pages it: 10,000 contacts in the program's own list and an LDAP
// directory of 10,000 people served by slapd, through the program's contact list (MagicSearchProxy, its search list
// and the engine's search), each row read as QML reads it (one handle per row). Measured:
// - a typed letter to its first 20 rows, over the local book and over the book with the directory, which must not
//   move when the rest of the answer comes;
// - the full sorted list ("*") to its first page, and each further page of 20 rows;
// - both first figures also for a list's first answer, which makes every row it shows: later answers give the
//   contacts they meet again the rows they had;
// - the program's private memory for the 10,000 loaded contacts.
// Prints each figure beside its target.
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "cores/friend/MagicSearchList.hpp"
#include "cores/friend/MagicSearchProxy.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "short_run.hh"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>

#include <testpeers/slapd.hh>

namespace {

const int Contacts = benchSize(10'000, 200);
const int People = benchSize(10'000, 200);
constexpr int Page = 20;
const int Pages = benchSize(50, 3);
const int Rounds = benchSize(9, 1);
constexpr int WaitMs = 120'000;
constexpr double FirstResultsMs = 50.0;
constexpr double PageMs = 16.0;
constexpr double BookMiB = 40.0;

const char *const FirstNames[] = {"Alice", "Bruno", "Chloe", "Dmitri", "Eve", "Fatima", "Gus", "Hana", "Ines", "Jon"};
const char *const LastNames[] = {"Martin", "Nguyen", "Okafor", "Petit", "Quinn", "Rossi", "Sato", "Toure"};

std::string nameOf(int i) {
    return std::string(FirstNames[i % 10]) + " " + LastNames[(i / 10) % 8] + " " + std::to_string(i);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Private memory of the process in KiB: what it does not share with others.
long privateKb() {
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long total = 0;
    for (const auto &line : file.readAll().split('\n'))
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
    return total;
}

// Reads the rows a view would draw, as QML does: one handle per row, and the name it shows.
int readRows(MagicSearchProxy &proxy, int rows) {
    int read = 0;
    for (int row = 0; row < std::min(rows, proxy.rowCount()); ++row) {
        std::unique_ptr<FriendGui> handle(qvariant_cast<FriendGui *>(proxy.getAt(row)));
        if (handle && !handle->getCore()->getFullName().isEmpty())
            ++read;
    }
    return read;
}

// Handles events as they come until done() holds or the time-out passes, as a window's event loop would:
// QTest::qWaitFor sleeps 10 ms between its looks, which would be counted as the program's time.
template <typename Done> bool waitFor(Done done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Wakes the wait below at the time-out when nothing else comes.
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.start(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

void report(const char *step, double ms, double targetMs) {
    std::printf("%-58s %9.2f ms   target < %3.0f ms%s\n", step, ms, targetMs, ms < targetMs ? "" : "   OVER");
}

void reportOnly(const char *step, double ms) {
    std::printf("%-58s %9.2f ms   (no target)\n", step, ms);
}

} // namespace

class ContactsBench : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Slapd> mSlapd;

    // The contacts section of the all-contacts view: stored contacts and directory people, a page of 20 rows.
    static void prepare(MagicSearchProxy &proxy, int sources) {
        using Type = MagicSearchProxy::FilteringTypes;
        proxy.setFilterType(static_cast<int>(Type::App) | static_cast<int>(Type::Ldap));
        proxy.setInitialDisplayItems(Page);
        proxy.setMaxDisplayItems(Page);
        proxy.setDisplayItemsStep(Page);
        proxy.setSourceFlags(sources);
        proxy.setAggregationFlag(ParlovoxEnums::MagicSearchAggregation::Friend);
    }

    // From setting the search text to reading the first page of the answer, as soon as the list has it; the rest
    // of the answer may still be coming. The field is emptied (no search) between two rounds, as a user clears it,
    // once the whole answer is in. The first page must stay as it was drawn when the rest comes.
    static double typedToFirstRows(MagicSearchProxy &proxy, const QString &text, int *rows = nullptr) {
        proxy.setSearchText(QString());
        QSignalSpy answered(&proxy, &MagicSearchProxy::resultsProcessed);
        QElapsedTimer timer;
        timer.start();
        proxy.setSearchText(text);
        if (!waitFor([&]() { return proxy.rowCount() >= Page || answered.count() > 0; }, WaitMs))
            return qInf();
        const int read = readRows(proxy, Page);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const auto drawn = firstPage(proxy);
        if (!QTest::qWaitFor([&]() { return answered.count() > 0; }, WaitMs) || firstPage(proxy) != drawn)
            return qInf();
        if (rows)
            *rows = read;
        return ms;
    }

    static std::vector<const FriendCore *> firstPage(MagicSearchProxy &proxy) {
        std::vector<const FriendCore *> page;
        for (int row = 0; row < std::min(Page, proxy.rowCount()); ++row) {
            std::unique_ptr<FriendGui> handle(qvariant_cast<FriendGui *>(proxy.getAt(row)));
            page.push_back(handle ? handle->getCore() : nullptr);
        }
        return page;
    }

private slots:
    void initTestCase() {
        std::vector<testpeers::LdapPerson> people;
        people.reserve(People);
        for (int i = 0; i < People; ++i)
            people.push_back(
                {"Dir " + nameOf(i), LastNames[(i / 10) % 8], {"sip:dir" + std::to_string(i) + "@directory.test"}});
        try {
            mSlapd = std::make_unique<testpeers::Slapd>(
                testpeers::Slapd::Options{.people = std::move(people), .startTimeout = std::chrono::seconds(120)});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto url = mSlapd->url();
        const auto password = mSlapd->adminPassword();
        inSdkThread([url, password]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createLdapParams();
            params->setBaseObject(testpeers::Slapd::Base);
            params->setFilter("(|(cn=*)(mail=*))");
            params->setNameAttribute("cn");
            params->setSipAttribute("mail");
            params->enableTls(false);
            params->setBindDn(testpeers::Slapd::AdminDn);
            params->setPassword(password);
            // The typing delay is left out of the measure: the program's default of 2 s comes on top of it.
            params->setDelay(0);
            auto directory = engine->createLdapRemoteContactDirectory(params);
            directory->setServerUrl(url);
            directory->setLimit(50);
            engine->addRemoteContactDirectory(directory);

            auto list = FriendLists::appList();
            for (int i = 0; i < Contacts; ++i) {
                auto contact = engine->createFriend();
                contact->createVcard(nameOf(i));
                contact->setAddress(
                    parlovox::Factory::get()->createAddress("sip:book" + std::to_string(i) + "@book.test"));
                list->addFriend(contact);
            }
        });
        std::printf("book: %d local contacts; directory: %d people on slapd; a page: %d rows\n", Contacts, People,
                    Page);
    }

    void fullListPagesAndMemory() {
        MagicSearchProxy proxy;
        prepare(proxy, parlovox::MagicSearch::Friends);
        QSignalSpy ready(&proxy, &MagicSearchProxy::initialized);
        QVERIFY(QTest::qWaitFor([&]() { return ready.count() > 0; }, WaitMs));
        // Measured first, from a program that has loaded no contact yet: what follows is the cost of the loaded
        // contacts.
        QTest::qWait(200);
        const long before = privateKb();
        std::vector<double> firstPages{typedToFirstRows(proxy, QStringLiteral("*"))};
        QCOMPARE(proxy.getList()->rowCount(), Contacts);
        // Once the posted steps of the load have run in both threads.
        QTest::qWait(500);
        const long loaded = privateKb();

        for (int round = 1; round < Rounds; ++round) {
            proxy.setMaxDisplayItems(Page);
            firstPages.push_back(typedToFirstRows(proxy, QStringLiteral("*")));
        }

        std::vector<double> pages;
        const int shown = proxy.rowCount();
        for (int page = 1; page <= Pages; ++page) {
            QElapsedTimer timer;
            timer.start();
            proxy.displayMore();
            readRows(proxy, shown + page * Page);
            pages.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        QCOMPARE(proxy.rowCount(), shown + Pages * Page);

        report("the full sorted list (\"*\") to its first page", median(firstPages), FirstResultsMs);
        report("  the same, a new list's first answer", firstPages.front(), FirstResultsMs);
        report("each further page of 20 rows", median(pages), PageMs);
        const double mib = static_cast<double>(loaded - before) / 1024.0;
        std::printf("%-58s %9.2f MiB  target < %3.0f MiB%s\n", "private memory of the 10,000 loaded contacts", mib,
                    BookMiB, mib < BookMiB ? "" : "   OVER");
    }

    void letterToFirstRows() {
        const QStringList letters{"a", "e", "i", "o", "u", "n", "r", "t", "s"};
        for (const auto &[label, sources] :
             {std::pair{"local book", static_cast<int>(parlovox::MagicSearch::Friends)},
              std::pair{"book and directory (typing delay 0)",
                        static_cast<int>(parlovox::MagicSearch::Friends | parlovox::MagicSearch::LdapServers)}}) {
            MagicSearchProxy proxy;
            prepare(proxy, sources);
            QSignalSpy ready(&proxy, &MagicSearchProxy::initialized);
            QVERIFY(QTest::qWaitFor([&]() { return ready.count() > 0; }, WaitMs));
            std::vector<double> times;
            int rows = 0;
            for (int round = 0; round < Rounds; ++round)
                times.push_back(typedToFirstRows(proxy, letters.at(round % letters.size()), &rows));
            QCOMPARE(rows, Page);
            const std::string step = std::string("a typed letter to its first 20 rows, ") + label;
            if (sources == parlovox::MagicSearch::Friends) {
                report(step.c_str(), median(times), FirstResultsMs);
                report("  the same, a new list's first answer", times.front(), FirstResultsMs);
            } else {
                reportOnly(step.c_str(), median(times));
                reportOnly("  the same, a new list's first answer", times.front());
            }
        }
    }

    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ContactsBench>(argc, argv, inprocess::Options{});
}

#include "contacts_bench.moc"
