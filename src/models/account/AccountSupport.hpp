#pragma once

#include "models/text/TextBridge.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QString>

#include <memory>
#include <string>

namespace parlovox {
class Account;
class Address;
class Config;
class Core;
class PresenceModel;
} // namespace parlovox

// Engine-side helpers the account classes share: names of the account's configuration sections, presence
// documents and the settings an account change touches. SDK thread only.
namespace AccountSupport {

// The program's one conversion of engine texts.
inline QString toQString(const std::string &text) {
    return TextBridge::toQString(text);
}
inline std::string toStdString(const QString &text) {
    return TextBridge::toStdString(text);
}

// "proxy_<n>", n the account's position in the core's list; "account" when it is not listed.
std::string configAccountSection(const std::shared_ptr<parlovox::Account> &account);

// The display name, else the user name, else the URI of the address; empty without address.
QString displayNameOf(const std::shared_ptr<const parlovox::Address> &address);

// Null for Undefined.
std::shared_ptr<parlovox::PresenceModel> appPresenceToCorePresenceModel(const std::shared_ptr<parlovox::Core> &core,
                                                                        ParlovoxEnums::Presence presence,
                                                                        const QString &note);
ParlovoxEnums::Presence corePresenceModelToAppPresence(const std::shared_ptr<const parlovox::PresenceModel> &model);

// Program settings the account code reads or writes: "ui/do_not_disturb", "sound/disable_ringing",
// "ui/disable_meetings_feature". Kept with the engine configuration the settings model reads.
bool dndEnabled(const std::shared_ptr<parlovox::Config> &config);
void enableRinging(const std::shared_ptr<parlovox::Config> &config, bool enable);
void setDisableMeetingsFeature(const std::shared_ptr<parlovox::Config> &config, bool disable);

} // namespace AccountSupport
