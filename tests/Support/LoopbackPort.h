// Loopback ports for the suites that talk HTTP to themselves: a listening socket on 127.0.0.1 with
// a port the kernel picks, and a port that was free a moment ago, where nothing listens.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QvTest {

// Binds `fd` (a TCP socket) to 127.0.0.1 on a port the kernel picks; the port, or 0 when the
// socket could not be bound.
inline int BindLoopback(int fd)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        return 0;
    socklen_t length = sizeof(address);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// A loopback port that was free a moment ago (bound, then closed again): connecting to it is
// refused. 0 when no socket could be had.
inline int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindLoopback(probe);
    if (probe >= 0)
        close(probe);
    return port;
}

}  // namespace QvTest
