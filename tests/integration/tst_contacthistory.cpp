/*
 * Runs the program in process against a CardDAV server started for the run and checks that call
 * history rows keep up with the contacts behind their addresses. Setup stores one contact on the
 * server, one in the local friend list and five calls in the database; the tests then read rows
 * through a CallHistoryProxy. Changes go in through the address book, friend and server sides, and
 * their effect is awaited on the rows, since it may arrive later. Work on SDK objects is passed to
 * the SDK thread with inSdkThread, while proxies and cores are used from the test itself.
 */
#include "CallLogSeed.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "cores/callhistory/CallHistoryCore.hpp"
#include "cores/callhistory/CallHistoryGui.hpp"
#include "cores/callhistory/CallHistoryProxy.hpp"
#include "cores/carddav/CarddavCore.hpp"
#include "cores/carddav/CarddavGui.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include <testpeers/ports.hh>
#include <testpeers/radicale.hh>

// The call history follows the names of its correspondents' contacts, whether they are renamed in the program or
// by a synchronisation with a CardDAV server (radicale), without reloading.
namespace {
constexpr int TimeoutMs = 15000;
constexpr auto BookUser = "nina";
constexpr auto BookPassword = "nina-Cards-4q8";
constexpr auto BookName = "people";
const std::string Own = "owner";
const std::string OwnHost = "history.test";
const std::string Peers = "peers.test";

// The UID and the address stay the same whatever the name, so a second card is the same contact
// renamed, not another one. vCard lines end in CRLF.
std::string card(const std::string &name) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:nora-1\r\nFN:" + name + "\r\nIMPP:sip:nora@" + Peers +
           "\r\nEND:VCARD\r\n";
}
} // namespace

class ContactHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Radicale> mRadicale;

    // True when the server stored the card, new or replacing hers.
    bool putCard(const std::string &name) {
        // The path comes to /nina/people/nora.vcf on each call, so a later PUT replaces the
        // earlier card: 201 answers a creation, 204 a replacement.
        const auto answer = mRadicale->request("PUT", "/" + std::string(BookUser) + "/" + BookName + "/nora.vcf",
                                               BookUser, {"Content-Type: text/vcard"}, card(name));
        return answer.status == 201 || answer.status == 204;
    }

    // The address book saved as the settings page saves it, which synchronises it; true once that is reported.
    static bool synchronise(CarddavCore *book) {
        // The spy must exist before save() is called, or a report sent early would be missed. The
        // argument is read only after the wait succeeded, because first() needs a non-empty list.
        QSignalSpy saved(book, &CarddavCore::saved);
        book->save();
        return waitForCount(saved, 1, TimeoutMs) && saved.first().at(0).toBool();
    }

    // The display name of every row of this correspondent.
    static QStringList namesOf(const CallHistoryProxy &proxy, const QString &user) {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            // Each getAt() result is taken over here and deleted at the end of the turn.
            std::unique_ptr<CallHistoryGui> gui(qvariant_cast<CallHistoryGui *>(proxy.getAt(row)));
            // The '@' closes the user part: "sip:paul@" matches paul at any host, but not a user
            // such as paula.
            if (gui->getCore()->getRemoteAddress().startsWith(QStringLiteral("sip:") + user + QLatin1Char('@')))
                names << gui->getCore()->getDisplayName();
        }
        return names;
    }

