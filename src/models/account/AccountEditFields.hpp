#pragma once

#include "models/tool/ParlovoxEnums.hpp"

#include <QString>

#include <memory>

#include <parlovox/account.hh>

class AccountModel;

// The connection parameters that the account page edits and saves together, one line each, in the order a save
// writes them: type, name, accessor name, the value at construction (from `account`, its parameters `params` and
// their NAT policy `policy`), the value an undo reads from `model`, and how a save writes `value` into `model`.
// The core's properties, accessors, signals and model wiring are all made from this table, so a new field is one
// line here. A model value whose type differs from the field's goes through `shown`.
#define QUILBEX7_ACCOUNT_EDIT_FIELDS(X)                                                                                \
    X(QString, mwiServerAddress, MwiServerAddress, addressText(params->getMwiServerAddress()),                         \
      model.getMwiServerAddress(), model.setMwiServerAddress(value))                                                   \
    X(QString, transport, Transport, shown(params->getTransport()), shown(model.getTransport()),                       \
      model.setTransport(ParlovoxEnums::toSdk(ParlovoxEnums::transportTypeFromString(value)), true))                   \
    X(QString, registrarUri, RegistrarUri, addressText(params->getServerAddress()), model.getRegistrarUri(),           \
      model.setRegistrarUri(value))                                                                                    \
    X(QString, outboundProxyUri, OutboundProxyUri, firstRouteText(*params), model.getOutboundProxyUri(),               \
      model.setOutboundProxyUri(value))                                                                                \
    X(QString, stunServer, StunServer, text(policy->getStunServer()), model.getStunServer(),                           \
      model.setStunServer(value))                                                                                      \
    X(bool, iceEnabled, IceEnabled, policy->iceEnabled(), model.getIceEnabled(), model.setIceEnabled(value))           \
    X(bool, avpfEnabled, AvpfEnabled, account->avpfEnabled(), model.getAvpfEnabled(), model.setAvpfEnabled(value))     \
    X(bool, bundleModeEnabled, BundleModeEnabled, params->rtpBundleEnabled(), model.getBundleModeEnabled(),            \
      model.setBundleModeEnabled(value))                                                                               \
    X(int, expire, Expire, params->getExpires(), model.getExpire(), model.setExpire(value))                            \
    X(QString, conferenceFactoryAddress, ConferenceFactoryAddress, addressText(params->getConferenceFactoryAddress()), \
      model.getConferenceFactoryAddress(), model.setConferenceFactoryAddress(value))                                   \
    X(QString, audioVideoConferenceFactoryAddress, AudioVideoConferenceFactoryAddress,                                 \
      addressText(params->getAudioVideoConferenceFactoryAddress()), model.getAudioVideoConferenceFactoryAddress(),     \
      model.setAudioVideoConferenceFactoryAddress(value))                                                              \
    X(QString, kestServerUrl, KestServerUrl, text(params->getKestServerUrl()), model.getKestServerUrl(),               \
      model.setKestServerUrl(value))                                                                                   \
    X(QString, voicemailAddress, VoicemailAddress, addressText(params->getVoicemailAddress()),                         \
      model.getVoicemailAddress(), model.setVoicemailAddress(value))

// One set of the values above. A plain value: it is copied across threads, never shared.
struct AccountEditFields {
#define QUILBEX7_ACCOUNT_EDIT_MEMBER(Type, name, ...) Type name{};
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_ACCOUNT_EDIT_MEMBER)
#undef QUILBEX7_ACCOUNT_EDIT_MEMBER

    // SDK thread. The account's values as its core first shows them; params may be a copy not yet applied.
    static AccountEditFields fromAccount(const std::shared_ptr<parlovox::Account> &account,
                                         const std::shared_ptr<const parlovox::AccountParams> &params);
    // SDK thread. What the model holds now.
    static AccountEditFields readFrom(const AccountModel &model);
    // SDK thread. Writes every value, changed or not; returns how many of them the model refused.
    int writeInto(AccountModel &model) const;

    // A model value in the field's form.
    static QString shown(parlovox::TransportType transport);
    template <typename T> static const T &shown(const T &value) {
        return value;
    }

    bool operator==(const AccountEditFields &) const = default;
};
