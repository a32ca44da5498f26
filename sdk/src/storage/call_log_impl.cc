#include "storage/call_log_impl.hh"

#include <parlovox/address.hh>

#include "meeting/conference_info_impl.hh"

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

void CallLogImpl::setDir(Call::Dir dir) {
    const auto wanted = dir == Call::Dir::Incoming ? Call::Dir::Incoming : Call::Dir::Outgoing;
    if (wanted == mDir)
        return;
    mDir = wanted;
    std::swap(mFrom, mTo);
}

// A call to a meeting has the conference's address as its remote one. A group call started on the spot has no
// stored meeting: what the history knows of it is its address and its subject.
std::shared_ptr<ConferenceInfo> CallLogImpl::getConferenceInfo() const {
    if (auto stored = mMeetingOf && *mMeetingOf ? (*mMeetingOf)(getRemoteAddress()) : nullptr)
        return stored;
    const auto remote = getRemoteAddress();
    if (!mConference || mConferenceSubject.empty() || !remote)
        return nullptr;
    // The focus calls from the conference's address marked as a focus: the conference itself goes unmarked.
    auto uri = remote->clone();
    uri->removeUriParam("isfocus");
    auto info = std::make_shared<meeting::ConferenceInfoImpl>();
    info->setUri(std::move(uri));
    info->setSubject(mConferenceSubject);
    return info;
}

} // namespace storage

} // namespace parlovox
