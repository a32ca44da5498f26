#pragma once

#include <memory>
#include <vector>

#include <parlovox/core.hh>

#include "conference/conference_host.hh"
#include "conference/conference_impl.hh"

namespace parlovox::conference {

// The conferences of one core: made by createConferenceWithParams, or met as a call from a focus. Watches the
// core's calls to tie each call from a focus to its conference.
class ConferenceManager final : public CoreListener {
public:
    explicit ConferenceManager(ConferenceHost &host) : mHost(host) {}
    ~ConferenceManager() override;

    // Null when the account has no audio-video conference factory.
    std::shared_ptr<Conference> create(std::shared_ptr<ConferenceParams> params, const std::shared_ptr<Account> &account);
    std::shared_ptr<Conference> conferenceOf(const std::shared_ptr<Call> &call) const;
    void stackStopping();

    void onCallCreated(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call) override;
    void onCallStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, Call::State state,
                            const std::string &message) override;

private:
    ConferenceHost &mHost;
    std::vector<std::shared_ptr<ConferenceImpl>> mConferences;
};

} // namespace parlovox::conference
