#pragma once

// Addresses of a public SIP service and of the servers around it, named by the build (all empty unless the build
// sets them): a default that names a host nobody here runs would send users' requests and logs to whoever owns it.
// Each feature that needs one stays off while it is empty.
namespace ServiceDefaults {
// An account whose domain is exactly this one is an account of the service.
const char *domain();
const char *chatConferenceFactoryUri();
const char *audioVideoConferenceFactoryUri();
const char *outboundRoute();
// Where log files are uploaded now, and where older configurations still point.
const char *logUploadUrl();
const char *formerLogUploadUrl();
// The release directory the version check reads when the configuration names none.
const char *versionCheckUrlRoot();
// The servers the service's account presets name.
const char *stunServer();
const char *fileTransferServerUrl();
const char *kestServerUrl();
const char *accountCreatorUrl();
const char *accountManagementUrl();
// The service's web pages that the sign-in, account-creation and help pages open.
const char *privacyPolicyUrl();
const char *termsOfUseUrl();
const char *contactUrl();
const char *translationUrl();
const char *passwordRecoveryUrl();
} // namespace ServiceDefaults
