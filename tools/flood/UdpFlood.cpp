// Floods one UDP port of this machine's loopback as fast as one thread can
// send, for a bounded time, to show that the program under it keeps its
// 25 ms tick. Kinds: "junk" (29 bytes of nothing any port knows), "artdmx"
// (another console's ArtDmx, 530 bytes), "remote" (registers with the
// remote-control server as a client, then sends it playback commands).
// "echo" floods nothing: it sends the remote-control server one keep-alive
// from the remotes' port 8094 and waits up to the seconds for its echo, to
// show that the server still hears after a flood (exit status 1 without).
// Usage: orvane_udp_flood <port> <seconds, at most 60> [junk|artdmx|remote|echo]
// [address, 127.0.0.0/8 only]. Prints the datagrams sent and their rate.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxSeconds = 60;

std::string Datagram(const std::string& kind)
{
    if (kind == "artdmx") {
        std::string bytes(530, '\0');
        std::memcpy(&bytes[0], "Art-Net", 8);
        bytes[9] = 0x50;   // OpDmx
        bytes[11] = 14;    // ProtVer
        bytes[16] = 2;     // Length 512, big-endian
        return bytes;
    }
    if (kind == "remote")
        return "{\"typ\":11,\"content\":{\"bo\":false,\"next\":false,\"prev\":false,\"white\":false,"
               "\"hold\":false,\"dim\":60,\"speed\":50}}";
    return std::string(29, '\x5a');
}

// The keep-alive from the remotes' port, and its echo within the seconds.
int Echo(int fd, const sockaddr* server, int seconds)
{
    constexpr uint16_t kRemotePort = 8094;
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_port = htons(kRemotePort);
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
        std::fprintf(stderr, "port %u is taken\n", unsigned(kRemotePort));
        return 2;
    }
    const char keepAlive[] = "{\"typ\":1,\"probe\":1}";
    const auto start = std::chrono::steady_clock::now();
    ::sendto(fd, keepAlive, sizeof keepAlive - 1, 0, server, sizeof(sockaddr_in));
    const timeval wait{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char reply[2048];
    // The live board's pushes arrive here too.
    const auto end = start + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const ssize_t size = ::recv(fd, reply, sizeof reply, 0);
        if (size < 0)
            break;
        if (size_t(size) == sizeof keepAlive - 1 && std::memcmp(reply, keepAlive, size_t(size)) == 0) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("echoed after %lld ms\n", static_cast<long long>(ms.count()));
            return 0;
        }
    }
    std::printf("no echo within %d s\n", seconds);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvane_udp_flood <port> <seconds> [junk|artdmx|remote|echo] [127.x.y.z]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int seconds = std::atoi(argv[2]);
    const std::string kind = argc > 3 ? argv[3] : "junk";
    const char* address = argc > 4 ? argv[4] : "127.0.0.1";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    if (port <= 0 || port > 65535 || seconds <= 0 || seconds > kMaxSeconds
        || inet_pton(AF_INET, address, &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "a port, 1 to %d seconds and a loopback address only\n", kMaxSeconds);
        return 2;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto* dest = reinterpret_cast<const sockaddr*>(&to);
    if (kind == "echo")
        return Echo(fd, dest, seconds);
    if (kind == "remote") {
        const char registerMessage[] = "{\"typ\":6}";
        ::sendto(fd, registerMessage, sizeof registerMessage - 1, 0, dest, sizeof to);
        ::usleep(200 * 1000);   // the server takes the client before its commands
    }
    const std::string datagram = Datagram(kind);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    long long sent = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 256; ++i)
            sent += ::sendto(fd, datagram.data(), datagram.size(), 0, dest, sizeof to) > 0;
    }
    ::close(fd);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("flood %s to %s:%d: %lld datagrams, %.0f per second\n", kind.c_str(), address, port, sent,
                double(sent) / elapsed);
    return 0;
}
