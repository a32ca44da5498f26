#include "AddressKey.hpp"

#include "models/text/TextBridge.hpp"

#include <parlovox/address.hh>

namespace AddressKey {

QString of(const std::shared_ptr<const parlovox::Address> &address) {
    if (!address)
        return {};
    int port = address->getPort();
    const auto scheme = address->getScheme();
    if ((port == 5060 && scheme == "sip") || (port == 5061 && scheme == "sips"))
        port = 0;
    // The user part keeps its case; "@" and ":" cannot clash as the user is escaped in URI form.
    return TextBridge::toQString(address->getUsername()) + QLatin1Char('@') +
           TextBridge::toQString(address->getDomain()).toLower() + QLatin1Char(':') + QString::number(port);
}

} // namespace AddressKey
