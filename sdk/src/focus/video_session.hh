#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "call/sdp.hh"
#include "focus/focus_conference.hh"
#include "focus/leg_security.hh"
#include "focus/video_leg.hh"

namespace parlovox::focus {

// The video line of the focus's side of a session, and the leg it sets up. Video is protected as the session's
// audio is, with keys of its own for each leg: the focus unprotects what comes in and protects again, per receiver,
// what it forwards.

// Our m=video section for a call the focus places, protected as offered says the audio beside it is; sdes: the SDES
// keys offered (empty for none), to be given to takeVideoAnswer.
std::string offerVideo(const VideoLeg &leg, const std::string &address, const VideoKeys &offered,
                       std::vector<call::SdpCrypto> &sdes);
// The participant's answer to offerVideo, with settled what the audio's answer settled: the leg's format, peer and
// protection. False when the answer refused video or cannot be used; the leg then takes no part.
bool takeVideoAnswer(std::string_view answer, VideoLeg &leg, const std::vector<call::SdpCrypto> &sdes,
                     const VideoKeys &settled);
// Our answer's m=video section to a participant's offer, with the leg set up for it and protected as keys say;
// the stream is refused (port 0) when it cannot be taken, among others video in clear beside encrypted audio.
// Empty when the offer has no video.
std::string answerVideo(std::string_view offer, VideoLeg &leg, const std::string &address, const VideoKeys &keys);
// A new offer in a device's running session: its video leg is made, changed or dropped, and the router told.
std::string reinviteVideo(FocusConference &conference, FocusDevice &device, std::string_view offer,
                          const std::string &address, const VideoKeys &keys);
// What the others are told of a device's video, to see whether an exchange changed it.
std::string videoEntryOf(const FocusDevice &device);

} // namespace parlovox::focus
