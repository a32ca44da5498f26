/*
 * Implements the Address interface over one NameAddr value: an address is a set of parsed fields,
 * and its text is built anew on request. Getters read the fields; setters check their input first
 * and return 0, or -1 with the address unchanged. Parsing, escaping, comparison and formatting are
 * left to the functions of uri.hh. Changes to parameters and headers go through assignParam and
 * eraseParam, which ignore case in names.
 */
#include "address/address_impl.hh"

#include <algorithm>
#include <optional>

namespace parlovox {

Address::~Address() = default;

namespace address {
namespace {

// Null for a null address as well as for another implementation of Address, so equal and weakEqual
// answer false in both cases.
const AddressImpl *implOf(const std::shared_ptr<const Address> &address) {
    return dynamic_cast<const AddressImpl *>(address.get());
}

// Sets the first parameter of that name (ignoring case) or appends one; later duplicates go.
void assignParam(std::vector<Param> &params, const std::string &name, std::optional<std::string> value) {
    auto found = std::find_if(params.begin(), params.end(),
                              [&name](const Param &param) { return equalsIgnoreCase(param.name, name); });
    if (found == params.end()) {
        params.push_back({name, std::move(value)});
        return;
    }
    // The value is replaced in place, so the parameter keeps its position when printed. Setting
    // transport to tls in ;Transport=udp;lr;transport=tcp gives ;Transport=tls;lr.
    found->value = std::move(value);
    params.erase(std::remove_if(std::next(found), params.end(),
                                [&name](const Param &param) { return equalsIgnoreCase(param.name, name); }),
                 params.end());
}

void eraseParam(std::vector<Param> &params, const std::string &name) {
    params.erase(std::remove_if(params.begin(), params.end(),
                                [&name](const Param &param) { return equalsIgnoreCase(param.name, name); }),
                 params.end());
}

} // namespace

AddressImpl::AddressImpl(NameAddr fields) : mFields(std::move(fields)) {}

AddressImpl::~AddressImpl() = default;

std::shared_ptr<AddressImpl> AddressImpl::parse(std::string_view text) {
    auto fields = parseNameAddr(text);
    if (!fields)
        return nullptr;
    return std::make_shared<AddressImpl>(std::move(*fields));
}

std::string AddressImpl::asString() const {
    return formatNameAddr(mFields);
}

std::string headerText(const Address &address) {
    // The fields are copied, so the address itself keeps its own quoting. Another implementation
    // of Address is read through its text, and text that does not parse is returned as it is.
    const auto *impl = dynamic_cast<const AddressImpl *>(&address);
    auto fields = impl ? std::optional(impl->fields()) : parseNameAddr(address.asString());
    if (!fields)
        return address.asString();
    fields->quoted = !fields->displayName.empty();
    return formatNameAddr(*fields);
}

std::string AddressImpl::asStringUriOnly() const {
    return formatUri(mFields.uri);
}

// Keeps the display name, user, password, host and port; the parameters go both inside the URI and
// after the closing '>'.
void AddressImpl::clean() {
    mFields.uri.params.clear();
    mFields.uri.headers.clear();
    mFields.params.clear();
}

std::shared_ptr<Address> AddressImpl::clone() const {
    return std::make_shared<AddressImpl>(mFields);
}

bool AddressImpl::equal(const std::shared_ptr<const Address> &other) const {
    const AddressImpl *impl = implOf(other);
    return impl && uriEqual(mFields.uri, impl->mFields.uri);
}

bool AddressImpl::weakEqual(const std::shared_ptr<const Address> &other) const {
    const AddressImpl *impl = implOf(other);
    return impl && uriWeakEqual(mFields.uri, impl->mFields.uri);
}

// A tel URI has its number in the user field and no host, so each scheme is judged by the field it
// cannot do without. Clearing the domain of a SIP address makes it invalid.
bool AddressImpl::isValid() const {
    return mFields.uri.scheme == Scheme::Tel ? !mFields.uri.user.empty() : !mFields.uri.host.empty();
}

std::string AddressImpl::getScheme() const {
    return std::string(schemeName(mFields.uri.scheme));
}

std::string AddressImpl::getDisplayName() const {
    return mFields.displayName;
}

int AddressImpl::setDisplayName(const std::string &displayName) {
    if (!isValidDisplayName(displayName))
        return -1;
    mFields.displayName = displayName;
    // Forgets how the parsed text was written. formatNameAddr then adds quotes when the name needs
    // them: Alice Smith stays bare, while a name with a comma is quoted.
    mFields.quoted = false;
    return 0;
}

std::string AddressImpl::getUsername() const {
    return mFields.uri.user;
}

int AddressImpl::setUsername(const std::string &username) {
    if (!isSafeComponent(username))
        return -1;
    // An empty string has no digit and fails this test, so the number of a tel address can be
    // replaced but not cleared.
    if (mFields.uri.scheme == Scheme::Tel && !isValidTelNumber(username))
        return -1;
    mFields.uri.user = username;
    // formatUri prints no password without a user, yet uriEqual would still compare a leftover
    // one, and it would come back with the next user name.
    if (username.empty())
        mFields.uri.password.reset();
    return 0;
}

std::string AddressImpl::getDomain() const {
    return mFields.uri.host;
}

int AddressImpl::setDomain(const std::string &domain) {
    if (domain.empty()) {
        mFields.uri.host.clear();
        return 0;
    }
    if (mFields.uri.scheme == Scheme::Tel)
        return -1;
    auto host = normalizeHost(domain);
    if (!host)
        return -1;
    // normalizeHost has taken the brackets off an IPv6 address; the field holds it bare and
    // formatUri puts them back.
    mFields.uri.host = std::move(*host);
    return 0;
}

int AddressImpl::getPort() const {
    return mFields.uri.port;
}

int AddressImpl::setPort(int port) {
    if (port < 0 || port > 65535 || (port != 0 && mFields.uri.scheme == Scheme::Tel))
        return -1;
    mFields.uri.port = port;
    return 0;
}

TransportType AddressImpl::getTransport() const {
    const Param *param = findParam(mFields.uri.params, "transport");
    const std::string value = param ? param->value.value_or(std::string()) : std::string();
    if (equalsIgnoreCase(value, "tcp"))
        return TransportType::Tcp;
    if (equalsIgnoreCase(value, "tls"))
        return TransportType::Tls;
    if (equalsIgnoreCase(value, "dtls"))
        return TransportType::Dtls;
    // A missing, valueless or unknown transport reads as Udp. setTransport fits this by removing
    // the parameter for Udp.
    return TransportType::Udp;
}

int AddressImpl::setTransport(TransportType transport) {
    if (mFields.uri.scheme == Scheme::Tel)
        return -1;
    switch (transport) {
    case TransportType::Udp:
        eraseParam(mFields.uri.params, "transport");
        return 0;
    case TransportType::Tcp:
        assignParam(mFields.uri.params, "transport", "tcp");
        return 0;
    case TransportType::Tls:
        assignParam(mFields.uri.params, "transport", "tls");
        return 0;
    case TransportType::Dtls:
        assignParam(mFields.uri.params, "transport", "dtls");
        return 0;
    }
    return -1;
}

bool AddressImpl::hasUriParam(const std::string &name) const {
    return findParam(mFields.uri.params, name);
}

std::string AddressImpl::getUriParam(const std::string &name) const {
    const Param *param = findParam(mFields.uri.params, name);
    // Empty for a missing parameter and also for one without a value, such as ;lr, so use
    // hasUriParam to tell the two apart.
    return param ? param->value.value_or(std::string()) : std::string();
}

int AddressImpl::setUriParam(const std::string &name, const std::string &value) {
    if (name.empty() || !isSafeComponent(name) || !isSafeComponent(value))
        return -1;
    // An empty value is stored as no value, which prints ;name and not ;name=. setHeader keeps the
    // empty string instead, as formatUri writes the '=' of a header in any case.
    assignParam(mFields.uri.params, name, value.empty() ? std::nullopt : std::optional<std::string>(value));
    return 0;
}

void AddressImpl::removeUriParam(const std::string &name) {
    eraseParam(mFields.uri.params, name);
}

std::string AddressImpl::getHeader(const std::string &name) const {
    const Param *header = findParam(mFields.uri.headers, name);
    return header ? header->value.value_or(std::string()) : std::string();
}

int AddressImpl::setHeader(const std::string &name, const std::string &value) {
    if (name.empty() || !isSafeComponent(name) || !isSafeComponent(value) || mFields.uri.scheme == Scheme::Tel)
        return -1;
    assignParam(mFields.uri.headers, name, value);
    return 0;
}

void AddressImpl::removeHeader(const std::string &name) {
    eraseParam(mFields.uri.headers, name);
}

} // namespace address
} // namespace parlovox
