#pragma once

#include <string>

namespace parlovox::test {

// How often this process has asked the system resolver (getaddrinfo) about name. A suite that links
// support/resolver_calls.cc sees every call the engine makes, which still goes on to the C library.
int systemResolverCallsFor(const std::string &name);

} // namespace parlovox::test
