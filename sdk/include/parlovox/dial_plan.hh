#pragma once

#include <memory>
#include <string>

namespace parlovox {

// Numbering facts of one country: names, calling code, prefixes and typical number length.
class DialPlan {
public:
    DialPlan(std::string isoCountryCode, std::string country, std::string countryCallingCode,
             std::string internationalCallPrefix, std::string trunkPrefix, int nationalNumberLength);

    // The plan of a calling code ("33" or "+33"). A code several countries share gives its main country.
    // An unknown code of one to three digits gives a plan without country; anything else gives null.
    static std::shared_ptr<DialPlan> byCcc(const std::string &callingCode);

    std::string getCountry() const { return mCountry; }
    // Digits, without "+".
    std::string getCountryCallingCode() const { return mCountryCallingCode; }
    // Flag emoji made of the two regional indicator symbols of the ISO code.
    std::string getFlag() const;
    std::string getIsoCountryCode() const { return mIsoCountryCode; }
    std::string getInternationalCallPrefix() const { return mInternationalCallPrefix; }
    // What national numbers start with and international ones drop ("0" in most countries, may be empty).
    std::string getTrunkPrefix() const { return mTrunkPrefix; }
    int getNationalNumberLength() const { return mNationalNumberLength; }

    // The number in international form ("+33612345678"), read as a national number of this plan unless it
    // starts with "+" or the international call prefix. With escapePlus, "+" becomes that prefix.
    // Text that is not a phone number comes back unchanged.
    std::string formatPhoneNumber(const std::string &number, bool escapePlus) const;

private:
    std::string mIsoCountryCode;
    std::string mCountry;
    std::string mCountryCallingCode;
    std::string mInternationalCallPrefix;
    std::string mTrunkPrefix;
    int mNationalNumberLength = 0;
};

} // namespace parlovox
