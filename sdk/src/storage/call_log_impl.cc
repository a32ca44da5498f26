#include "storage/call_log_impl.hh"

namespace parlovox {

CallLog::~CallLog() = default;

namespace storage {

CallLogImpl::CallLogImpl(Call::Dir dir, std::shared_ptr<const Address> from, std::shared_ptr<const Address> to)
    : mDir(dir == Call::Dir::Incoming ? Call::Dir::Incoming : Call::Dir::Outgoing), mFrom(std::move(from)),
      mTo(std::move(to)) {}

std::shared_ptr<const Address> CallLogImpl::getRemoteAddress() const {
    return mDir == Call::Dir::Incoming ? mFrom : mTo;
}

std::shared_ptr<const Address> CallLogImpl::getLocalAddress() const {
    return mDir == Call::Dir::Incoming ? mTo : mFrom;
}

// A call to a meeting has the conference's address as its remote one.
std::shared_ptr<ConferenceInfo> CallLogImpl::getConferenceInfo() const {
    return mMeetingOf && *mMeetingOf ? (*mMeetingOf)(getRemoteAddress()) : nullptr;
}

} // namespace storage

} // namespace parlovox
