#pragma once

#include <memory>
#include <optional>
#include <string>

#include <sofia-sip/nua.h>
#include <sofia-sip/sip.h>

#include <parlovox/call.hh>

namespace parlovox::call {

class CallImpl;

// The transfers of one call: the REFERs it sends and the NOTIFYs that tell how they go, the REFERs it receives,
// and the NOTIFYs it sends its own referrer about the call made for it.
class CallTransfer {
public:
    using State = Call::State;

    // What a received REFER asks for.
    struct Referral {
        std::shared_ptr<Address> target;
        // The dialog the new call takes over (Replaces); empty when none.
        std::string replaces;
    };

    State state() const { return mState; }
    // The call a REFER of ours asked to be replaced, told when the transfer ends; null when none.
    std::shared_ptr<CallImpl> replaced() const { return mReplaced.lock(); }

    // A Refer-To URI asking its receiver to call uri in place of the dialog of handle; empty while that dialog has no
    // tags of both sides yet.
    static std::string replacingTarget(const std::string &uri, nua_handle_t *handle);
    // Sends a REFER on handle to target, from referrer (a name-addr: our identity, or the stack would name its
    // own address); an empty referrer sends none.
    void refer(nua_handle_t *handle, const std::string &target, const std::string &referrer);
    // The same for a target made by replacingTarget: replaced is the call it replaces, ended when it took.
    void referReplacing(nua_handle_t *handle, const std::string &target, const std::string &referrer,
                        const std::weak_ptr<CallImpl> &replaced);
    // A REFER of ours failed.
    void referRefused();
    // The state a NOTIFY of our REFER reports, when it is a new one.
    std::optional<State> onNotify(const sip_t *sip);
    // The target and Replaces of a received REFER; nothing when it names no address.
    static std::optional<Referral> readRefer(const sip_t *sip);

    // This call was asked for by a REFER of referrer, which hears of its progress.
    void setReferrer(const std::weak_ptr<CallImpl> &referrer) { mReferrer = referrer; }
    // Tells the referrer, by a NOTIFY with a sipfrag, that this call reached state (ending for reason).
    void tellReferrer(State state, Reason reason);

private:
    State mState = State::Idle;
    std::weak_ptr<CallImpl> mReplaced;
    std::weak_ptr<CallImpl> mReferrer;
    std::string mLastFragment;
};

} // namespace parlovox::call
