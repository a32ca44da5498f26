/*
 * Creates a group call in two steps that share one errorMessage: first the conference itself, then
 * a single invitation for the participants that could be read from text. Both functions check that
 * they run in the SDK thread and fetch the core anew. A failure is logged or given a text close to
 * where it happens, and the later step only adds a text where the earlier one left none.
 */
#include "GroupCallPlacer.hpp"

#include "Thread.hpp"
#include "models/address/AddressInterpreter.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QCoreApplication>
#include <QDebug>

#include <list>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>

namespace {
QString context(const char *function) {
    return QStringLiteral("[%1]: %2").arg(QLatin1String("ToolModel"), QString::fromLatin1(function));
}
} // namespace

namespace GroupCallPlacer {

std::shared_ptr<parlovox::Conference> createConference(const QString &subject, QString *errorMessage) {
    Thread::mustBeInParlovoxThread(context(Q_FUNC_INFO));
    auto core = CoreModel::getInstanceCore();
    // Returns without a text, so createGroupCall supplies its general creation error.
    if (!core)
        return nullptr;
    auto params = core->createConferenceParams(nullptr);
    params->enableVideo(true);
    auto account = core->getDefaultAccount();
    if (!account) {
        qWarning().noquote() << QStringLiteral("[ToolModel] No default account found, can't create group call");
        if (errorMessage)
            *errorMessage = QCoreApplication::translate("ToolModel", "group_call_error_no_account");
        return nullptr;
    }
    params->setAccount(account);
    params->setSubject(TextBridge::toStdString(subject));
    const auto settings = SettingsModel::getInstance();
    // When there is no settings instance the level is 1, the same as with the setting switched
    // off.
    params->setSecurityLevel(settings && settings->getCreateEndToEndEncryptedMeetingsAndGroupCalls() ? 2 : 1);
    params->enableChat(true);
    return core->createConferenceWithParams(params);
}

bool createGroupCall(const QString &subject, const QStringList &participantAddresses, QString *errorMessage) {
    Thread::mustBeInParlovoxThread(context(Q_FUNC_INFO));
    auto conference = createConference(subject, errorMessage);
    if (!conference) {
        qWarning().noquote() << QStringLiteral("[ToolModel] Could not create group call");
        // The more precise no-account text survives here, because only an empty message is filled.
        // That relies on the caller passing in an empty string.
        if (errorMessage && errorMessage->isEmpty())
            *errorMessage = QCoreApplication::translate("ToolModel", "group_call_error_creation");
        return false;
    }
    auto core = CoreModel::getInstanceCore();
    auto params = core->createCallParams(nullptr);
    params->enableVideo(true);
    // Video is enabled but only received: the invitation does not offer a picture from this side.
    params->setVideoDirection(parlovox::MediaDirection::RecvOnly);
    std::list<std::shared_ptr<parlovox::Address>> addresses;
    // A null result drops the entry without a log. If no text can be read, the invitation is still
    // made with an empty list and its result decides.
    for (const auto &text : participantAddresses)
        if (auto address = AddressInterpreter::interpret(text))
            addresses.push_back(address);
    if (conference->inviteParticipants(addresses, params) != 0) {
        qWarning().noquote() << QStringLiteral("[ToolModel] Failed to invite participants into group call");
        if (errorMessage)
            *errorMessage = QCoreApplication::translate("ToolModel", "group_call_error_participants_invite");
        return false;
    }
    return true;
}

} // namespace GroupCallPlacer
