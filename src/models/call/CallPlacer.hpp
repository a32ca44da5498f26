#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>

#include <parlovox/enums.hh>

namespace parlovox {
class Call;
} // namespace parlovox

// Outgoing calls. SDK thread.
namespace CallPlacer {
// Options: "localVideoEnabled" (false), "microEnabled" (true). The call goes through the account of localAddress,
// or the default account when it is empty. Before that account is registered the request waits for it (true, no
// error); a newer request replaces a waiting one, and one still waiting after waitTimeout() is dropped with a
// popup. A failure the user must read is written to errorMessage.
bool createCall(const QString &sipAddress, const QVariantMap &options, const QString &prepareTransfertAddress,
                const QHash<QString, QString> &headers, parlovox::MediaEncryption mediaEncryption,
                QString *errorMessage, const QString &localAddress);
std::chrono::milliseconds waitTimeout();
void setWaitTimeout(std::chrono::milliseconds timeout);
// Whether a call request is waiting for its account to register.
bool hasWaitingCall();
std::shared_ptr<parlovox::Call> callByRemoteAddress(const QString &address);
} // namespace CallPlacer
