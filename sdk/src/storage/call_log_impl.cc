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

// Meetings are not stored yet; a call log of a meeting finds none.
std::shared_ptr<ConferenceInfo> CallLogImpl::getConferenceInfo() const {
    return nullptr;
}

} // namespace storage

} // namespace parlovox
