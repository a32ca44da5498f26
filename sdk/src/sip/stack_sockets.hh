#pragma once

#include <optional>
#include <vector>

#include <sys/socket.h>
#include <sys/types.h>

namespace parlovox::sip {

// The local port a socket is bound to; 0 when it is bound to none.
int boundPort(int fd);

// The stack keeps its sockets to itself: its UDP sockets on port are found among the process's descriptors.
std::vector<int> datagramSocketsOn(int port);

// A connection the stack holds, known again by its socket's inode: the stack tells nobody when one ends.
class StreamConnection {
public:
    // The stack's stream socket connected to peer; none when there is none.
    static std::optional<StreamConnection> to(const sockaddr *peer, socklen_t length);
    // False once the stack has closed it, or the peer has shut its side.
    bool open() const;

private:
    StreamConnection(int fd, ino_t inode) : mFd(fd), mInode(inode) {}

    int mFd;
    ino_t mInode;
};

} // namespace parlovox::sip
