#pragma once

// Built-in addresses of our public SIP service, used by the configuration migration and as defaults.
namespace ServiceDefaults {
// An account whose domain is exactly this one is an account of our service.
constexpr auto Domain = "sip.quilbex7.org";
constexpr auto ChatConferenceFactoryUri = "sip:conference-factory@sip.quilbex7.org";
constexpr auto AudioVideoConferenceFactoryUri = "sip:videoconference-factory@sip.quilbex7.org";
constexpr auto OutboundRoute = "sip:sip.quilbex7.org;transport=tls";
// Where log files are uploaded now, and where older configurations still point.
constexpr auto LogUploadUrl = "https://files.quilbex7.org/logs/upload";
constexpr auto FormerLogUploadUrl = "https://www.quilbex7.org/logs/upload.php";
// The release directory the version check reads when the configuration names none.
constexpr auto VersionCheckUrlRoot = "https://download.quilbex7.org/releases";
} // namespace ServiceDefaults
