#pragma once

#include <QString>

class VariantObject;

// Address look-ups answered in the SDK thread: the returned object's value fills in later. GUI thread.
namespace AddressLookups {
// The picture of the contact of this address; asked again when such a contact is created, removed or changed.
VariantObject *findAvatarByAddress(const QString &address);
// A new FriendGui of the contact of this address, through the caches, the core and the directories; no value when
// none is known (yet) or the engine is off. Asked again when such a contact is created, removed or changed.
VariantObject *findFriendByAddress(const QString &address);
// The security level of the contact's devices at this address, or of all its devices; no value without contact.
VariantObject *getFriendAddressSecurityLevel(const QString &address);
VariantObject *getFriendSecurityLevel(const QString &address);
// The user part shows until the engine has the name; null for an address of nothing but "sip".
VariantObject *displayName(const QString &address);
// The address as the engine reads it; a full address gets at most its missing scheme, without the engine.
VariantObject *interpretUrl(const QString &uri);
// No value until the engine has answered, so that a view can wait for the answer, whichever it is.
VariantObject *isMe(const QString &address);
VariantObject *isLocal(const QString &address);
// Whether the engine has any account; followed as accounts are added and removed.
VariantObject *haveAccount();
} // namespace AddressLookups
