/*
 * Runs contact cores in the GUI thread against friends held by a real engine in the SDK thread,
 * and checks both sides after an edit. Most cases build a friend with storeFriend inside
 * inSdkThread, wrap it with coreOf, change the core or the friend, wait for a signal, then read
 * the other side back through inSdkThread. Other cases start from an empty FriendGui, whose first
 * save has to reach the engine. The program's friend list, the address caches, the accounts and
 * the toasts outlive a single case: cleanup empties the list and the toasts, and cases that depend
 * on the caches or add an account reset those themselves.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "VariantObject.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/contact/ContactFinder.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/contact/FriendModel.hpp"
#include "models/contact/FriendsManager.hpp"
#include "models/contact/MagicSearchModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/vcard.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

// Contacts as the interface edits them: the GUI-thread core over the engine's friend, with the real engine.
namespace {
// Upper limit of a wait, in milliseconds. Waits end as soon as their condition holds, so a long
// limit costs time just when something fails.
constexpr int TimeoutMs = 10000;

// The suite's program has no main window, so its event loop is quitting: waits run the events themselves.
bool waitForMore(QSignalSpy &spy) {
    // The count is read on entry, so an emission already recorded does not end the wait. That lets
    // one spy serve two saves in a row: with 1 recorded, the second call waits for 2. Call it
    // right after the action, before anything else runs events; for a signal that may already have
    // arrived, wait on its count instead.
    const auto before = spy.count();
    return QTest::qWaitFor([&spy, before]() { return spy.count() > before; }, TimeoutMs);
}

// Plain values from which storeFriend builds a friend, so a case can write one down without
// touching engine objects. An empty family name or an empty label stands for "none".
struct Card {
    std::string given;
    std::string family;
    std::vector<std::string> addresses;
    std::vector<std::pair<std::string, std::string>> numbers; // number, label
};

// SDK thread: a friend of the program's own list.
std::shared_ptr<parlovox::Friend> storeFriend(const Card &card) {
    // Has to be called inside inSdkThread, since it creates and fills engine objects directly.
    auto contact = CoreModel::getInstance()->getCore()->createFriend();
    // The space is added only with a family name: "Bob" and "Builder" give "Bob Builder", while
    // "Carol" and "" give "Carol" with no trailing space, which would otherwise show in
    // comparisons of the full name.
    const std::string name = card.given + (card.family.empty() ? "" : " " + card.family);
    // The card has to exist before the next two lines, which set the given and family names on
    // what getVcard returns.
    contact->createVcard(name);
    contact->getVcard()->setGivenName(card.given);
    contact->getVcard()->setFamilyName(card.family);
    for (const auto &address : card.addresses)
        contact->addAddress(parlovox::Factory::get()->createAddress(address));
    // An empty label is passed on as it is; this is how cases get a number without a type.
    for (const auto &[number, label] : card.numbers)
        contact->addPhoneNumberWithLabel(std::make_shared<parlovox::FriendPhoneNumber>(number, label));
    // Added last, so the friend enters the list with its names, addresses and numbers already in
    // place.
    FriendLists::appList()->addFriend(contact);
    return contact;
}

// Reduces a list of maps to the values of one key, in list order, so a whole list is compared in
// one line. An entry without the key gives an empty string and is not skipped, so the result has
// as many items as the input.
QStringList entryTexts(const QVariantList &entries, const QString &key) {
    QStringList texts;
    for (const auto &entry : entries)
        texts.append(entry.toMap().value(key).toString());
    return texts;
}

// Reads the friend itself, not its core, to prove that an edit reached the engine. The addresses
// become plain strings inside the SDK thread, so the caller compares no engine objects, and the
// URI form leaves out any display name.
std::vector<std::string> friendAddresses(const std::shared_ptr<parlovox::Friend> &contact) {
    return inSdkThread([contact]() {
        std::vector<std::string> texts;
        for (const auto &address : contact->getAddresses())
            texts.push_back(address->asStringUriOnly());
        return texts;
    });
}
} // namespace

// Qt Test runs the private slots as cases: initTestCase once at the start, cleanup after each case
// and each data row, cleanupTestCase once at the end. A slot ending in _data supplies the rows for
// the slot of the same name.
class ContactsTest : public QObject {
    Q_OBJECT

    std::vector<std::shared_ptr<parlovox::Friend>> appFriends() {
        // A snapshot taken in the SDK thread. Its shared pointers keep the friends alive while the
        // caller compares them, even if the list changes meanwhile.
        return inSdkThread([]() {
            auto friends = FriendLists::appList()->getFriends();
            return std::vector<std::shared_ptr<parlovox::Friend>>(friends.begin(), friends.end());
        });
    }

    static QSharedPointer<FriendCore> coreOf(const std::shared_ptr<parlovox::Friend> &contact) {
        // The core is built in the SDK thread, where it can read the friend, and then belongs to
        // the application's thread; coreShowsTheFriendsEntries checks this. Cases can therefore
        // call its getters and setters directly.
        return inSdkThread([contact]() { return FriendCore::create(contact); });
    }

    // Collects the toasts shown during a case. They add up until cleanup, so a later count in the
    // same case includes the earlier toasts.
    ShownToasts mToasts;

private slots:
    // If this fails, Qt Test runs none of the cases.
    void initTestCase() {
        // Toasts show on the program's own main window, once it is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), 60000);
    }

    // Runs after a failed case too. Cases that expect exactly one friend in the list, or a given
    // number of toasts, depend on the previous case having left none.
    void cleanup() {
        mToasts.clear();
        inSdkThread([]() {
            for (const auto &contact : FriendLists::appList()->getFriends())
                contact->remove();
        });
    }

    // A handle made by QML holds a new contact; its first save creates the friend in the program's own list.
    void newContactIsStoredByItsFirstSave() {
        FriendGui handle;
        FriendCore *core = handle.getCore();
        QVERIFY(!handle.getIsStored());
        QVERIFY(!core->getIsSaved());
        // Nothing in the engine stands behind the contact yet, so there is no model until the
        // first save.
        QVERIFY(!core->getFriendModel());
        QVERIFY(!core->getReadOnly() && !core->getIsLdap() && !core->getIsCardDAV() && !core->getIsAppFriend());
        QCOMPARE(core->getPresence(), ParlovoxEnums::Presence::Undefined);

        core->setGivenName(QStringLiteral("Alice"));
        core->setFamilyName(QStringLiteral("Martin"));
        core->appendAddress(QStringLiteral("sip:alice@quilbex7.test"));
        // An address goes through the engine and appears in the core later, whereas the phone
        // numbers below are appended without a wait. Saving before the address has arrived could
        // store the contact without it.
        QTRY_COMPARE_WITH_TIMEOUT(core->getAddresses().size(), 1, TimeoutMs);
        QCOMPARE(core->getDefaultAddress(), QStringLiteral("sip:alice@quilbex7.test"));
        core->appendPhoneNumber(QStringLiteral("work"), QStringLiteral("+33123"));
        // What the editor labels a number it adds: shown so, but no type for the card.
        core->appendPhoneNumber(QStringLiteral("Phone"), QStringLiteral("+33456"));

        std::shared_ptr<parlovox::Friend> created;
        auto coreModel = CoreModel::getInstance();
        // A direct connection runs the lambda in the thread that emits, so the friend is recorded
        // at the moment of the signal and its pointer type need not pass through an event queue.
        // The variable is read after the saved signal has arrived.
        connect(
            coreModel.get(), &CoreModel::friendCreated, this, [&created](const auto &contact) { created = contact; },
            Qt::DirectConnection);
        // Both spies are set up before save, so that neither signal can come before its spy.
        QSignalSpy stored(&handle, &FriendGui::isStoredChanged);
        QSignalSpy saved(core, &FriendCore::saved);
        core->save();
        QVERIFY(waitForMore(saved));
        // The lambda writes to a local variable of this case, so it must not stay connected once
        // the case is over.
        disconnect(coreModel.get(), &CoreModel::friendCreated, this, nullptr);
        QCOMPARE(stored.count(), 1);
        QVERIFY(handle.getIsStored() && core->getIsSaved());
        QVERIFY(core->getFriendModel());
        QCOMPARE(core->getFullName(), QStringLiteral("Alice Martin"));
        QVERIFY2(core->getVCard().contains(QStringLiteral("FN:Alice Martin")), qPrintable(core->getVCard()));
        // The line breaks on both sides match the entire line. A number with a type would have
        // text between TEL and the colon, and would not match.
        QVERIFY2(core->getVCard().contains(QStringLiteral("\r\nTEL:+33456\r\n")), qPrintable(core->getVCard()));
        QVERIFY2(!core->getVCard().contains(QStringLiteral("Phone")), qPrintable(core->getVCard()));

        const auto friends = appFriends();
        QCOMPARE(friends.size(), std::size_t(1));
        // Compares pointers: the friend announced by friendCreated is the very object now in the
        // list, not an equal copy.
        QCOMPARE(created, friends.front());
        QCOMPARE(friendAddresses(friends.front()), std::vector<std::string>{"sip:alice@quilbex7.test"});
        // The first number is the one labelled "work", as it was appended first; its label has to
        // survive the trip into the engine.
        const auto [name, label] = inSdkThread([contact = friends.front()]() {
            return std::pair{contact->getName(), contact->getPhoneNumbersWithLabel().front()->getLabel()};
        });
        QCOMPARE(name, std::string("Alice Martin"));
        QCOMPARE(label, std::string("work"));

        // Wired to its new friend: a later edit reaches it.
        core->setJob(QStringLiteral("Pilot"));
        // The contact counts as unsaved again from the moment of the edit, before the engine has
        // heard of it.
        QVERIFY(!core->getIsSaved());
        core->save();
        QVERIFY(waitForMore(saved));
        QCOMPARE(inSdkThread([contact = friends.front()]() { return contact->getJobTitle(); }), std::string("Pilot"));
    }

    // A core read from a friend: labelled entries in the engine's order, "Phone" for an unlabelled number, and the
    // numbers that are the user part of a SIP address left out of allAddresses.
    void coreShowsTheFriendsEntries() {
        // The number 1234 is also the user part of the second address, 5678 has no label, and 999
        // stands on its own: one number for each rule checked below.
        const auto contact = inSdkThread([]() {
            return storeFriend({"Bob",
                                "Builder",
                                {"sip:bob@quilbex7.test", "sip:1234@quilbex7.test"},
                                {{"1234", "home"}, {"5678", ""}, {"999", "mobile"}}});
        });
        const auto core = coreOf(contact);
        QVERIFY(core->getIsSaved() && core->getIsStored() && core->getIsAppFriend() && !core->getReadOnly());
        QCOMPARE(core->thread(), App::getInstance()->thread());
        QCOMPARE(entryTexts(core->getAddresses(), QStringLiteral("address")),
                 QStringList({"sip:bob@quilbex7.test", "sip:1234@quilbex7.test"}));
        const QString sip = FriendCore::tr("sip_address");
        QCOMPARE(entryTexts(core->getAddresses(), QStringLiteral("label")), QStringList({sip, sip}));
        // The labels follow the order of the card: "home" for 1234, the translated default for the
        // unlabelled 5678, "mobile" for 999.
        QCOMPARE(entryTexts(core->getPhoneNumbers(), QStringLiteral("label")),
                 QStringList({"home", FriendCore::tr("device_id"), "mobile"}));
        QCOMPARE(entryTexts(core->getAllAddresses(), QStringLiteral("address")),
                 QStringList({"5678", "999", "sip:bob@quilbex7.test", "sip:1234@quilbex7.test"}));
        QCOMPARE(core->getFullName(), QStringLiteral("Bob Builder"));
        QCOMPARE(core->getDefaultAddress(), QStringLiteral("sip:bob@quilbex7.test"));
        // No end-to-end identity or verified call knows a device of his yet.
        QVERIFY(core->getDevices().isEmpty());
        QCOMPARE(core->getVerifiedDeviceCount(), 0);
        QCOMPARE(core->getSecurityLevelForAddress(QStringLiteral("sip:bob@quilbex7.test")),
                 ParlovoxEnums::SecurityLevel::None);
    }

    // Edits mark the contact unsaved, each by its own rule; default addresses never do.
    void editsFollowTheirRules() {
        // Two addresses, so that one can be the default and be removed while the other stays, and
        // one number for the label rules.
        const auto contact = inSdkThread([]() {
            return storeFriend(
                {"Carol", "", {"sip:carol@quilbex7.test", "sip:carol2@quilbex7.test"}, {{"111", "home"}}});
        });
        const auto core = coreOf(contact);
        QSignalSpy given(core.get(), &FriendCore::givenNameChanged);
        QSignalSpy phones(core.get(), &FriendCore::phoneNumberChanged);
        QSignalSpy all(core.get(), &FriendCore::allAddressesChanged);

        // Moves the default away from the first address; the removal further down depends on this
        // choice.
        core->setDefaultAddress(QStringLiteral("sip:carol2@quilbex7.test"));
        QVERIFY(core->getIsSaved());

        core->setGivenName(QStringLiteral(" Carol  "));
        // The getter returns the trimmed name, while the signal carries the text as it was passed
        // in. A listener that needs the stored name has to read the property, not the argument.
        QCOMPARE(core->getGivenName(), QStringLiteral("Carol"));
        QCOMPARE(given.count(), 1);
        QCOMPARE(given.last().at(0).toString(), QStringLiteral(" Carol  "));
        QVERIFY(!core->getIsSaved());
        // The same untrimmed text is signalled a second time; the setter does not drop it as a
        // repeat.
        core->setGivenName(QStringLiteral(" Carol  "));
        QCOMPARE(given.count(), 2);

        // Only the label differs here, the number is still 111, and no signal follows: a new label
        // alone is not taken as a change.
        core->setPhoneNumberAt(0, QStringLiteral("work"), QStringLiteral("111"));
        QCOMPARE(phones.count(), 0);
        // A new number with an empty label keeps the label the entry had, so "home" 111 becomes
        // "home" 222.
        core->setPhoneNumberAt(0, QString(), QStringLiteral("222"));
        QCOMPARE(entryTexts(core->getPhoneNumbers(), QStringLiteral("label")), QStringList({"home"}));
        QCOMPARE(entryTexts(core->getPhoneNumbers(), QStringLiteral("address")), QStringList({"222"}));
        // An index of -1 removes nothing: 222 is still there afterwards. The spy stands at two
        // after this call and the previous one, and a listener should not take the signal as proof
        // that the list has become shorter.
        core->removePhoneNumber(-1);
        QCOMPARE(phones.count(), 2);
        QCOMPARE(core->getPhoneNumbers().size(), 1);
        // allAddresses contains the phone numbers, so it has to be announced along with them; its
        // spy shows the same count of two.
        QCOMPARE(all.count(), 2);

        // Index 1 is carol2, made the default above. Its removal leaves the default empty instead
        // of falling back to the remaining address.
        core->removeAddress(1);
        QCOMPARE(core->getDefaultAddress(), QString());
        QCOMPARE(core->getAddresses().size(), 1);
        // With one address left, index 5 is past the end and the call changes nothing.
        core->removeAddress(5);
        QCOMPARE(core->getAddresses().size(), 1);
    }

    // Changes made on the engine side reach the core: numbers keep their labels ("Phone" for none), addresses follow,
    // and a new name shows the contact as unsaved.
    void engineChangesReachTheCore() {
        const auto contact = inSdkThread([]() { return storeFriend({"Lena", "", {"sip:lena@quilbex7.test"}, {}}); });
        const auto core = coreOf(contact);
        // The model is the engine-side partner of the core. Its methods are called inside
        // inSdkThread, while the core is read here in the GUI thread.
        const auto model = core->getFriendModel();
        inSdkThread([model]() {
            // The numbers are set first and the address last. The wait below looks at the
            // addresses alone, and relies on the numbers having arrived by the time the second
            // address shows.
            model->resetPhoneNumbers({std::make_shared<parlovox::FriendPhoneNumber>("555", "work"),
                                      std::make_shared<parlovox::FriendPhoneNumber>("556", "")});
            model->appendAddress(parlovox::Factory::get()->createAddress("sip:lena.home@quilbex7.test"));
        });
        QTRY_COMPARE_WITH_TIMEOUT(core->getAddresses().size(), 2, TimeoutMs);
        QCOMPARE(entryTexts(core->getPhoneNumbers(), QStringLiteral("label")),
                 QStringList({"work", FriendCore::tr("device_id")}));
        // New entries coming from the engine leave the contact saved, since the friend already has
        // them. The name change that follows is treated differently.
        QVERIFY(core->getIsSaved());
        inSdkThread([model]() { model->setFamilyName(QStringLiteral("North")); });
        QTRY_COMPARE_WITH_TIMEOUT(core->getFamilyName(), QStringLiteral("North"), TimeoutMs);
        QCOMPARE(core->getFullName(), QStringLiteral("Lena North"));
        QVERIFY(!core->getIsSaved());
    }

    // An unreadable address is refused with "Invalid address" and changes nothing; a readable one after it is
    // appended, and only it.
    void appendAddressRefusesWhatTheEngineCannotRead() {
        const auto contact = inSdkThread([]() { return storeFriend({"Olga", "", {"sip:olga@quilbex7.test"}, {}}); });
        const auto stored = coreOf(contact);
        // Spied on from before the call, so that a count of zero later means no change was
        // announced at all.
        QSignalSpy storedChanged(stored.get(), &FriendCore::addressChanged);
        stored->appendAddress(QStringLiteral("sip:a b c@@"));
        // The toast is the sign that the refusal has come back. Checking for "no change" before it
        // would pass simply because nothing had been processed yet.
        QTRY_COMPARE_WITH_TIMEOUT(mToasts.popups().size(), std::size_t(1), TimeoutMs);
        QCOMPARE(mToasts.popups().front().title, FriendCore::tr("information_popup_error_title"));
        QCOMPARE(mToasts.popups().front().description, FriendCore::tr("information_popup_invalid_address_message"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        QCOMPARE(storedChanged.count(), 0);
        QVERIFY(stored->getIsSaved());
        QCOMPARE(entryTexts(stored->getAddresses(), QStringLiteral("address")),
                 QStringList({"sip:olga@quilbex7.test"}));
        // The core and the friend are checked separately, because a refused address could still
        // have slipped into one of them.
        QCOMPARE(friendAddresses(contact), std::vector<std::string>{"sip:olga@quilbex7.test"});

        // The second half repeats the test on a contact that has no friend yet, where the address
        // has nowhere to go but the core itself.
        FriendGui handle;
        FriendCore *core = handle.getCore();
        QSignalSpy changed(core, &FriendCore::addressChanged);
        core->appendAddress(QString());
        core->appendAddress(QStringLiteral("sip:a b c@@"));
        core->appendAddress(QStringLiteral("dave@quilbex7.test"));
        QVERIFY(waitForMore(changed));
        QCOMPARE(changed.count(), 1);
        // One toast came from the stored contact above, so the empty text and the unreadable text
        // add a single one between them.
        QCOMPARE(mToasts.popups().size(), std::size_t(2));
        QCOMPARE(entryTexts(core->getAddresses(), QStringLiteral("address")), QStringList({"sip:dave@quilbex7.test"}));
        QCOMPARE(core->getDefaultFullAddress(), QStringLiteral("sip:dave@quilbex7.test"));
    }

    // Saving an edit writes the friend, refreshes the full name from the new given name, and undo reads it back.
    void saveWritesAndUndoRestores() {
        const auto contact = inSdkThread([]() {
            return storeFriend({"Erin", "Stone", {"sip:erin@quilbex7.test"}, {}});
        });
        const auto core = coreOf(contact);
        QSignalSpy saved(core.get(), &FriendCore::saved);
        core->setGivenName(QStringLiteral("Erina"));
        core->save();
        QVERIFY(waitForMore(saved));
        QVERIFY(core->getIsSaved());
        // The rebuilt full name may come after the saved signal, so it is awaited and not compared
        // at once.
        QTRY_COMPARE_WITH_TIMEOUT(core->getFullName(), QStringLiteral("Erina Stone"), TimeoutMs);
        QCOMPARE(inSdkThread([contact]() { return contact->getName(); }), std::string("Erina Stone"));

        core->setGivenName(QStringLiteral("Nobody"));
        core->setOrganization(QStringLiteral("Elsewhere"));
        // Created after the two edits, so the change awaited here is the return to the saved state
        // and not the earlier step to unsaved.
        QSignalSpy savedState(core.get(), &FriendCore::isSavedChanged);
        core->undo();
        QVERIFY(waitForMore(savedState));
        // Undo goes back to the last save, not to the start of the case: "Erina" rather than
        // "Erin". The organization was never saved, so it returns to empty.
        QCOMPARE(core->getGivenName(), QStringLiteral("Erina"));
        QCOMPARE(core->getOrganization(), QString());
        QVERIFY(core->getIsSaved());
    }

    // A new contact with the address of a known friend is merged into it: the friend keeps what the new contact
    // does not say, and later edits still reach it.
    void mergeKeepsTheFriendsOtherEntries() {
        // Known under two addresses. The new contact will share the first and say nothing of the
        // second, nor of the family name.
        const auto known = inSdkThread([]() {
            return storeFriend(
                {"Frank", "Known", {"sip:frank@quilbex7.test", "sip:frank.work@quilbex7.test"}, {{"100", "home"}}});
        });
        FriendGui handle;
        FriendCore *core = handle.getCore();
        core->setGivenName(QStringLiteral("Franky"));
        core->appendAddress(QStringLiteral("sip:frank@quilbex7.test"));
        // The shared address has to be in the core before the save, as it is what identifies the
        // friend to merge into.
        QTRY_COMPARE_WITH_TIMEOUT(core->getAddresses().size(), 1, TimeoutMs);
        core->appendPhoneNumber(QStringLiteral("mobile"), QStringLiteral("200"));

        QSignalSpy created(CoreModel::getInstance().get(), &CoreModel::friendCreated);
        QSignalSpy saved(core, &FriendCore::saved);
        core->save();
        QVERIFY(waitForMore(saved));
        // A merge writes into the existing friend, so no creation is announced and the list still
        // holds one entry.
        QCOMPARE(created.count(), 0);
        QCOMPARE(appFriends().size(), std::size_t(1));
        QCOMPARE(friendAddresses(known),
                 std::vector<std::string>({"sip:frank@quilbex7.test", "sip:frank.work@quilbex7.test"}));
        const auto [numbers, family, given] = inSdkThread([known]() {
            return std::tuple{known->getPhoneNumbers().size(), known->getVcard()->getFamilyName(),
                              known->getVcard()->getGivenName()};
        });
        // The friend's own number 100 and the new 200 are both kept. For the names the new contact
        // wins where it has a value: "Franky" replaces "Frank", while its blank family name leaves
        // "Known" in place.
        QCOMPARE(numbers, std::size_t(2));
        QCOMPARE(family, std::string("Known"));
        QCOMPARE(given, std::string("Franky"));
        // The core takes over the merged result as well: it went in with one address and now shows
        // both.
        QCOMPARE(core->getAddresses().size(), 2);

        // After the merge the core is tied to the known friend, so a plain edit and save has to
        // land there.
        core->setJob(QStringLiteral("Baker"));
        core->save();
        QVERIFY(waitForMore(saved));
        QCOMPARE(inSdkThread([known]() { return known->getJobTitle(); }), std::string("Baker"));
    }

    // Removing a contact deletes the friend, tells its core, and the look-up caches forget it. The core then has the
    // engine's word on it; a second removal, with nothing left to delete, is reported failed.
    void removeDeletesTheFriendEverywhere() {
        const auto contact = inSdkThread([]() { return storeFriend({"Gina", "", {"sip:gina@quilbex7.test"}, {}}); });
        const QString address = QStringLiteral("sip:gina@quilbex7.test");
        // Looked up once before the removal, so that the caches have met this address. Without it,
        // finding nothing afterwards would not show that they forget a contact.
        QCOMPARE(inSdkThread([address]() { return ContactFinder::findFriend(address); }), contact);
        const auto core = coreOf(contact);
        QSignalSpy removed(core.get(), &FriendCore::removed);
        QSignalSpy confirmed(core.get(), &FriendCore::removalConfirmed);
        QSignalSpy failed(core.get(), &FriendCore::removalFailed);
        core->remove();
        QVERIFY(waitForMore(removed));
        // The signal names its own core, so a listener that holds many contacts can tell which one
        // to drop.
        QCOMPARE(removed.last().at(0).value<FriendCore *>(), core.get());
        QVERIFY(appFriends().empty());
        QVERIFY(!inSdkThread([address]() { return ContactFinder::findFriend(address); }));
        // The model outlives the friend but lets go of it. Code that holds on to a model has to
        // expect a null friend after a removal.
        QVERIFY(!inSdkThread([model = core->getFriendModel()]() { return model->getFriend(); }));
        // Waits on the total and not with waitForMore, because the confirmation may already have
        // been recorded while the case was waiting for removed.
        QVERIFY(QTest::qWaitFor([&]() { return confirmed.count() == 1; }, TimeoutMs));
        QCOMPARE(failed.count(), 0);

        core->remove();
        QVERIFY(QTest::qWaitFor([&]() { return failed.count() == 1; }, TimeoutMs));
        QCOMPARE(confirmed.count(), 1);
        // The failed attempt adds no second removed signal, so a listener does not drop the same
        // contact twice.
        QCOMPARE(removed.count(), 1);
    }

    // The model follows the engine host's notices for its friend, found by object or by its default address, and
    // rebuilds the full name before its owner hears of a new name.
    void friendModelFollowsItsFriend() {
        // The whole scenario runs in the SDK thread, and the slots run inside the emitting calls,
        // so the list records the exact order of events. Results are compared outside, because
        // QCOMPARE leaves the enclosing function with a plain return, which does not fit a lambda
        // that returns a value.
        const auto outcome = inSdkThread([]() {
            QStringList seen;
            auto contact = storeFriend({"Ken", "Old", {}, {}});
            auto model = FriendModel::create(contact);
            int defaultChanges = 0;
            QObject::connect(model.get(), &FriendModel::defaultAddressChanged, [&]() { ++defaultChanges; });
            // Records the full name as it is at the moment of the signal. If the model rebuilt it
            // afterwards, this would read "given:Ken Old".
            QObject::connect(model.get(), &FriendModel::givenNameChanged,
                             [&]() { seen << QStringLiteral("given:") + model->getFullName(); });
            QObject::connect(model.get(), &FriendModel::updated, [&]() { seen << QStringLiteral("updated"); });
            QObject::connect(model.get(), &FriendModel::removed, [&]() { seen << QStringLiteral("removed"); });

            model->resetAddresses({parlovox::Factory::get()->createAddress("sip:ken@quilbex7.test"),
                                   parlovox::Factory::get()->createAddress("sip:ken2@quilbex7.test")});
            // The default is now the first of the two new addresses, yet the counter is still 0:
            // replacing the addresses does not emit defaultAddressChanged.
            seen << model->getDefaultAddress() << QString::number(defaultChanges);
            model->setGivenName(QStringLiteral("Kenny"));

            auto stranger = CoreModel::getInstance()->getCore()->createFriend();
            stranger->setAddress(parlovox::Factory::get()->createAddress("sip:someone@quilbex7.test"));
            // A different object with the model's default address. It shows that a notice is
            // matched by address when the friend itself is not the same object.
            auto twin = CoreModel::getInstance()->getCore()->createFriend();
            twin->setAddress(parlovox::Factory::get()->createAddress("sip:ken@quilbex7.test"));
            auto coreModel = CoreModel::getInstance();
            // Adds nothing to the list, as neither the object nor the address fits. The "-" after
            // it separates this silence from the twin's entries.
            emit coreModel->friendUpdated(stranger);
            seen << QStringLiteral("-");
            emit coreModel->friendUpdated(twin);
            emit coreModel->friendRemoved(twin);
            // The repeated notice leaves no second "removed": after the first one the model no
            // longer has a friend.
            emit coreModel->friendRemoved(twin);
            seen << QString::number(model->getAddresses().size()) << QString::number(model->getStarred())
                 << QString::number(model->getFriend() == nullptr);
            return seen;
        });
        // Reading the end of the list: the twin's update gives the name signal and then "updated",
        // the two removals give one "removed", and the model is left with no addresses, not
        // starred and without a friend ("0", "0", "1").
        QCOMPARE(outcome, QStringList({"sip:ken@quilbex7.test", "0", "given:Kenny Old", "-", "given:Kenny Old",
                                       "updated", "removed", "0", "0", "1"}));
    }

    // Replacing a picture deletes the previous copy only when it is a plain file of the avatars folder.
    void pictureReplacementDeletesOnlyOwnAvatars_data() {
        QTest::addColumn<QString>("oldUri");
        QTest::addColumn<QString>("newUri");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("own avatar replaced") << "image://avatar/old.png"
                                             << "image://avatar/new.png" << true;
        // The old and the new picture are the same file here. Deleting the old one would leave the
        // contact pointing at a missing picture.
        QTest::newRow("same avatar kept") << "image://avatar/old.png"
                                          << "image://avatar/old.png" << false;
        // The name climbs out of the avatars folder: joined to the folder path it means old.png in
        // the parent, which the case creates to see that it survives.
        QTest::newRow("escaping name") << "image://avatar/../old.png"
                                       << "image://avatar/new.png" << false;
        QTest::newRow("web picture") << "https://quilbex7.test/old.png"
                                     << "image://avatar/new.png" << false;
    }
    void pictureReplacementDeletesOnlyOwnAvatars() {
        QFETCH(QString, oldUri);
        QFETCH(QString, newUri);
        QFETCH(bool, deleted);
        QDir avatars(Paths::getAvatarsDirPath());
        QVERIFY(avatars.mkpath(QStringLiteral(".")));
        // The two files share a name, one inside the folder and one in its parent, so a deletion
        // in the wrong place can be told apart.
        const QString oldFile = avatars.filePath(QStringLiteral("old.png"));
        const QString outside = QFileInfo(avatars.filePath(QStringLiteral("../old.png"))).absoluteFilePath();
        // Both files are made anew for each row, so a missing file afterwards can only come from
        // the change of picture.
        for (const QString &path : {oldFile, outside}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const auto [emitted, photo] = inSdkThread([oldUri, newUri]() {
            auto contact = storeFriend({"Hugo", "", {"sip:hugo@quilbex7.test"}, {}});
            // The old picture is set on the friend directly, before the model exists, so the
            // emission counted below belongs to setPictureUri alone.
            contact->setPhoto(oldUri.toStdString());
            FriendModel model(contact);
            int emissions = 0;
            QObject::connect(&model, &FriendModel::pictureUriChanged, [&emissions]() { ++emissions; });
            model.setPictureUri(newUri);
            return std::pair{emissions, contact->getPhoto()};
        });
        // Holds for the row with the same picture too: setting an equal URI is still announced
        // once.
        QCOMPARE(emitted, 1);
        QCOMPARE(QString::fromStdString(photo), newUri);
        // Only the first row expects old.png to be gone from the folder. The file in the parent
        // has to remain in every row.
        QCOMPARE(!QFile::exists(oldFile), deleted);
        QVERIFY(QFile::exists(outside));
        QFile::remove(oldFile);
        QFile::remove(outside);
    }

    // The interface's look-up of the contact behind an address answers later, and again when such a contact is
    // created; the security levels of a contact without known devices are None.
    void addressLookupsFindTheContact() {
        inSdkThread([]() { storeFriend({"Iris", "Blue", {"sip:iris@quilbex7.test"}, {}}); });
        // The object comes back at once and its value is filled in later, so the case keeps it
        // alive and polls the value.
        std::unique_ptr<VariantObject> known(Utils::findFriendByAddress(QStringLiteral("sip:iris@quilbex7.test")));
        QTRY_VERIFY_WITH_TIMEOUT(known->getValue().value<FriendGui *>(), TimeoutMs);
        QCOMPARE(known->getValue().value<FriendGui *>()->getCore()->getFullName(), QStringLiteral("Iris Blue"));
        // Made in the SDK thread, the handle and its core live in the GUI thread.
        QCOMPARE(known->getValue().value<FriendGui *>()->thread(), App::getInstance()->thread());
        QCOMPARE(known->getValue().value<FriendGui *>()->getCore()->thread(), App::getInstance()->thread());
        std::unique_ptr<VariantObject> level(
            Utils::getFriendAddressSecurityLevel(QStringLiteral("sip:iris@quilbex7.test")));
        // Validity is awaited first, because an invalid variant converts to a default enum value,
        // and a missing answer could then pass for a real one.
        QTRY_VERIFY_WITH_TIMEOUT(level->getValue().isValid(), TimeoutMs);
        QCOMPARE(level->getValue().value<ParlovoxEnums::SecurityLevel>(), ParlovoxEnums::SecurityLevel::None);

        // Asked for before anyone has this address. The object is kept through the save below, to
        // see it answer a second time.
        std::unique_ptr<VariantObject> later(Utils::findFriendByAddress(QStringLiteral("sip:jack@quilbex7.test")));
        FriendGui handle;
        handle.getCore()->setGivenName(QStringLiteral("Jack"));
        handle.getCore()->appendAddress(QStringLiteral("sip:jack@quilbex7.test"));
        QTRY_COMPARE_WITH_TIMEOUT(handle.getCore()->getAddresses().size(), 1, TimeoutMs);
        // The append above has been to the engine and back since the look-up was made, and merely
        // typing the address into an unsaved contact must not give it a value.
        QVERIFY(!later->getValue().isValid());
        handle.getCore()->save();
        QTRY_VERIFY_WITH_TIMEOUT(later->getValue().value<FriendGui *>(), TimeoutMs);
        QCOMPARE(later->getValue().value<FriendGui *>()->getCore()->getFullName(), QStringLiteral("Jack"));
        // The variants hold the handles as raw pointers and do not delete them, so the receiver of
        // a look-up has to.
        delete known->getValue().value<FriendGui *>();
        delete later->getValue().value<FriendGui *>();
    }

    // The address caches keep the first friend of a key, tell keys apart by case, and forget one entry per notice.
    void addressCachesKeepFirstAndForgetOneEntryPerNotice() {
        // The texts have to match the emitted ones exactly, spelling included. Qt Test also fails
        // the case when an announced message does not come, so these lines verify that the three
        // repeated additions below are turned away.
        QTest::ignoreMessage(QtDebugMsg, "friend is already in konwn list, return");
        QTest::ignoreMessage(QtDebugMsg, "friend is already in unkonwn list, return");
        QTest::ignoreMessage(QtDebugMsg, "friend is already in other addresses, return");
        const auto seen = inSdkThread([]() {
            QStringList outcome;
            const auto cache = FriendsManager::getInstance();
            // The cache is a single shared instance, and earlier cases may have left entries in
            // it.
            cache->clearMaps();
            const auto address = [](const char *text) { return parlovox::Factory::get()->createAddress(text); };
            auto engine = CoreModel::getInstance()->getCore();
            auto first = engine->createFriend();
            auto second = engine->createFriend();
            // The keys differ in the case of one letter of the user part. One goes to the known
            // friends and the other to the unknown ones, so a comparison that ignores case would
            // find the wrong entry.
            const QString lower = QStringLiteral("sip:ann@quilbex7.test");
            const QString upper = QStringLiteral("sip:Ann@quilbex7.test");
            const QString later = QStringLiteral("sip:zoe@quilbex7.test");
            // After these calls the known map holds ann and zoe, both for the first friend, the
            // unknown map holds Ann for the second friend, and bea is listed once among the other
            // addresses.
            cache->appendKnownFriend(address("sip:ann@quilbex7.test"), first);
            cache->appendKnownFriend(address("sip:ann@quilbex7.test"), second);
            cache->appendKnownFriend(address("sip:zoe@quilbex7.test"), first);
            cache->appendUnknownFriend(address("sip:Ann@quilbex7.test"), second);
            cache->appendUnknownFriend(address("sip:Ann@quilbex7.test"), first);
            cache->appendOtherAddress(QStringLiteral("sip:bea@quilbex7.test"));
            cache->appendOtherAddress(QStringLiteral("sip:bea@quilbex7.test"));
            outcome << QString::number(cache->getKnownFriendAtKey(lower) == first)
                    << QString::number(cache->getUnknownFriendAtKey(upper) == second)
                    << QString::number(cache->isInKnownFriends(upper));
            // An update of the first friend drops its first key only.
            emit CoreModel::getInstance()->friendUpdated(first);
            // The friend stood under ann and zoe. One notice removes ann, and zoe still leads to
            // him, so forgetting a friend with several keys takes several notices.
            outcome << QString::number(cache->isInKnownFriends(lower))
                    << QString::number(cache->getKnownFriendAtKey(later) == first);
            // A friend created with an address nobody had: that address is looked up again next time.
            auto bea = engine->createFriend();
            bea->setAddress(address("sip:bea@quilbex7.test"));
            emit CoreModel::getInstance()->friendCreated(bea);
            outcome << QString::number(cache->isInOtherAddresses(QStringLiteral("sip:bea@quilbex7.test")));
            // A missing key gives nothing and adds nothing.
            outcome << QString::number(cache->getKnownFriendAtKey(QStringLiteral("sip:nobody@quilbex7.test")) ==
                                       nullptr)
                    << QString::number(cache->isInKnownFriends(QStringLiteral("sip:nobody@quilbex7.test")));
            cache->clearMaps();
            outcome << QString::number(cache->isInKnownFriends(later) || cache->isInUnknownFriends(upper));
            return outcome;
        });
        // In order: ann and Ann lead to their first friends and Ann is not among the known (1, 1,
        // 0); after the update ann is gone and zoe stays (0, 1); bea is no longer an other address
        // (0); the missing key reads as null and was not added by reading it (1, 0); the emptied
        // maps hold neither key (0).
        QCOMPARE(seen, QStringList({"1", "1", "0", "0", "1", "0", "1", "0", "0"}));
    }

    // However the address cache lost a contact a search had put there, the next search puts it back: searches meet
    // the same contacts again and again, and the cache must not take one it had for one it still has.
    void searchesPutBackWhatTheAddressCacheLost_data() {
        // Each row names one way to lose the entry; the case turns the name into the matching
        // call.
        QTest::addColumn<QString>("loss");
        QTest::newRow("a look-up dropped the key") << QStringLiteral("dropped");
        QTest::newRow("the contact was updated") << QStringLiteral("updated");
        QTest::newRow("the maps were emptied") << QStringLiteral("emptied");
        QTest::newRow("the address was taken for another's") << QStringLiteral("other");
    }

    void searchesPutBackWhatTheAddressCacheLost() {
        QFETCH(QString, loss);
        const QString key = QStringLiteral("sip:nora@quilbex7.test");
        // Emptied before the friend is stored, so that an entry found later was put there by the
        // search.
        const auto [contact, model] = inSdkThread([]() {
            FriendsManager::getInstance()->clearMaps();
            auto search = CoreModel::getInstance()->getCore()->createMagicSearch();
            search->setLimitedSearch(false);
            return std::pair{storeFriend({"Nora", "Cache", {"sip:nora@quilbex7.test"}, {}}),
                             MagicSearchModel::create(search)};
        });
        // Kept and left only in the SDK thread, as a list does.
        auto keep = std::make_shared<std::shared_ptr<MagicSearchModel>>(model);
        // Both conditions count: an address listed among the other addresses is as good as lost,
        // even if its entry in the unknown map were still there. References can be captured
        // because inSdkThread hands back a result, and so does not return before the lambda has
        // run.
        const auto cached = [&key]() {
            return inSdkThread([&key]() {
                const auto cache = FriendsManager::getInstance();
                return cache->isInUnknownFriends(key) && !cache->isInOtherAddresses(key);
            });
        };
        const auto search = [keep]() {
            inSdkThread([keep]() {
                (*keep)->search(QStringLiteral("nora"), parlovox::MagicSearch::Friends,
                                ParlovoxEnums::MagicSearchAggregation::Friend, -1);
            });
        };
        // The first search fills the cache. The results arrive later, so the cache is polled with
        // a fresh trip to the SDK thread each time.
        search();
        QTRY_VERIFY_WITH_TIMEOUT(cached(), TimeoutMs);
        // The contact is captured through an initializer because it is a structured binding, which
        // C++17 lambdas cannot capture by name.
        inSdkThread([&loss, &key, contact = contact]() {
            const auto cache = FriendsManager::getInstance();
            if (loss == QStringLiteral("dropped"))
                cache->removeUnknownFriend(key);
            else if (loss == QStringLiteral("updated"))
                emit CoreModel::getInstance()->friendUpdated(contact);
            else if (loss == QStringLiteral("emptied"))
                cache->clearMaps();
            else
                cache->appendOtherAddress(key);
        });
        // Confirms that the loss took place. If the entry were still there, the wait after the
        // second search would succeed without testing anything.
        QVERIFY(!cached());
        // Same model, same text and same contact as before, so the search has nothing new to find
        // and still has to restore the entry.
        search();
        QTRY_VERIFY_WITH_TIMEOUT(cached(), TimeoutMs);
        inSdkThread([keep, contact = contact]() {
            keep->reset();
            contact->remove();
        });
    }

    // A contact's presence server tells it is available with a note: the core shows it.
    void presenceNotifiedReachesTheCore() {
        // Answers the registration of the account added below. The number of calls is far above
        // what this case needs, so it keeps running until it is stopped at the end.
        testpeers::Sipp::Options registrarOptions;
        registrarOptions.scenario = "registrar-each.xml";
        registrarOptions.calls = 1000;
        registrarOptions.timeout = std::chrono::seconds(30);
        testpeers::Sipp registrar(registrarOptions);
        testpeers::Sipp::Options notifierOptions;
        notifierOptions.scenario = "presence-notifier.xml";
        notifierOptions.service = "mia";
        // The note that the notifier fills into its scenario; the core has to show this exact text
        // further down.
        notifierOptions.keys = {{"note", "At lunch"}};
        notifierOptions.timeout = std::chrono::seconds(30);
        testpeers::Sipp notifier(notifierOptions);
        // Both peers have to be listening before the account exists, otherwise the first requests
        // could go to a closed port.
        QVERIFY(registrar.waitListening(std::chrono::seconds(10)));
        QVERIFY(notifier.waitListening(std::chrono::seconds(10)));

        // The contact's address carries the notifier's own port on the local host, so requests for
        // this contact go straight to it.
        const std::string mia = "sip:mia@127.0.0.1:" + std::to_string(notifier.localPort());
        const auto contact = inSdkThread([mia]() { return storeFriend({"Mia", "", {mia}, {}}); });
        const auto core = coreOf(contact);
        QSignalSpy presence(core.get(), &FriendCore::presenceChanged);
        const std::string registrarAddress = "sip:127.0.0.1:" + std::to_string(registrar.localPort());
        // The account is added last, with the friend, its core and the spy already in place, so
        // the notice that follows cannot come too early to be counted.
        QVERIFY(addDefaultAccount("sip:lara@quilbex7.test", registrarAddress));
        QTRY_COMPARE_WITH_TIMEOUT(core->getPresence(), ParlovoxEnums::Presence::Online, TimeoutMs);
        QCOMPARE(core->getPresenceNote(), QStringLiteral("At lunch"));
        QCOMPARE(core->getPresenceStatus(), Utils::getPresenceStatus(ParlovoxEnums::Presence::Online));
        // Presence and note arrive together and are announced once, not once for each.
        QCOMPARE(presence.count(), 1);
        // Waits for the notifier to finish its scenario, which also fails the case if the exchange
        // went wrong on its side; the description then explains how.
        const auto notified = notifier.wait();
        QVERIFY2(notified.success, notified.describe().c_str());
        // cleanup removes friends but no accounts, so this one would otherwise stay for the cases
        // that follow.
        inSdkThread([]() {
            auto engine = CoreModel::getInstance()->getCore();
            for (const auto &account : engine->getAccountList())
                engine->removeAccount(account);
        });
        registrar.stop();
    }

    // One change of presence or note is one notification; equal values are none.
    void presenceChangesNotifyOnce() {
        FriendGui handle;
        FriendCore *core = handle.getCore();
        QSignalSpy changed(core, &FriendCore::presenceChanged);
        // A new core starts as Undefined without a note, so setting just that is no change.
        core->setPresence(ParlovoxEnums::Presence::Undefined, QString());
        QCOMPARE(changed.count(), 0);
        core->setPresence(ParlovoxEnums::Presence::Online, QStringLiteral("at lunch"));
        QCOMPARE(changed.count(), 1);
        // The presence stays Online and the note alone differs, which is enough for a
        // notification.
        core->setPresence(ParlovoxEnums::Presence::Online, QStringLiteral("back"));
        QCOMPARE(changed.count(), 2);
        // The status text follows the presence and is the same with or without a note.
        QCOMPARE(core->getPresenceStatus(), Utils::getPresenceStatus(ParlovoxEnums::Presence::Online));
    }

    // Runs after the last cleanup, which still needs the engine and its friend list.
    void cleanupTestCase() { App::getInstance()->clean(); }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The port is picked when the hook runs, so the engine gets one that is free on this machine
    // at that moment, and no fixed number can clash with another program.
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(testpeers::freePort()); };
    return inprocess::run<ContactsTest>(argc, argv, options);
}

#include "tst_contacts.moc"
