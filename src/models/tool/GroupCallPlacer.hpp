#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace parlovox {
class Conference;
} // namespace parlovox

// Group calls: a conference on the default account's conference server, into which the server calls the
// participants. SDK thread.
namespace GroupCallPlacer {
// Video and chat on, the subject as given, end-to-end security when the setting asks for it. Null when there is no
// default account (with its text in errorMessage, when given) or when the engine refuses the conference.
std::shared_ptr<parlovox::Conference> createConference(const QString &subject, QString *errorMessage);
// The conference, then every address that can be interpreted invited into it with video call parameters; the ones
// that cannot are left out. False, with the text for the user in errorMessage, when either step fails; a conference
// whose invitation failed stays.
bool createGroupCall(const QString &subject, const QStringList &participantAddresses, QString *errorMessage);
} // namespace GroupCallPlacer
