#include "AccountSupport.hpp"

#include <QDebug>
#include <QLocale>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/presence.hh>

namespace AccountSupport {

std::string configAccountSection(const std::shared_ptr<parlovox::Account> &account) {
    if (account) {
        if (auto core = account->getCore()) {
            int index = 0;
            for (const auto &listed : core->getAccountList()) {
                if (listed == account)
                    return "proxy_" + std::to_string(index);
                ++index;
            }
        }
    }
    return "account";
}

QString displayNameOf(const std::shared_ptr<const parlovox::Address> &address) {
    if (!address)
        return QString();
    QString name = toQString(address->getDisplayName());
    if (name.isEmpty())
        name = toQString(address->getUsername());
    if (name.isEmpty())
        name = toQString(address->asStringUriOnly());
    return name;
}

std::shared_ptr<parlovox::PresenceModel> appPresenceToCorePresenceModel(const std::shared_ptr<parlovox::Core> &core,
                                                                        ParlovoxEnums::Presence presence,
                                                                        const QString &note) {
    using ParlovoxEnums::Presence;
    if (!core || presence == Presence::Undefined) {
        qWarning().noquote() << "[AccountSupport]: Trying to build PresenceModel from Undefined presence";
        return nullptr;
    }
    auto model = core->createPresenceModel();
    model->setBasicStatus(parlovox::PresenceModel::Open);
    switch (presence) {
    case Presence::Busy:
        model->setActivity(parlovox::PresenceActivity::Busy, "busy");
        break;
    case Presence::DoNotDisturb:
        model->setActivity(parlovox::PresenceActivity::DoNotDisturb, "dnd");
        break;
    case Presence::Offline:
        model->setActivity(parlovox::PresenceActivity::Offline, "offline");
        break;
    case Presence::Away:
        model->setActivity(parlovox::PresenceActivity::Away, "away");
        break;
    default:
        break;
    }
    if (!note.isEmpty()) {
        const std::string lang = toStdString(QLocale().name().left(2));
        if (auto service = model->getNthService(0))
            service->addNote(core->createPresenceNote(toStdString(note), lang));
    }
    return model;
}

ParlovoxEnums::Presence corePresenceModelToAppPresence(const std::shared_ptr<const parlovox::PresenceModel> &model) {
    using ParlovoxEnums::Presence;
    if (!model || model->getBasicStatus() != parlovox::PresenceModel::Open)
        return Presence::Undefined;
    const auto activity = model->getActivity();
    if (!activity)
        return Presence::Online;
    switch (activity->getType()) {
    case parlovox::PresenceActivity::Busy:
        return Presence::Busy;
    case parlovox::PresenceActivity::Away:
        return Presence::Away;
    case parlovox::PresenceActivity::Offline:
        return Presence::Offline;
    case parlovox::PresenceActivity::DoNotDisturb:
        return Presence::DoNotDisturb;
    default:
        qWarning().noquote() << "[AccountSupport]: unhandled core activity type :" << activity->getType();
        return Presence::Undefined;
    }
}

bool dndEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return config && config->getInt("ui", "do_not_disturb", 0) != 0;
}

void enableRinging(const std::shared_ptr<parlovox::Config> &config, bool enable) {
    if (config)
        config->setInt("sound", "disable_ringing", enable ? 0 : 1);
}

void setDisableMeetingsFeature(const std::shared_ptr<parlovox::Config> &config, bool disable) {
    if (config)
        config->setBool("ui", "disable_meetings_feature", disable);
}

} // namespace AccountSupport
