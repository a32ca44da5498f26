/*
 * Packs contact and dial plan values into maps whose keys are the names the interface reads, so
 * renaming a key must be matched there.
 */
#include "ContactVariants.hpp"

namespace ContactVariants {

QVariantMap friendAddress(const QString &label, const QString &address) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("address"), address}};
}

QVariantMap friendDevice(const QString &name, const QString &address, ParlovoxEnums::SecurityLevel level) {
    // The enum needs fromValue to be stored in a QVariant under its own type.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("address"), address},
            {QStringLiteral("securityLevel"), QVariant::fromValue(level)}};
}

QVariantMap dialPlan(const QString &flag, const QString &text) {
    return {{QStringLiteral("flag"), flag}, {QStringLiteral("text"), text}};
}

} // namespace ContactVariants
