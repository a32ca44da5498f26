#pragma once

#include "models/tool/ParlovoxEnums.hpp"

#include <QString>
#include <QVariantMap>

// The maps the contact and account pages show in their lists.
namespace ContactVariants {
// {"label", "address"}
QVariantMap friendAddress(const QString &label, const QString &address);
// {"name", "address", "securityLevel"}
QVariantMap friendDevice(const QString &name, const QString &address, ParlovoxEnums::SecurityLevel level);
// {"flag", "text"}
QVariantMap dialPlan(const QString &flag, const QString &text);
} // namespace ContactVariants
