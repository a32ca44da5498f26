/*
 * Starts the Python account service as a child process for a test and talks to it over HTTP or
 * HTTPS. The constructor writes the seed, launches the process and learns the port from a file the
 * process writes, and every URL is built on that port. All requests pass through send(), which
 * makes a blocking call out of the engine's callback client; control() and lastCode() use it to
 * read what the service recorded. A CA in the options switches both the server and this client to
 * TLS.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <testpeers/errors.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

#include "accountmanager/json.hh"
#include "http/client.hh"

namespace parlovox::test {

// tests/peers/AccountService.py on 127.0.0.1 and a port the kernel chose, with its state seeded from JSON.
// Ready when constructed, stopped when destroyed. Its /control/ pages tell what it received and sent.
class AccountService {
public:
    struct Options {
        std::filesystem::path folder;
        std::string domain = "quilbex7.test";
        std::string seed = "{}";
        const testpeers::TestCa *ca = nullptr; // HTTPS with its server certificate when set
    };

    explicit AccountService(const Options &options) : mCa(options.ca) {
        std::filesystem::create_directories(options.folder);
        const auto portFile = options.folder / "account-service.port";
        const auto seedFile = options.folder / "account-service-seed.json";
        // A port file left by an earlier service in the same folder would end the wait below at
        // once and give the old port.
        std::filesystem::remove(portFile);
        // The temporary stream is closed at the end of this statement, so the seed is complete on
        // disk before the process starts.
        std::ofstream(seedFile) << options.seed;
        std::vector<std::string> command{"/usr/bin/python3", ACCOUNT_SERVICE_SCRIPT, "--port-file", portFile.string(),
                                         "--domain",         options.domain,         "--seed",      seedFile.string()};
        if (options.ca)
            command.insert(command.end(), {"--cert", options.ca->server().certificate.string(), "--key",
                                           options.ca->server().privateKey.string()});
        mProcess = std::make_unique<testpeers::Process>(
            testpeers::Process::Options{.command = command, .logFile = options.folder / "account-service.log"});
        // The wait also ends when the process dies, so a script that fails at start is reported
        // without sitting out the 30 seconds.
        const bool ready = testpeers::waitUntil(
            [&] { return std::filesystem::exists(portFile) || !mProcess->running(); }, std::chrono::seconds(30));
        if (!ready || !mProcess->running())
            throw testpeers::StartError("account service did not start", mProcess->log());
        std::ifstream(portFile) >> mPort;
    }

    std::string url(std::string_view path) const {
        return std::string(mCa ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + std::string(path);
    }
    std::string apiUrl() const { return url("/api/"); }
    std::string tokenEndpoint() const { return url("/oauth/token"); }
    std::string log() const { return mProcess->log(); }

    // A GET answered within the deadline, through the engine's own client.
    http::Response get(const std::string &target) const { return send(target, "GET", {}); }

    // A POST of a JSON body, answered within the deadline.
    http::Response post(const std::string &target, const std::string &body) const { return send(target, "POST", body); }

    http::Response send(const std::string &target, const std::string &method, const std::string &body) const {
        http::Client client;
        http::Settings settings;
        if (mCa)
            settings.caFile = mCa->caCertificate().string();
        client.setSettings(settings);
        std::optional<http::Response> answer;
        http::Request request;
        request.url = target;
        request.method = method;
        request.body = body;
        if (!body.empty())
            request.headers = {"Content-Type: application/json"};
        request.schemes = "http,https";
        client.start(request, [&](const http::Response &response) { answer = response; });
        // The client moves on when polled, so the condition drives the transfer as well as testing
        // for its answer.
        testpeers::waitUntil(
            [&] {
                client.poll();
                return answer.has_value();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(2));
        // With no answer after ten seconds the caller gets a default Response and no exception, so
        // callers have to look at the status or the body.
        return answer.value_or(http::Response{});
    }

    json::Value control(std::string_view page) const {
        // The page is named without a slash, as in "outbox". A body that is not JSON becomes a
        // default Value.
        return json::parse(get(url("/control/") + std::string(page)).body).value_or(json::Value());
    }

    // The last code sent to the account by kind ("email", "phone"); empty when none was.
    std::string lastCode(const std::string &account, const std::string &kind) const {
        std::string code;
        const auto outbox = control("outbox");
        // No break on a match: a later message overwrites an earlier one, so with the codes 1234
        // and then 5678 the result is 5678.
        for (const auto &message : outbox.items())
            if (message.stringOf("account") == account && message.stringOf("kind") == kind)
                code = message.stringOf("code");
        return code;
    }

private:
    // Not owned: the CA has to outlive this object, since send() asks it for its certificate on
    // each call. Null means plain HTTP.
    const testpeers::TestCa *mCa;
    std::unique_ptr<testpeers::Process> mProcess;
    int mPort = 0;
};

} // namespace parlovox::test
