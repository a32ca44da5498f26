#pragma once

// The one list of the domains' registrars: each domain registers its own native types for QML in its folder, and
// a new domain adds its registrar here.
namespace QmlTypeRegistry {
void registerDomainTypes();
} // namespace QmlTypeRegistry
