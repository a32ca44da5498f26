#pragma once

#include <memory>
#include <vector>

#include <parlovox/core.hh>

#include "conference/conference_host.hh"
#include "conference/conference_impl.hh"
#include "focus/focus_server.hh"

namespace parlovox::conference {

// The conferences of one core: made by createConferenceWithParams, met as a call from a focus, or joined by a call
// to a conference's address that a focus answers. Watches the core's calls to tie each such call to its conference.
class ConferenceManager final : public CoreListener, public std::enable_shared_from_this<ConferenceManager> {
public:
    explicit ConferenceManager(ConferenceHost &host) : mHost(host) {}
    ~ConferenceManager() override;

    // On the account's audio-video factory; without one, on a focus of this core's own, which mixes here. Null
    // without an account or when no focus could be started.
    std::shared_ptr<Conference> create(std::shared_ptr<ConferenceParams> params,
                                       const std::shared_ptr<Account> &account);
    // Runs what the local focus has to do; part of the core's iterate.
    void iterate();
    std::shared_ptr<Conference> conferenceOf(const std::shared_ptr<Call> &call) const;
    void stackStopping();

    void onCallCreated(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call) override;
    void onCallStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, Call::State state,
                            const std::string &message) override;

    // An outgoing call was answered: when a focus answered it, the call joined that focus's conference.
    void callAnswered(const std::shared_ptr<Call> &call);

private:
    // A conference this side did not create, carried by call: the focus at uri, this side being me.
    void adopt(const std::shared_ptr<Call> &call, const std::string &uri, const std::string &me);
    // The factory of the local focus, started on first use; empty when it cannot start.
    std::string localFactory(const Account &account);
    // Answers the focus calling back a conference this side created, with the media the conference asked for.
    void acceptForConference(const std::shared_ptr<Call> &call, const ConferenceImpl &conference);

    ConferenceHost &mHost;
    std::unique_ptr<focus::FocusServer> mLocalFocus;
    std::vector<std::shared_ptr<ConferenceImpl>> mConferences;
};

} // namespace parlovox::conference
