#pragma once

#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <parlovox/account_device.hh>
#include <parlovox/account_manager_services.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/dictionary.hh>
#include <parlovox/factory.hh>

#include "accountmanager/account_service.hh"
#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {

// One answer of a request, as its listener heard it.
struct ServiceAnswer {
    enum class Kind { Success, Error, Devices } kind = Kind::Error;
    int status = -1;
    std::string data;
    std::shared_ptr<const Dictionary> parameterErrors;
    std::list<std::shared_ptr<AccountDevice>> devices;
    std::shared_ptr<const AccountManagerServicesRequest> request;
    std::thread::id thread;

    std::list<std::string> fields() const {
        return parameterErrors ? parameterErrors->getKeys() : std::list<std::string>{};
    }
};

class RecordingRequestListener : public AccountManagerServicesRequestListener {
public:
    void onRequestSuccessful(const std::shared_ptr<const AccountManagerServicesRequest> &request,
                             const std::string &data) override {
        answers.push_back({ServiceAnswer::Kind::Success, 200, data, nullptr, {}, request, std::this_thread::get_id()});
    }
    void onRequestError(const std::shared_ptr<const AccountManagerServicesRequest> &request, int statusCode,
                        const std::string &errorMessage,
                        const std::shared_ptr<const Dictionary> &parameterErrors) override {
        answers.push_back({ServiceAnswer::Kind::Error,
                           statusCode,
                           errorMessage,
                           parameterErrors,
                           {},
                           request,
                           std::this_thread::get_id()});
    }
    void onDevicesListFetched(const std::shared_ptr<const AccountManagerServicesRequest> &request,
                              const std::list<std::shared_ptr<AccountDevice>> &devices) override {
        answers.push_back(
            {ServiceAnswer::Kind::Devices, 200, {}, nullptr, devices, request, std::this_thread::get_id()});
    }

    std::vector<ServiceAnswer> answers;
};

// A started core whose account_creator/url is the given address, and a way to run one request to its answer.
class AccountServicesFixture : public ::testing::Test {
protected:
    void startCore(const std::string &serviceUrl, const std::string &extraLines = {}) {
        // extraLines go to section sip, which testConfig leaves open.
        core = makeCore(
            folder, extraLines + (serviceUrl.empty() ? std::string() : "[account_creator]\nurl=" + serviceUrl + "\n"));
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
        services = core->createAccountManagerServices();
        ASSERT_TRUE(services);
    }

    // A fresh core with another configuration in the same folder.
    void restartCore(const std::string &serviceUrl, const std::string &extraLines = {}) {
        TearDown();
        services.reset();
        core.reset();
        std::filesystem::remove(folder.file("parlovoxrc"));
        startCore(serviceUrl, extraLines);
    }

    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // Submits and drives the core until the answer; checks it came once, later than submit, on this thread.
    ServiceAnswer run(const std::shared_ptr<AccountManagerServicesRequest> &request) {
        auto listener = std::make_shared<RecordingRequestListener>();
        listeners.push_back(listener);
        request->addListener(listener);
        request->submit();
        EXPECT_TRUE(listener->answers.empty()) << "answered inside submit";
        EXPECT_TRUE(iterateUntil(
            core, [&] { return !listener->answers.empty(); }, std::chrono::seconds(15)))
            << "no answer";
        if (listener->answers.empty())
            return {};
        EXPECT_EQ(listener->answers.front().thread, std::this_thread::get_id());
        EXPECT_EQ(listener->answers.front().request, request);
        return listener->answers.front();
    }

    // Every request run so far was answered exactly once.
    void expectOneAnswerEach() const {
        for (const auto &listener : listeners)
            EXPECT_EQ(listener->answers.size(), 1u);
    }

    std::shared_ptr<Address> address(const std::string &text) const { return Factory::get()->createAddress(text); }

    TempFolder folder;
    std::shared_ptr<Core> core;
    std::shared_ptr<AccountManagerServices> services;
    std::vector<std::shared_ptr<RecordingRequestListener>> listeners;
};

} // namespace parlovox::test
