#pragma once

#include <memory>
#include <string>

#include <parlovox/chat_params.hh>

namespace parlovox {

class Account;

// What a conference or a chat room is asked to be (Core::createConferenceParams, then Core::createChatRoom).
class ConferenceParams {
public:
    // Makes getChatParams non-null. For a group call: the focus makes it a conversation with the same members,
    // end-to-end encrypted at security level 2.
    void enableChat(bool enabled) {
        if (enabled && !mChat)
            mChat = std::make_shared<ChatParams>();
        mChatEnabled = enabled;
    }
    bool chatEnabled() const { return mChatEnabled; }
    // Media of a group call: the focus mixes the audio and forwards each member's VP8 video (or screen share) to the
    // others.
    void enableVideo(bool enabled) { mVideo = enabled; }
    bool videoEnabled() const { return mVideo; }
    void enableAudio(bool enabled) { mAudio = enabled; }
    bool audioEnabled() const { return mAudio; }
    // false: one-to-one.
    void enableGroup(bool enabled) { mGroup = enabled; }
    bool groupEnabled() const { return mGroup; }
    void setSubject(const std::string &subject) { mSubject = subject; }
    std::string getSubject() const { return mSubject; }
    // Null: the default account.
    void setAccount(std::shared_ptr<Account> account) { mAccount = std::move(account); }
    std::shared_ptr<Account> getAccount() const { return mAccount; }
    // 0 None, 1 PointToPoint, 2 EndToEnd.
    void setSecurityLevel(int level) { mSecurityLevel = level; }
    int getSecurityLevel() const { return mSecurityLevel; }
    // Null until chat is enabled.
    std::shared_ptr<ChatParams> getChatParams() const { return mChatEnabled ? mChat : nullptr; }

private:
    bool mChatEnabled = false;
    bool mVideo = false;
    bool mAudio = true;
    bool mGroup = false;
    std::string mSubject;
    std::shared_ptr<Account> mAccount;
    int mSecurityLevel = 0;
    std::shared_ptr<ChatParams> mChat;
};

} // namespace parlovox
