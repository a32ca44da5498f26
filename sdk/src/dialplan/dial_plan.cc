#include <parlovox/dial_plan.hh>

#include <algorithm>

#include "dialplan/dial_plan_table.hh"

namespace parlovox {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Encodes one code point of the regional indicator range (U+1F1E6..U+1F1FF) in UTF-8.
void appendRegionalIndicator(std::string &out, char letter) {
    const char32_t codePoint = 0x1F1E6 + static_cast<char32_t>(letter - 'A');
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

} // namespace

DialPlan::DialPlan(std::string isoCountryCode, std::string country, std::string countryCallingCode,
                   std::string internationalCallPrefix, std::string trunkPrefix, int nationalNumberLength)
    : mIsoCountryCode(std::move(isoCountryCode)), mCountry(std::move(country)),
      mCountryCallingCode(std::move(countryCallingCode)), mInternationalCallPrefix(std::move(internationalCallPrefix)),
      mTrunkPrefix(std::move(trunkPrefix)), mNationalNumberLength(nationalNumberLength) {}

std::shared_ptr<DialPlan> DialPlan::byCcc(const std::string &callingCode) {
    std::string_view code(callingCode);
    if (!code.empty() && code.front() == '+')
        code.remove_prefix(1);
    if (code.empty() || code.size() > 3 || !isAllDigits(code))
        return nullptr;
    if (auto plan = dialplan::planForCallingCode(code))
        return plan;
    return std::make_shared<DialPlan>("", "", std::string(code), "00", "0", 0);
}

std::string DialPlan::getFlag() const {
    if (mIsoCountryCode.size() != 2 ||
        !std::all_of(mIsoCountryCode.begin(), mIsoCountryCode.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return {};
    std::string flag;
    appendRegionalIndicator(flag, mIsoCountryCode[0]);
    appendRegionalIndicator(flag, mIsoCountryCode[1]);
    return flag;
}

std::string DialPlan::formatPhoneNumber(const std::string &number, bool escapePlus) const {
    std::string digits;
    bool plus = false;
    for (const char c : number) {
        if (isDigit(c))
            digits.push_back(c);
        else if (c == '+' && digits.empty() && !plus)
            plus = true;
        else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')' && c != '/' && c != '\t')
            return number;
    }
    if (digits.empty())
        return number;

    std::string international;
    const std::string_view view(digits);
    if (plus) {
        international = digits;
    } else if (!mInternationalCallPrefix.empty() && view.starts_with(mInternationalCallPrefix)) {
        international = digits.substr(mInternationalCallPrefix.size());
    } else if (mNationalNumberLength > 0 && view.starts_with(mCountryCallingCode) &&
               digits.size() == mCountryCallingCode.size() + static_cast<std::size_t>(mNationalNumberLength)) {
        // Already written with the calling code, only the "+" is missing.
        international = digits;
    } else {
        std::string_view national = view;
        if (!mTrunkPrefix.empty() && national.starts_with(mTrunkPrefix))
            national.remove_prefix(mTrunkPrefix.size());
        international = mCountryCallingCode + std::string(national);
    }
    if (escapePlus && !mInternationalCallPrefix.empty())
        return mInternationalCallPrefix + international;
    return "+" + international;
}

} // namespace parlovox
