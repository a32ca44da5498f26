#pragma once

// Each domain registers its native types for QML from its own folder: its registrar's file adds itself here as the
// program's library loads, and App runs them all before its first QML engine. A new domain touches no file outside
// its folder.
namespace QmlTypeRegistry {
using Registrar = void (*)();
// For a constant at file scope in the registrar's file; always true.
bool add(Registrar registrar);
void registerDomainTypes();
} // namespace QmlTypeRegistry
