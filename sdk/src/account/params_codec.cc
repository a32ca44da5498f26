/*
 * Maps account parameters and NAT policies to configuration keys and back. readParams() and
 * writeParams() mirror each other key by key, so a parameter added to one needs the same key in
 * the other. Empty texts and null addresses are stored by removing their key, while flags and
 * numbers are written outright. A NAT policy lives in a section of its own, which the account
 * section names through nat_policy_ref.
 */
#include "account/params_codec.hh"

#include <parlovox/address.hh>

#include "address/address_impl.hh"

namespace parlovox::account {

namespace {

// A missing or empty entry gives null, and writeAddress() removes the entry for a null address, so
// "no address" survives a write and a read.
std::shared_ptr<const Address> readAddress(const Config &config, const std::string &section, const char *key) {
    const std::string text = config.getString(section, key, "");
    if (text.empty())
        return nullptr;
    return address::AddressImpl::parse(text);
}

void writeAddress(Config &config, const std::string &section, const char *key,
                  const std::shared_ptr<const Address> &value) {
    if (value)
        config.setString(section, key, value->asString());
    else
        config.cleanEntry(section, key);
}

// Removing the key loses nothing, because the readers here fetch these texts with "" as the
// default.
void writeText(Config &config, const std::string &section, const char *key, const std::string &value) {
    if (value.empty())
        config.cleanEntry(section, key);
    else
        config.setString(section, key, value);
}

} // namespace

// removeAccountSection() builds its names here too, so both agree on the numbering: index 0 is
// proxy_0.
std::string accountSection(int index) {
    return "proxy_" + std::to_string(index);
}

// The section name becomes the policy's ref, which is how writeParams() later finds the place to
// store it. Each call builds a new object: two accounts naming the same section hold separate
// policies, and the one written last sets the section's content.
std::shared_ptr<NatPolicy> readNatPolicy(const Config &config, const std::string &section) {
    auto policy = std::make_shared<NatPolicy>();
    policy->setRef(section);
    policy->setStunServer(config.getString(section, "stun_server", ""));
    const std::string protocols = config.getString(section, "protocols", "");
    // A substring search, so order and separators do not matter: "ice, stun" turns both on. A
    // missing key turns both off.
    policy->enableStun(protocols.find("stun") != std::string::npos);
    policy->enableIce(protocols.find("ice") != std::string::npos);
    return policy;
}

void writeNatPolicy(Config &config, const std::string &section, const NatPolicy &policy) {
    writeText(config, section, "stun_server", policy.getStunServer());
    std::string protocols;
    if (policy.stunEnabled())
        protocols = "stun";
    // The comma is added only behind "stun", so the results are "stun", "ice", "stun,ice" or an
    // empty text.
    if (policy.iceEnabled())
        protocols += protocols.empty() ? "ice" : ",ice";
    // Stored even when empty, which reads back as both protocols off.
    config.setString(section, "protocols", protocols);
}

// The defaults given here apply to absent keys. Since writeParams() stores every flag and number,
// changing a default later affects only sections that lack the key.
std::shared_ptr<AccountParams> readParams(const Config &config, const std::string &section) {
    auto params = std::make_shared<AccountParams>();
    // Without a usable identity the setter is not called and the new object keeps its initial
    // value; the server address below is set even when it is null.
    if (auto identity = readAddress(config, section, "reg_identity"))
        params->setIdentityAddress(identity);
    params->setServerAddress(readAddress(config, section, "reg_proxy"));
    std::list<std::shared_ptr<Address>> routes;
    const std::string routeText = config.getString(section, "reg_route", "");
    std::size_t start = 0;
    // Splits at commas and drops pieces that do not parse. For "sip:a,sip:b" the first piece ends
    // at 5 and the next starts at 6; the last one ends at the text's size, 11, and start becomes
    // 12, which ends the loop. A trailing comma adds no piece.
    while (start < routeText.size()) {
        auto end = routeText.find(',', start);
        if (end == std::string::npos)
            end = routeText.size();
        auto route = address::AddressImpl::parse(routeText.substr(start, end - start));
        if (route)
            routes.push_back(route);
        start = end + 1;
    }
    params->setRoutesAddresses(routes);
    // Without its own key, the outbound proxy is on exactly when at least one route parsed, so
    // this has to follow the loop above.
    params->enableOutboundProxy(config.getBool(section, "outbound_proxy", !routes.empty()));
    params->setExpires(config.getInt(section, "reg_expires", 3600));
    params->enableRegister(config.getBool(section, "reg_sendregister", true));
    params->enablePublish(config.getBool(section, "publish", false));
    params->setPublishExpires(config.getInt(section, "publish_expires", 120));
    params->setAvpfMode(config.getInt(section, "avpf", -1));
    params->enableRtpBundle(config.getBool(section, "rtp_bundle", false));
    params->enableDialEscapePlus(config.getBool(section, "dial_escape_plus", false));
    params->setRefKey(config.getString(section, "refkey", ""));
    params->setRealm(config.getString(section, "realm", ""));
    params->setContactParameters(config.getString(section, "contact_parameters", ""));
    params->setConferenceFactoryAddress(readAddress(config, section, "conference_factory_uri"));
    params->setAudioVideoConferenceFactoryAddress(readAddress(config, section, "audio_video_conference_factory_uri"));
    params->enableCpimInBasicChatRoom(config.getBool(section, "cpim_in_basic_chat_rooms_enabled", false));
    params->setKestServerUrl(config.getString(section, "kest_server_url", ""));
    params->setKestAlgo(config.getString(section, "kest_algo", ""));
    params->setInstantMessagingEncryptionMandatory(config.getBool(section, "im_encryption_mandatory", false));
    params->setMwiServerAddress(readAddress(config, section, "mwi_server_uri"));
    params->setVoicemailAddress(readAddress(config, section, "voicemail_uri"));
    params->setPictureUri(config.getString(section, "picture_uri", ""));
    params->setInternationalPrefix(config.getString(section, "international_prefix", ""));
    params->setInternationalPrefixIsoCountryCode(
        config.getString(section, "international_prefix_iso_country_code", ""));
    // Without a reference no policy is set at all, which differs from a policy with both protocols
    // off.
    const std::string natRef = config.getString(section, "nat_policy_ref", "");
    if (!natRef.empty())
        params->setNatPolicy(readNatPolicy(config, natRef));
    return params;
}

void writeParams(Config &config, const std::string &section, const AccountParams &params) {
    writeAddress(config, section, "reg_identity", params.getIdentityAddress());
    writeAddress(config, section, "reg_proxy", params.getServerAddress());
    // Two routes become "first,second", the form readParams() splits again. With no routes the
    // text stays empty and writeText() removes the key.
    std::string routes;
    for (const auto &route : params.getRoutesAddresses())
        routes += (routes.empty() ? "" : ",") + route->asString();
    writeText(config, section, "reg_route", routes);
    // Once this is written, the default that readParams() derives from the routes no longer
    // applies to the section.
    config.setBool(section, "outbound_proxy", params.outboundProxyEnabled());
    config.setInt(section, "reg_expires", params.getExpires());
    config.setBool(section, "reg_sendregister", params.registerEnabled());
    config.setBool(section, "publish", params.publishEnabled());
    config.setInt(section, "publish_expires", params.getPublishExpires());
    config.setInt(section, "avpf", params.getAvpfMode());
    config.setBool(section, "rtp_bundle", params.rtpBundleEnabled());
    config.setBool(section, "dial_escape_plus", params.dialEscapePlusEnabled());
    writeText(config, section, "refkey", params.getRefKey());
    writeText(config, section, "realm", params.getRealm());
    writeText(config, section, "contact_parameters", params.getContactParameters());
    writeAddress(config, section, "conference_factory_uri", params.getConferenceFactoryAddress());
    writeAddress(config, section, "audio_video_conference_factory_uri", params.getAudioVideoConferenceFactoryAddress());
    config.setBool(section, "cpim_in_basic_chat_rooms_enabled", params.cpimInBasicChatRoomEnabled());
    writeText(config, section, "kest_server_url", params.getKestServerUrl());
    writeText(config, section, "kest_algo", params.getKestAlgo());
    config.setBool(section, "im_encryption_mandatory", params.getInstantMessagingEncryptionMandatory());
    writeAddress(config, section, "mwi_server_uri", params.getMwiServerAddress());
    writeAddress(config, section, "voicemail_uri", params.getVoicemailAddress());
    writeText(config, section, "picture_uri", params.getPictureUri());
    writeText(config, section, "international_prefix", params.getInternationalPrefix());
    writeText(config, section, "international_prefix_iso_country_code", params.getInternationalPrefixIsoCountryCode());
    // A policy can be stored only under its ref, so one with an empty ref is not written and the
    // account reads back without a policy.
    if (auto policy = params.getNatPolicy(); policy && !policy->getRef().empty()) {
        config.setString(section, "nat_policy_ref", policy->getRef());
        writeNatPolicy(config, policy->getRef(), *policy);
    } else {
        // Only the reference is removed; the section it named before keeps its content, as other
        // accounts can refer to it.
        config.cleanEntry(section, "nat_policy_ref");
    }
}

} // namespace parlovox::account
