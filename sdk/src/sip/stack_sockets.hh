#pragma once

#include <vector>

namespace parlovox::sip {

// The local port a socket is bound to; 0 when it is bound to none.
int boundPort(int fd);

// The stack keeps its sockets to itself: its UDP sockets on port are found among the process's descriptors.
std::vector<int> datagramSocketsOn(int port);

} // namespace parlovox::sip