private slots:
    void initTestCase() {
        try {
            mRadicale = std::make_unique<testpeers::Radicale>(
                testpeers::Radicale::Options{.users = {{BookUser, BookPassword, {BookName}}}});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The card has to be on the server before the first synchronisation, which is expected to
        // bring in "Nora Old".
        QVERIFY(putCard("Nora Old"));
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:" + Own + "@" + OwnHost));
            // The account is only an identity for the calls below, so it does not register
            // anywhere.
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            // Paul exists only in the local list and Nora only on the server, which gives the
            // tests one contact for each way of renaming. Nobody is stored for "someone".
            auto paul = core->createFriend();
            paul->createVcard("Paul First");
            paul->setAddress(parlovox::Factory::get()->createAddress("sip:paul@" + Peers));
            FriendLists::appList()->addFriend(paul);
        });
        std::vector<calllogseed::Log> logs;
        // The size is read before the entry is added, so the start times are 60 apart: nora at +0
        // and +120, paul at +60 and +180, someone at +240. Two calls each for nora and paul let
        // the tests see that a rename reaches every row, not just one.
        for (const auto &user : {"nora", "paul", "nora", "paul", "someone"})
            logs.push_back({user, Peers, Own, OwnHost, true, 0, 1700000000 + static_cast<int>(logs.size()) * 60, 5});
        QVERIFY(calllogseed::insert(Paths::getDatabaseFilePath().toStdString(), logs));
    }

    void historyRowsFollowTheirContactsName() {
        CarddavGui bookGui;
        CarddavCore *book = bookGui.getCore();
        book->setProperty("displayName", QStringLiteral("People"));
        book->setProperty("uri", QString::fromStdString(mRadicale->addressBookUrl(BookUser, BookName)));
        book->setProperty("username", QString::fromLatin1(BookUser));
        book->setProperty("password", QString::fromLatin1(BookPassword));
        book->setProperty("realm", QString::fromLatin1(testpeers::Radicale::Realm));
        QVERIFY(synchronise(book));

        // The history loads once, when its first proxy is made; nothing here reloads it.
        CallHistoryProxy proxy;
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 5, TimeoutMs);
        // Taken once the five rows are in, so resets from the initial load are part of the
        // baseline and only later ones would make the final comparison fail.
        const auto loads = reset.count();
        QCOMPARE(namesOf(proxy, QStringLiteral("nora")), QStringList({"Nora Old", "Nora Old"}));
        QCOMPARE(namesOf(proxy, QStringLiteral("paul")), QStringList({"Paul First", "Paul First"}));
        // Kept as a baseline rather than compared with a fixed text: this row has no contact and
        // must come out of both renames unchanged.
        const QStringList stranger = namesOf(proxy, QStringLiteral("someone"));

        // Renamed from the contact page: every row of that address takes the new name, with no reload.
        const auto paul = inSdkThread([]() {
            return FriendCore::create(FriendLists::appList()->findFriendByAddress(
                parlovox::Factory::get()->createAddress("sip:paul@" + Peers)));
        });
        paul->setGivenName(QStringLiteral("Paulo"));
        paul->setFamilyName(QStringLiteral("Second"));
        QSignalSpy saved(paul.get(), &FriendCore::saved);
        paul->save();
        QVERIFY(waitForCount(saved, 1, TimeoutMs));
        // The saved signal concerns the contact, not the rows, so the rows are polled until they
        // follow.
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(proxy, QStringLiteral("paul")), QStringList({"Paulo Second", "Paulo Second"}),
                                  TimeoutMs);

        // Renamed on the server: the next synchronisation renames every row of hers, with no reload.
        QVERIFY(putCard("Nora New"));
        QVERIFY(synchronise(book));
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(proxy, QStringLiteral("nora")), QStringList({"Nora New", "Nora New"}),
                                  TimeoutMs);
        QCOMPARE(reset.count(), loads);
        QCOMPARE(namesOf(proxy, QStringLiteral("someone")), stranger);
    }

    // A row asks for its correspondent's contact only when its entry says one holds the address: the entry must
    // know from the start, and learn when a contact for it is saved or removed later.
    void historyRowsKnowWhetherAContactHoldsTheirAddress() {
        // Needs only the calls and Paul's contact from initTestCase, not the address book of the
        // test above.
        CallHistoryProxy proxy;
        QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 5, TimeoutMs);
        const auto entriesOf = [&proxy](const QString &user) {
            QList<CallHistoryCore *> entries;
            for (int row = 0; row < proxy.rowCount(); ++row) {
                // The gui dies with each turn while its core's pointer is returned, so the list is
                // usable only as long as something else keeps those cores, and proxy must outlive
                // it.
                std::unique_ptr<CallHistoryGui> gui(qvariant_cast<CallHistoryGui *>(proxy.getAt(row)));
                if (gui->getCore()->getRemoteAddress().startsWith(QStringLiteral("sip:") + user + QLatin1Char('@')))
                    entries << gui->getCore();
            }
            return entries;
        };
        const auto knownOf = [&entriesOf](const QString &user) {
            QList<bool> known;
            for (auto entry : entriesOf(user))
                known << entry->getHasContact();
            return known;
        };
        QCOMPARE(knownOf(QStringLiteral("paul")), QList<bool>({true, true}));
        const auto stranger = entriesOf(QStringLiteral("someone"));
        QCOMPARE(stranger.size(), 1);
        QVERIFY(!stranger.first()->getHasContact());

        QSignalSpy changed(stranger.first(), &CallHistoryCore::hasContactChanged);
        FriendGui handle;
        FriendCore *contact = handle.getCore();
        contact->setGivenName(QStringLiteral("Some"));
        contact->setFamilyName(QStringLiteral("One"));
        contact->appendAddress(QString::fromStdString("sip:someone@" + Peers));
        // The address is awaited before saving; a contact saved without it would not match the
        // row.
        QTRY_COMPARE_WITH_TIMEOUT(contact->getAddresses().size(), 1, TimeoutMs);
        contact->save();
        QTRY_VERIFY_WITH_TIMEOUT(stranger.first()->getHasContact(), TimeoutMs);
        // The exact count shows that the entry signalled once for the change; the removal below
        // must add just one more, making 2.
        QCOMPARE(changed.count(), 1);

        contact->remove();
        QTRY_VERIFY_WITH_TIMEOUT(!stranger.first()->getHasContact(), TimeoutMs);
        QCOMPARE(changed.count(), 2);
        // Adding and removing another contact must leave Paul's rows as they were.
        QCOMPARE(knownOf(QStringLiteral("paul")), QList<bool>({true, true}));
    }

    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The configuration is written before the core starts, with a port picked at that moment; the
    // temporary directory passed in is not needed.
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(testpeers::freePort()); };
    return inprocess::run<ContactHistoryTest>(argc, argv, options);
}

#include "tst_contacthistory.moc"
