#include "PresenceLook.hpp"

#include "StyleReader.hpp"

#include <QCoreApplication>

using ParlovoxEnums::Presence;
using ParlovoxEnums::RegistrationState;

namespace {
// One row a presence: the style's colour, the icon set's entry and the status text's id (context "Utils").
struct PresenceRow {
    Presence presence;
    const char *colorName;
    const char *iconName;
    const char *statusId;
};
const PresenceRow PresenceRows[] = {
    {Presence::Online, "success_500_main", "presenceOnline",
     QT_TRANSLATE_NOOP("Utils", "contact_presence_status_available")},
    {Presence::Busy, "danger_500_main", "presenceBusy", QT_TRANSLATE_NOOP("Utils", "contact_presence_status_busy")},
    {Presence::DoNotDisturb, "danger_500_main", "presenceDoNotDisturb",
     QT_TRANSLATE_NOOP("Utils", "contact_presence_status_do_not_disturb")},
    {Presence::Offline, "main2_600", "presenceOffline", QT_TRANSLATE_NOOP("Utils", "contact_presence_status_offline")},
    {Presence::Away, "warning_500_main", "presenceAway", QT_TRANSLATE_NOOP("Utils", "contact_presence_status_away")},
};

// A registered account shows no icon.
struct RegistrationRow {
    RegistrationState state;
    const char *iconName;
};
const RegistrationRow RegistrationRows[] = {
    {RegistrationState::None, "registrationDeactivated"},  {RegistrationState::Cleared, "registrationDeactivated"},
    {RegistrationState::Progress, "registrationProgress"}, {RegistrationState::Refreshing, "registrationProgress"},
    {RegistrationState::Failed, "registrationError"},
};

// Null for Undefined and any value outside the enumeration.
const PresenceRow *rowOf(Presence presence) {
    for (const PresenceRow &row : PresenceRows)
        if (row.presence == presence)
            return &row;
    return nullptr;
}
} // namespace

namespace PresenceLook {

QColor color(Presence presence) {
    const PresenceRow *row = rowOf(presence);
    return row ? StyleReader::color(QLatin1String(row->colorName)) : QColor(0, 0, 0, 0);
}

QUrl icon(Presence presence) {
    const PresenceRow *row = rowOf(presence);
    return row ? StyleReader::iconUrl(QLatin1String(row->iconName)) : QUrl();
}

QString status(Presence presence) {
    const PresenceRow *row = rowOf(presence);
    return row ? QCoreApplication::translate("Utils", row->statusId) : QString();
}

QUrl registrationStateIcon(RegistrationState state) {
    for (const RegistrationRow &row : RegistrationRows)
        if (row.state == state)
            return StyleReader::iconUrl(QLatin1String(row.iconName));
    return QUrl();
}

} // namespace PresenceLook
