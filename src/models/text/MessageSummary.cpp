#include "MessageSummary.hpp"

#include "DateTexts.hpp"
#include "TextBridge.hpp"
#include "Thread.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/factory.hh>

namespace {
QString invitationText(const std::shared_ptr<parlovox::Content> &content) {
    auto info = parlovox::Factory::get()->createConferenceInfoFromIcalendarContent(content);
    if (!info)
        return {};
    switch (info->getState()) {
    case parlovox::ConferenceInfo::State::New:
        return QCoreApplication::translate("ToolModel", "conference_invitation");
    case parlovox::ConferenceInfo::State::Updated:
        return QCoreApplication::translate("ToolModel", "conference_invitation_updated");
    case parlovox::ConferenceInfo::State::Cancelled: {
        const QString text = QCoreApplication::translate("ToolModel", "conference_invitation_cancelled");
        // A cancelled occurrence leaves the others standing: the line says which one is off.
        if (info->getRecurrenceId() < 0)
            return text;
        return text + QStringLiteral(" : ") +
               DateTexts::current().formatDate(QDateTime::fromSecsSinceEpoch(qint64(info->getRecurrenceId())));
    }
    }
    return {};
}
} // namespace

namespace MessageSummary {

QString fromContents(const std::list<std::shared_ptr<parlovox::Content>> &contents) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[ToolModel]: %1").arg(Q_FUNC_INFO));
    QStringList fileNames;
    for (const auto &content : contents) {
        if (!content)
            continue;
        if (content->isText())
            return TextBridge::toQString(content->getUtf8Text());
        if (content->isVoiceRecording())
            return QCoreApplication::translate("ToolModel", "voice_recording_duration")
                .arg(DateTexts::current().formatDuration(content->getFileDuration()));
        if (content->isFile() || content->isFileTransfer() || content->isFileEncrypted()) {
            fileNames << TextBridge::toQString(content->getName());
            continue;
        }
        if (content->isIcalendar()) {
            const QString text = invitationText(content);
            if (!text.isEmpty())
                return text;
            continue;
        }
        if (content->isMultipart()) {
            const QString text = fromContents(content->getParts());
            if (!text.isEmpty())
                return text;
        }
    }
    return fileNames.join(QStringLiteral(", "));
}

} // namespace MessageSummary
