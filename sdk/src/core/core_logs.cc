// Uploading the collected logs, over the HTTP client the core polls from iterate.
#include <filesystem>

#include "accountmanager/channel.hh"
#include "config/file_config.hh"
#include "core/core_impl.hh"
#include "core/log_domain.hh"
#include "logging/log.hh"
#include "logging/log_collector.hh"
#include "logging/log_upload.hh"

namespace parlovox::core {

// Every check that fails before the transfer ends in fail(), so the caller gets no return value
// and learns the outcome through the listeners. mLogUpload is the guard: non-zero from the start
// of a request until its answer arrives.
void CoreImpl::uploadLogCollection() {
    using State = LogCollectionUploadState;
    // The callbacks hold the core weakly, because a queued task or an HTTP answer may outlive it;
    // once it is gone they do nothing.
    auto weak = weak_from_this();
    auto tell = [weak](State state, std::string info) {
        if (auto self = weak.lock())
            self->mListeners.notify(
                [&](CoreListener &listener) { listener.onLogCollectionUploadStateChanged(self, state, info); });
    };
    auto progress = [weak](uint64_t offset, uint64_t total) {
        if (auto self = weak.lock())
            self->mListeners.notify(
                [&](CoreListener &listener) { listener.onLogCollectionUploadProgressIndication(self, offset, total); });
    };
    // Capturing this is enough here, since fail runs only inside this call. The task it queues
    // carries tell alone, so listeners hear of the failure from a later iterate, not from within
    // uploadLogCollection().
    auto fail = [this, tell](const std::string &reason) {
        log(LogLevel::Warning, LogDomain, "logs not uploaded: " + reason);
        mQueue.post([tell, reason] { tell(State::NotDelivered, reason); });
    };

    // A second request is dropped without any state change; listeners hear only of the running
    // one.
    if (mLogUpload != 0) {
        log(LogLevel::Message, LogDomain, "logs upload already in progress");
        return;
    }
    const std::string url = getLogCollectionUploadServerUrl();
    const auto schemes = accountmanager::allowedSchemes(url);
    // Tested before the schemes, so that a missing address gets its own reason rather than the one
    // about https.
    if (url.empty())
        return fail("no upload address");
    if (!schemes)
        return fail("the upload address must be https (http only on the loopback host)");
    const auto files = logging::LogCollector::instance().files();
    if (files.empty())
        return fail("no logs collected");
    std::string error;
    const std::string gzipped = logging::compressLogs(files, error);
    if (gzipped.empty())
        return fail(error);

    const uint64_t total = gzipped.size();
    // The upload is named after the first file only: "/tmp/app1.log" gives "app1.log.gz".
    const std::string name = std::filesystem::path(files.front()).filename().string() + ".gz";
    mQueue.post([tell, progress, total] {
        tell(State::InProgress, "");
        progress(0, total);
    });
    auto request = logging::logUploadRequest(url, *schemes, name, gzipped);
    log(LogLevel::Message, LogDomain, "uploading " + std::to_string(total) + " bytes of compressed logs");
    mLogUpload = httpClient().start(std::move(request), [weak, tell, progress, total](const http::Response &answer) {
        auto self = weak.lock();
        if (!self)
            return;
        // Cleared for success and failure alike, otherwise every later upload would be refused as
        // already in progress.
        self->mLogUpload = 0;
        std::string problem = answer.problem();
        // An answer without an error still counts as a failure when no file address can be read
        // from it.
        const std::string uploaded = problem.empty() ? logging::uploadedFileUrl(answer) : std::string();
        if (problem.empty() && uploaded.empty())
            problem = "the server did not say where the logs are";
        log(problem.empty() ? LogLevel::Message : LogLevel::Warning, LogDomain,
            problem.empty() ? "logs uploaded" : "logs not uploaded: " + problem);
        // Through the queue, so that InProgress is always told first.
        self->mQueue.post([tell, progress, total, problem, uploaded] {
            if (!problem.empty())
                return tell(State::NotDelivered, problem);
            // Progress has just two steps: for 5000 bytes, 0 of 5000 at the start and 5000 of 5000
            // right before Delivered.
            progress(total, total);
            tell(State::Delivered, uploaded);
        });
    });
}

} // namespace parlovox::core
