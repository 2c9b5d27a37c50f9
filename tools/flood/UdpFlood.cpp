// Floods one UDP port of this machine's loopback as fast as one thread can
// send, for a bounded time, to show that the program under it keeps its
// 25 ms tick. Kinds: "junk" (29 bytes of nothing any port knows), "artdmx"
// (another console's ArtDmx, 530 bytes), "remote" (registers with the
// remote-control server as a client, then sends it playback commands).
// Usage: orvane_udp_flood <port> <seconds, at most 60> [junk|artdmx|remote]
// [address, 127.0.0.0/8 only]. Prints the datagrams sent and their rate.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvane_udp_flood <port> <seconds> [junk|artdmx|remote] [127.x.y.z]\n");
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
