#include "QmlTypeRegistry.hpp"

#include <vector>

namespace {

// Filled while the library loads, in an order nobody sets: a function's own list exists for the first registrar.
std::vector<QmlTypeRegistry::Registrar> &registrars() {
    static std::vector<QmlTypeRegistry::Registrar> list;
    return list;
}

} // namespace

bool QmlTypeRegistry::add(Registrar registrar) {
    registrars().push_back(registrar);
    return true;
}

void QmlTypeRegistry::registerDomainTypes() {
    // Order does not matter to QML.
    for (const auto registerTypes : registrars())
        registerTypes();
}
