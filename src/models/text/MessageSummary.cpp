/*
 * Walks a list of contents in order and returns the first one that can speak for the whole,
 * collecting file names on the way as a fallback. Both entry points check the thread and then
 * share summaryOf, which calls itself for multipart contents. The message travels along only for
 * judging an invitation against it.
 */
#include "MessageSummary.hpp"

#include "DateTexts.hpp"
#include "TextBridge.hpp"
#include "Thread.hpp"
#include "models/meeting/ReceivedInvitation.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <parlovox/chat_message.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/factory.hh>

namespace {
// Gives an empty text when there is no conference info or its state has no wording here; summaryOf
// then goes on to the next content.
QString invitationText(const std::shared_ptr<parlovox::Content> &content,
                       const std::shared_ptr<parlovox::ChatMessage> &message) {
    auto info = parlovox::Factory::get()->createConferenceInfoFromIcalendarContent(content);
    // Comes before the null test: the outcome is asked for even when no conference info could be
    // made.
    const QString ignored = ReceivedInvitation::ignoredText(ReceivedInvitation::outcomeOf(info, message));
    if (!ignored.isEmpty())
        return ignored;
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
        // The recurrence id is a time in seconds since the epoch that names the occurrence; 0
        // counts as one, a negative id does not.
        return text + QStringLiteral(" : ") +
               DateTexts::current().formatDate(QDateTime::fromSecsSinceEpoch(qint64(info->getRecurrenceId())));
    }
    }
    return {};
}

// message: the one the contents belong to, null for contents outside any message.
QString summaryOf(const std::list<std::shared_ptr<parlovox::Content>> &contents,
                  const std::shared_ptr<parlovox::ChatMessage> &message) {
    QStringList fileNames;
    for (const auto &content : contents) {
        if (!content)
            continue;
        // A text ends the walk even after files: "a.png" followed by the text "Look" gives "Look".
        if (content->isText())
            return TextBridge::toQString(content->getUtf8Text());
        if (content->isVoiceRecording())
            return QCoreApplication::translate("ToolModel", "voice_recording_duration")
                .arg(DateTexts::current().formatDuration(content->getFileDuration()));
        // Tested before isIcalendar, so a calendar content that also counts as a file is listed by
        // name. Two files alone give "a.png, b.pdf".
        if (content->isFile() || content->isFileTransfer() || content->isFileEncrypted()) {
            fileNames << TextBridge::toQString(content->getName());
            continue;
        }
        if (content->isIcalendar()) {
            const QString text = invitationText(content, message);
            if (!text.isEmpty())
                return text;
            continue;
        }
        if (content->isMultipart()) {
            // The parts are read by the same rules; when they yield nothing, the walk goes on.
            const QString text = summaryOf(content->getParts(), message);
            if (!text.isEmpty())
                return text;
        }
    }
    return fileNames.join(QStringLiteral(", "));
}
} // namespace

namespace MessageSummary {

QString fromContents(const std::list<std::shared_ptr<parlovox::Content>> &contents) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[ToolModel]: %1").arg(Q_FUNC_INFO));
    return summaryOf(contents, nullptr);
}

QString fromMessage(const std::shared_ptr<parlovox::ChatMessage> &message) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[ToolModel]: %1").arg(Q_FUNC_INFO));
    return message ? summaryOf(message->getContents(), message) : QString();
}

} // namespace MessageSummary
