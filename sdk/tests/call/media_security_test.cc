/*
 * Checks how MediaSecurity judges an SDP offer, with no network and no call. The fixture gives it
 * callbacks for our certificate and the ZRTP cache. takeOffer() decides from the profile, the
 * fingerprint and the ZRTP hash whether the offer is acceptable; after that writeAnswer() fills in
 * our side and settled() tells which encryption was agreed, so the offer must be taken first.
 */
#include <gtest/gtest.h>

#include "call/media_security.hh"
#include "sip/agent_certificate.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using call::MediaSecurity;
using call::SdpAudio;

// Makes a new certificate and key on each call, with the fingerprint worked out from that
// certificate, so two identities never stand for the same party.
media::DtlsIdentity makeIdentity() {
    media::DtlsIdentity identity;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(sip::makeSelfSigned(identity.certificatePem, identity.keyPem));
    identity.fingerprint = media::certificateFingerprint(identity.certificatePem);
    return identity;
}

class MediaSecurityTest : public ::testing::Test {
protected:
    MediaSecurityTest() {
        // The callbacks capture the fixture and read its members when they are called, so they
        // hand out whatever the members hold at that moment.
        security.setContext({.sink = nullptr,
                             .identity = [this] { return identity; },
                             .zrtpCache = [this] { return cache; },
                             .zrtpKeyAgreements = {},
                             .settled = {}});
    }

    // The order of these members matters: the cache path needs the folder, and security comes last
    // so that it is destroyed before the identity and cache its callbacks read.
    TempFolder folder;
    media::DtlsIdentity identity = makeIdentity();
    std::shared_ptr<media::zrtp::Cache> cache = std::make_shared<media::zrtp::Cache>(folder.file("zrtp"));
    MediaSecurity security;
};

struct RoleCase {
    const char *offered;
    // Our a=setup in the answer: the role the offer left us.
    const char *answered;
};

class DtlsRoleTest : public MediaSecurityTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(DtlsRoleTest, answererTakesTheRoleTheOfferLeavesIt) {
    SdpAudio offer;
    offer.profile = "UDP/TLS/RTP/SAVP";
    // The peer gets a certificate of its own, so the fingerprint check below can tell our
    // fingerprint from one copied out of the offer.
    offer.fingerprint = makeIdentity().fingerprint;
    offer.setup = GetParam().offered;
    ASSERT_TRUE(security.takeOffer(offer, false));
    SdpAudio answer;
    security.writeAnswer(answer);
    EXPECT_EQ(answer.profile, "UDP/TLS/RTP/SAVP");
    EXPECT_EQ(answer.setup, GetParam().answered);
    EXPECT_EQ(answer.fingerprint, identity.fingerprint);
    EXPECT_EQ(security.settled(), MediaEncryption::DTLS);
}

// The two ends need opposite DTLS roles: active is answered with passive and passive with active.
// actpass leaves the choice to the answerer, which takes active.
INSTANTIATE_TEST_SUITE_P(Setups, DtlsRoleTest,
                         ::testing::Values(RoleCase{"actpass", "active"}, RoleCase{"active", "passive"},
                                           RoleCase{"passive", "active"},
                                           // RFC 4145: an offer that names no role is active.
                                           RoleCase{"", "passive"}),
                         [](const auto &info) {
                             // gtest accepts no empty name, so the offer without a role is called
                             // none.
                             return std::string(*info.param.offered ? info.param.offered : "none");
                         });

struct OfferCase {
    const char *name;
    const char *profile;
    const char *fingerprint;
    const char *zrtpHash;
    bool mandatory;
    // Nothing: refused.
    std::optional<MediaEncryption> taken;
};

void PrintTo(const OfferCase &c, std::ostream *out) {
    *out << c.name;
}

class OfferTest : public MediaSecurityTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, offerIsTakenOrRefused) {
    const auto &c = GetParam();
    SdpAudio offer;
    offer.profile = c.profile;
    offer.fingerprint = c.fingerprint;
    offer.zrtpHash = c.zrtpHash;
    const bool taken = security.takeOffer(offer, c.mandatory);
    EXPECT_EQ(taken, c.taken.has_value());
    // settled() is compared only for an offer that was taken.
    if (c.taken) {
        EXPECT_EQ(security.settled(), *c.taken);
    }
}

// plainMandatory and zrtpMandatory share profile and switch; the ZRTP hash alone turns a refusal
// into ZRTP. unknownProfile is refused although encryption is optional, so optional does not mean
// that any profile is taken as plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferTest,
    ::testing::Values(OfferCase{"plainOptional", "RTP/AVP", "", "", false, MediaEncryption::None},
                      OfferCase{"plainMandatory", "RTP/AVP", "", "", true, std::nullopt},
                      // ZRTP announced in a plain profile is encryption: taken even when mandatory.
                      OfferCase{"zrtpMandatory", "RTP/AVP", "", "1.10 00ff", true, MediaEncryption::ZRTP},
                      OfferCase{"zrtpOptional", "RTP/AVP", "", "1.10 00ff", false, MediaEncryption::ZRTP},
                      // Only SHA-256 fingerprints are checked; a DTLS offer without one cannot be trusted.
                      OfferCase{"dtlsWithoutFingerprint", "UDP/TLS/RTP/SAVP", "", "", false, std::nullopt},
                      OfferCase{"dtlsWithSha1Fingerprint", "UDP/TLS/RTP/SAVP", "sha-1 AA:BB", "", false, std::nullopt},
                      // The feedback profiles carry the same media: taken as their plain forms are.
                      OfferCase{"plainWithFeedback", "RTP/AVPF", "", "", false, MediaEncryption::None},
                      OfferCase{"plainWithFeedbackMandatory", "RTP/AVPF", "", "", true, std::nullopt},
                      OfferCase{"zrtpWithFeedback", "RTP/AVPF", "", "1.10 00ff", true, MediaEncryption::ZRTP},
                      OfferCase{"dtlsWithFeedback", "UDP/TLS/RTP/SAVPF", "sha-256 AA:BB", "", true,
                                MediaEncryption::DTLS},
                      OfferCase{"dtlsWithFeedbackWithoutFingerprint", "UDP/TLS/RTP/SAVPF", "", "", false, std::nullopt},
                      OfferCase{"unknownProfile", "RTP/XAVP", "", "", false, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
