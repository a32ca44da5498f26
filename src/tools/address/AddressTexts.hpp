#pragma once

#include <QString>
#include <QVariantList>

// What the interface reads out of an address text without asking the engine.
namespace AddressTexts {
// The text without "sip:" and without what follows its last "@".
QString username(const QString &address);
bool isUsername(const QString &text);
// The first "address" of the list's maps that contains the filter; the default one without filter or match.
QString addressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress);
} // namespace AddressTexts
