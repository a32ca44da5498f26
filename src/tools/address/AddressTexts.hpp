#pragma once

#include <QString>
#include <QVariantList>

// What the interface reads out of an address text without asking the engine.
namespace AddressTexts {
// The text without "sip:" and without what follows its last "@".
QString username(const QString &address);
bool isUsername(const QString &text);
// The address as a person reads it: letters beyond ASCII, which a URI carries escaped ("M%C3%BCller"), shown as
// themselves; escaped ASCII ("%40", "%20") stays escaped, so that no address can pass for another.
QString readable(const QString &address);
// The first "address" of the list's maps that contains the filter; the default one without filter or match.
QString addressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress);
} // namespace AddressTexts
