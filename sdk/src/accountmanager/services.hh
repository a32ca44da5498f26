/*
 * Declares the implementation of the AccountManagerServices interface: callers ask it for a
 * request object per operation and get back a RequestPtr. Its state is one shared Channel, handed
 * in at construction. The arguments show how the account creation calls chain: one method takes a
 * requestToken, and the one for a new account takes a token beside the user name, password and
 * algorithm.
 */
#pragma once

#include <memory>

#include <parlovox/account_manager_services.hh>

#include "accountmanager/request.hh"

namespace parlovox::accountmanager {

// A forward declaration is enough here, since std::shared_ptr can hold a pointer to an incomplete
// type; code that uses the members of Channel needs its definition.
class Channel;

class ServicesImpl final : public AccountManagerServices {
public:
    explicit ServicesImpl(std::shared_ptr<Channel> channel);
    ~ServicesImpl() override;

    RequestPtr createGetAccountCreationRequestTokenRequest() override;
    RequestPtr createGetAccountCreationTokenFromRequestTokenRequest(const std::string &requestToken) override;
    RequestPtr createNewAccountUsingTokenRequest(const std::string &username, const std::string &password,
                                                 const std::string &algorithm, const std::string &token) override;
    RequestPtr createSendPhoneNumberLinkingCodeBySmsRequest(const std::shared_ptr<Address> &account,
                                                            const std::string &phoneNumber) override;
    RequestPtr createLinkPhoneNumberToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                              const std::string &code) override;
    RequestPtr createSendEmailLinkingCodeByEmailRequest(const std::shared_ptr<Address> &account,
                                                        const std::string &email) override;
    RequestPtr createLinkEmailToAccountUsingCodeRequest(const std::shared_ptr<Address> &account,
                                                        const std::string &code) override;
    RequestPtr createGetDevicesListRequest(const std::shared_ptr<Address> &identity) override;
    RequestPtr createDeleteDeviceRequest(const std::shared_ptr<Address> &identity,
                                         const std::shared_ptr<AccountDevice> &device) override;

private:
    RequestPtr make(RequestSpec spec);
    RequestPtr forAccount(AccountManagerServicesRequest::Type type, std::string method, std::string path,
                          std::string body, const std::shared_ptr<Address> &account);

    // Shared ownership: the channel lives at least as long as this object, whether or not the code
    // that passed it in keeps its own pointer.
    std::shared_ptr<Channel> mChannel;
};

} // namespace parlovox::accountmanager
