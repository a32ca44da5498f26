#pragma once

#include <QString>

class VariantObject;

namespace LocalAccountLookup {
// A new AccountGui of the local account of this address, undefined when it is none of them. GUI thread.
VariantObject *find(const QString &address);
} // namespace LocalAccountLookup
