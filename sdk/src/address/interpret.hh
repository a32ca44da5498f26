#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <parlovox/address.hh>

namespace parlovox::address {

// What the default account lends to user input that lacks it.
struct InterpretDefaults {
    std::string domain;      // host, optionally with ":port"; empty when there is no default account
    std::string callingCode; // the account's dial plan, used only when the international prefix is applied
    bool escapePlus = false; // write "+" as the plan's international call prefix
};

// User input to an address: a SIP URI or name-addr is parsed as written; "user@host" gets "sip:"; a bare name
// gets the default domain; a phone number (digits, spaces, "+", "-", ".", "()") becomes a user part with
// "user=phone" at the default domain. Null when nothing usable comes out of it.
std::shared_ptr<Address> interpretUrl(std::string_view text, const InterpretDefaults &defaults,
                                      bool applyInternationalPrefix);

// Digits, spaces, "+", "-", ".", "(" and ")" only, with at least one digit and "+" only in front.
bool isPhoneNumber(std::string_view text);

} // namespace parlovox::address
