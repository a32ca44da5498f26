/*
 * Answers questions about an address (its contact, name, picture, security level or account)
 * through VariantObjects whose compute functions run in the SDK thread. Look-ups that need nothing
 * more go through requestEngineLookup(), which asks at once; those that follow changes in the
 * engine are made first, connected to its signals and only then asked. The compute functions
 * capture the address as text and have it interpreted on each run, so no SDK object is kept
 * between two requests. Without a core, the contact, security level, picture and account-count
 * look-ups give an invalid value.
 */
#include "AddressLookups.hpp"

#include "EngineLookup.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/account/AccountFinder.hpp"
#include "models/address/AddressInterpreter.hpp"
#include "models/contact/ContactFinder.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <utility>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

namespace {
// Asks again when a contact of this address is created, removed or changed.
void refreshOnContactChanges(VariantObject *lookup, const QString &address) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // One handler serves the three signals, each connection with its own copy of the address and
    // the requester. A contact without an address, or with one that does not match, asks nothing
    // again. The watched address is interpreted only once the contact is known to have one.
    auto onContact = [address, requester = lookup->makeRequester()](const std::shared_ptr<parlovox::Friend> &contact) {
        const auto contactAddress = contact ? contact->getAddress() : nullptr;
        const auto looked = contactAddress ? AddressInterpreter::interpret(address) : nullptr;
        if (looked && contactAddress->weakEqual(looked))
            requester();
    };
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendCreated, onContact);
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendRemoved, onContact);
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendUpdated, onContact);
}

// SDK thread: the contact the core itself holds for the address, and that address, while the engine is on.
std::pair<std::shared_ptr<parlovox::Friend>, std::shared_ptr<parlovox::Address>> storedFriend(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    // Each of these cases gives a pair of nulls, which the callers read as "no contact".
    if (!core || core->getGlobalState() != parlovox::GlobalState::On || !FriendLists::appList())
        return {};
    auto interpreted = AddressInterpreter::interpret(address);
    auto contact = interpreted ? core->findFriend(interpreted) : nullptr;
    // A contact is found only through an interpreted address, so whoever has tested the contact
    // may use the address too. The reverse does not hold: an address can come back without a
    // contact.
    return {contact, interpreted};
}

} // namespace

namespace AddressLookups {

VariantObject *findFriendByAddress(const QString &address) {
    auto lookup = makeEngineLookup(QStringLiteral("findFriendByAddress"), QVariant(), [address]() -> QVariant {
        auto core = CoreModel::getInstanceCore();
        if (!core || core->getGlobalState() != parlovox::GlobalState::On)
            return {};
        auto contact = ContactFinder::findFriend(address);
        if (!contact)
            return {};
        return QVariant::fromValue(new FriendGui(FriendCore::create(contact, true, 0)));
    });
    // Connected before the first request, so that a contact changed while that request is under
    // way makes the look-up ask again.
    refreshOnContactChanges(lookup, address);
    lookup->requestValue();
    return lookup;
}

VariantObject *getFriendAddressSecurityLevel(const QString &address) {
    return requestEngineLookup(QStringLiteral("getFriendAddressSecurityLevel"), QVariant(), [address]() -> QVariant {
        const auto [contact, interpreted] = storedFriend(address);
        if (!contact)
            return {};
        return QVariant::fromValue(ParlovoxEnums::fromSdk(contact->getSecurityLevelForAddress(interpreted)));
    });
}

VariantObject *getFriendSecurityLevel(const QString &address) {
    return requestEngineLookup(QStringLiteral("getFriendSecurityLevel"), QVariant(), [address]() -> QVariant {
        const auto [contact, interpreted] = storedFriend(address);
        if (!contact)
            return {};
        return QVariant::fromValue(ParlovoxEnums::fromSdk(contact->getSecurityLevel()));
    });
}

VariantObject *findAvatarByAddress(const QString &address) {
    auto lookup = makeEngineLookup(QStringLiteral("findAvatarByAddress"), QString(), [address]() -> QVariant {
        auto core = CoreModel::getInstanceCore();
        if (!core || core->getGlobalState() != parlovox::GlobalState::On || !FriendLists::appList())
            return {};
        // Two kinds of nothing: with the engine off the value is invalid, while an unknown contact
        // or one without a photo gives an empty text.
        QString avatar;
        if (auto interpreted = AddressInterpreter::interpret(address))
            if (auto contact = core->findFriend(interpreted))
                avatar = TextBridge::toQString(contact->getPhoto());
        return avatar;
    });
    refreshOnContactChanges(lookup, address);
    lookup->requestValue();
    return lookup;
}

// For "sip:bob@host" the parts are "sip" and "bob@host"; the first is dropped and what stands
// before the "@", "bob", is the initial value. An empty address still splits into one empty part,
// so it gets a look-up with an empty initial value and not null.
VariantObject *displayName(const QString &address) {
    QStringList parts = address.split(QLatin1Char(':'));
    if (parts.first() == QLatin1String("sip"))
        parts.removeFirst();
    if (parts.isEmpty())
        return nullptr;
    const QString initial = parts.first().split(QLatin1Char('@')).first();
    return requestEngineLookup(QStringLiteral("getDisplayName"), initial,
                               [address]() -> QVariant { return ContactFinder::displayName(address); });
}

VariantObject *interpretUrl(const QString &uri) {
    auto lookup = makeEngineLookup(QStringLiteral("interpretUrl"), uri, [uri]() -> QVariant {
        auto interpreted = AddressInterpreter::interpret(uri);
        // A text the engine cannot read comes back unchanged, so the value never turns empty
        // because of a failed reading.
        return interpreted ? TextBridge::toQString(interpreted->asStringUriOnly()) : uri;
    });
    // A full address needs no engine: at most its scheme is missing.
    if (uri.contains(QLatin1Char('@'))) {
        // "bob@host" becomes "sip:bob@host", while "sip:bob@host" keeps the initial value set
        // above. Neither asks the engine from here.
        if (!uri.startsWith(QLatin1String("sip:")))
            lookup->setDefaultValue(QStringLiteral("sip:") + uri);
    } else {
        lookup->requestValue();
    }
    return lookup;
}

VariantObject *isMe(const QString &address) {
    return requestEngineLookup(QStringLiteral("isMe"), QVariant(),
                               [address]() -> QVariant { return AccountFinder::isMe(address); });
}

VariantObject *isLocal(const QString &address) {
    // Starts as false, whereas isMe() has an invalid value until its answer arrives.
    return requestEngineLookup(QStringLiteral("isLocal"), false,
                               [address]() -> QVariant { return AccountFinder::isLocal(address); });
}

VariantObject *haveAccount() {
    auto lookup = makeEngineLookup(QStringLiteral("haveAccount"), QVariant(), []() -> QVariant {
        auto core = CoreModel::getInstanceCore();
        // Without a core the value is invalid and not false, which keeps "not known" apart from
        // "no account".
        return core ? !core->getAccountList().empty() : QVariant();
    });
    if (auto coreModel = CoreModel::getInstance()) {
        lookup->makeUpdate(coreModel.get(), &CoreModel::accountAdded);
        lookup->makeUpdate(coreModel.get(), &CoreModel::accountRemoved);
    }
    lookup->requestValue();
    return lookup;
}

} // namespace AddressLookups
