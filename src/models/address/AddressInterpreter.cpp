#include "AddressInterpreter.hpp"

#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QStringList>

#include <parlovox/address.hh>
#include <parlovox/core.hh>

std::shared_ptr<parlovox::Address> AddressInterpreter::interpret(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return nullptr;
    if (auto interpreted = core->interpretUrl(TextBridge::toStdString(address), false))
        return interpreted;
    // The core may refuse what it would take without the scheme; only a lower-case "sip:" is retried.
    QStringList parts = address.split(QLatin1Char(':'));
    if (!parts.isEmpty() && parts.first() == QLatin1String("sip")) {
        parts.removeFirst();
        return core->interpretUrl(TextBridge::toStdString(parts.join(QLatin1Char(':'))), false);
    }
    return nullptr;
}
