#pragma once

#include <QString>

#include <list>
#include <memory>

namespace parlovox {
class Address;
class Call;
class ChatRoom;
class ConferenceParams;
} // namespace parlovox

class CallModel;

// Chat rooms with an address, with the other side of a call or with a group: the existing one, or a new one whose
// encryption follows the account's secure or interoperable mode. SDK thread.
namespace ChatRoomFinder {
// One-to-one parameters for the call's account (or the default account), or null when none fits.
std::shared_ptr<parlovox::ConferenceParams> chatRoomParams(const std::shared_ptr<parlovox::Call> &call,
                                                           std::shared_ptr<parlovox::Address> remoteAddress);
bool isEndToEndEncryptedChatAvailable();
// Both creations remember what they asked for as the engine host's room in creation, null included.
std::shared_ptr<parlovox::ChatRoom> createChat(const std::shared_ptr<parlovox::Address> &remoteAddress);
std::shared_ptr<parlovox::ChatRoom> createGroupChat(const QString &subject,
                                                    const std::list<std::shared_ptr<parlovox::Address>> &participants);
std::shared_ptr<parlovox::ChatRoom> createCurrentCallChat(const std::shared_ptr<CallModel> &callModel);
// Cleans remoteAddress itself before the search.
std::shared_ptr<parlovox::ChatRoom> lookupChatForAddress(const std::shared_ptr<parlovox::Address> &remoteAddress);
std::shared_ptr<parlovox::ChatRoom> lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel);
} // namespace ChatRoomFinder
