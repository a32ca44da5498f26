#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Calls the interface starts. GUI thread, except where said.
namespace CallRequests {
// mediaEncryption: None 0 (the configured one), Srtp 1, Zrtp 2, Dtls 3. headers: name to text value.
// localAddress: the account to call from; empty for the default account. A failure shows an error popup.
void createCall(const QString &sipAddress, const QVariantMap &options, int mediaEncryption,
                const QString &prepareTransfertAddress, const QVariantMap &headers, const QString &localAddress);
// A group call with this subject into which every address is invited. A failure shows an error popup.
void createGroupCall(const QString &subject, const QStringList &participantAddresses);
// Plays the key tone of the text's first character for 200 ms; returns once the engine has started it.
void playDtmf(const QString &dtmf);
} // namespace CallRequests
