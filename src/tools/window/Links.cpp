#include "Links.hpp"

#include "tools/call/CallRequests.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace Links {

Action action(const QString &link) {
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("sip") || scheme == QLatin1String("sips"))
        return Action::Call;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return Action::Open;
    if (scheme == QLatin1String("mention"))
        return Action::Mention;
    return Action::Confirm;
}

bool open(const QString &link, bool confirmed) {
    switch (action(link)) {
    case Action::Call:
        CallRequests::createCall(link.trimmed(), {}, 0, {}, {}, {});
        return true;
    case Action::Open:
        return QDesktopServices::openUrl(QUrl(link.trimmed()));
    case Action::Mention:
        return false;
    case Action::Confirm:
        break;
    }
    return confirmed && QDesktopServices::openUrl(QUrl(link.trimmed()));
}

} // namespace Links
