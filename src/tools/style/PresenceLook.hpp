#pragma once

#include "models/tool/ParlovoxEnums.hpp"

#include <QColor>
#include <QString>
#include <QUrl>

// How a presence and a registration state look: the style's colours and icons and the texts. GUI thread.
namespace PresenceLook {
QColor color(ParlovoxEnums::Presence presence);
QUrl icon(ParlovoxEnums::Presence presence);
QString status(ParlovoxEnums::Presence presence);
QUrl registrationStateIcon(ParlovoxEnums::RegistrationState state);
} // namespace PresenceLook
