#include "GroupCalls.hpp"

#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QDebug>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

namespace GroupCalls {

std::shared_ptr<parlovox::Conference> create(const QString &subject, QString *errorMessage) {
    auto core = CoreModel::getInstance()->getCore();
    if (!core)
        return nullptr;
    auto params = core->createConferenceParams(nullptr);
    params->enableVideo(true);
    auto account = core->getDefaultAccount();
    if (!account) {
        qWarning().noquote() << "[ToolModel]: No default account found, can't create group call";
        if (errorMessage)
            *errorMessage = QCoreApplication::translate("ToolModel", "group_call_error_no_account");
        return nullptr;
    }
    params->setAccount(account);
    params->setSubject(Utils::toStdString(subject));
    const bool endToEnd = SettingsModel::getInstance()->getCreateEndToEndEncryptedMeetingsAndGroupCalls();
    params->setSecurityLevel(endToEnd ? 2 : 1);
    params->enableChat(true);
    return core->createConferenceWithParams(params);
}

bool isLocal(const std::shared_ptr<parlovox::Conference> &conference,
             const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    if (!conference || !device || !device->getAddress())
        return false;
    auto me = conference->getMe();
    auto account = me ? ToolModel::findAccount(me->getAddress()) : nullptr;
    auto contact = account ? account->getContactAddress() : nullptr;
    // The focus names a device by the contact its session came from, with transport parameters of its own.
    return contact && contact->weakEqual(device->getAddress());
}

} // namespace GroupCalls
