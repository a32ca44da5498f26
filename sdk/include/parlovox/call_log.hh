#pragma once

#include <ctime>
#include <memory>
#include <string>

#include <parlovox/call.hh>

namespace parlovox {

class Address;
class ConferenceInfo;

// The history entry of one call, kept from the call's creation on and across restarts. One object per entry:
// every list and callback hands out the same shared_ptr while it is alive.
class CallLog {
public:
    virtual ~CallLog();

    CallLog(const CallLog &) = delete;
    CallLog &operator=(const CallLog &) = delete;

    // SIP Call-ID of the dialog; empty until the call has one.
    virtual std::string getCallId() const = 0;
    // Outgoing or Incoming, never anything else.
    virtual Call::Dir getDir() const = 0;
    // Aborted while the call is still going on; its outcome once it has ended.
    virtual Call::Status getStatus() const = 0;
    virtual time_t getStartDate() const = 0;
    // Seconds of conversation, 0 for a call never answered.
    virtual int getDuration() const = 0;
    // 0-5 rating of the call's media, 0 when nothing was measured.
    virtual float getQuality() const = 0;
    virtual bool isVideoEnabled() const = 0;

    virtual std::shared_ptr<const Address> getFromAddress() const = 0;
    virtual std::shared_ptr<const Address> getToAddress() const = 0;
    // The peer: To of an outgoing call, From of an incoming one.
    virtual std::shared_ptr<const Address> getRemoteAddress() const = 0;
    // Own identity: From of an outgoing call, To of an incoming one.
    virtual std::shared_ptr<const Address> getLocalAddress() const = 0;

    virtual bool wasConference() const = 0;
    // Null when the call belongs to no stored meeting.
    virtual std::shared_ptr<ConferenceInfo> getConferenceInfo() const = 0;

protected:
    CallLog() = default;
};

} // namespace parlovox
