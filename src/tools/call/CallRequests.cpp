/*
 * Starts calls, group calls and key tones by handing the work to the SDK thread. Both call
 * functions take the same path: copies of the arguments go over, ToolModel tries to place the
 * call, and a text comes back, which opens an error popup unless it is empty. The key tone returns
 * no text; it waits for a shared flag while the event loop keeps running. Without a CoreModel
 * nothing is started and no popup appears.
 */
#include "CallRequests.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/window/InformationPopup.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>

#include <atomic>
#include <memory>

#include <parlovox/core.hh>

namespace {
// For the log only: 2 gives "Zrtp", while a number outside the table, such as 7, is written as "7"
// and never used as an index.
QString encryptionName(int encryption) {
    static const char *const Names[] = {"None", "Srtp", "Zrtp", "Dtls"};
    return encryption >= 0 && encryption < 4 ? QString::fromLatin1(Names[encryption]) : QString::number(encryption);
}
} // namespace

namespace CallRequests {

void createCall(const QString &sipAddress, const QVariantMap &options, int mediaEncryption,
                const QString &prepareTransfertAddress, const QVariantMap &headers, const QString &localAddress) {
    qInfo().noquote() << QStringLiteral("[Utils] create call with uri :") << sipAddress
                      << encryptionName(mediaEncryption);
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // No choice: the encryption the settings show, saved or not.
    if (mediaEncryption == static_cast<int>(ParlovoxEnums::MediaEncryption::None))
        if (const auto settings = App::getInstance() ? App::getInstance()->getSettings() : nullptr)
            mediaEncryption = settings->getMediaEncryption().value(QStringLiteral("id")).toInt();
    // Turned into texts before the work leaves this thread; a value that has no text form becomes
    // an empty one.
    QHash<QString, QString> headerTexts;
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        headerTexts.insert(header.key(), header.value().toString());
    // The answer is the text of the failure the user must read; empty when the call is placed or waits.
    CrossThread::request(
        coreModel.get(),
        [sipAddress, options, mediaEncryption, prepareTransfertAddress, headerTexts, localAddress]() {
            // None arrives here only if the settings say so or there were no settings to ask; a
            // None from the caller has been replaced above.
            const auto encryption = ParlovoxEnums::toSdk(static_cast<ParlovoxEnums::MediaEncryption>(mediaEncryption));
            QString message;
            if (ToolModel::createCall(sipAddress, options, prepareTransfertAddress, headerTexts, encryption, &message,
                                      localAddress))
                return QString();
            // An empty reply stands for success, so a failure that brings no message needs the
            // general text or the user would see nothing.
            return message.isEmpty()
                       ? QCoreApplication::translate("Utils", "information_popup_call_not_created_message")
                       : message;
        },
        CrossThread::ReplyGuard(QCoreApplication::instance()),
        [](const QString &failure) {
            if (!failure.isEmpty())
                InformationPopup::show(QCoreApplication::translate("Utils", "information_popup_error_title"), failure,
                                       false, nullptr);
        });
}

void createGroupCall(const QString &subject, const QStringList &participantAddresses) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    CrossThread::request(
        coreModel.get(),
        [subject, participantAddresses]() {
            QString message;
            // Same convention as in createCall(): empty for success, otherwise the text for the
            // popup.
            if (ToolModel::createGroupCall(subject, participantAddresses, &message))
                return QString();
            return message.isEmpty()
                       ? QCoreApplication::translate("Utils", "information_popup_group_call_not_created_message")
                       : message;
        },
        CrossThread::ReplyGuard(QCoreApplication::instance()),
        [](const QString &failure) {
            if (!failure.isEmpty())
                InformationPopup::show(QCoreApplication::translate("Utils", "information_popup_error_title"), failure,
                                       false, nullptr);
        });
}

void playDtmf(const QString &dtmf) {
    const auto coreModel = CoreModel::getInstance();
    if (dtmf.isEmpty() || !coreModel)
        return;
    const char key = dtmf.at(0).toLatin1();
    // Shared with the posted work, which may run only after the deadline has passed and this
    // function has returned; a local flag would be gone by then.
    auto done = std::make_shared<std::atomic_bool>(false);
    CrossThread::post(coreModel.get(), [key, done]() {
        if (const auto model = CoreModel::getInstance())
            if (const auto core = model->getCore())
                core->playDtmf(key, 200);
        // Set even when there was no core to play the tone, so that the wait does not run to its
        // deadline for nothing.
        done->store(true);
    });
    // The engine thread answers at once; the bound only keeps a stopped engine from freezing the interface.
    const QDeadlineTimer deadline(2000);
    // User input is among the events handled here, so other handlers, even another playDtmf(), can
    // run before this call returns. Each turn handles events for up to about 10 ms, then looks at
    // the flag again.
    while (!done->load() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace CallRequests
