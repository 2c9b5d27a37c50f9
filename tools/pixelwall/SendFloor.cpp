// The cost of the sends alone: 64 ArtDmx packets to the wall's sixteen nodes
// on loopback every 25 ms, in one sendmmsg, each node's four as one message
// the kernel cuts apart (as the program sends them), with nothing else done. On
// loopback the receiving side's kernel work is counted to the sender, so
// this is the least CPU any program sending the wall can show here.
// Usage: orvane_send_floor [seconds]. Loopback only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kUniverses = 64;
constexpr int kNodes = 16;
constexpr int kPacket = 18 + 512;
constexpr in_addr_t kFirstNode = 0x7f000002;   // 127.0.0.2, four universes a node

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("socket");
        return 1;
    }
    static std::array<std::array<char, kPacket>, kUniverses> packets{};
    std::array<sockaddr_in, kNodes> nodes{};
    std::array<iovec, kUniverses> parts{};
    std::array<mmsghdr, kNodes> messages{};
    union Control
    {
        char bytes[CMSG_SPACE(sizeof(uint16_t))];
        cmsghdr header;
    };
    std::array<Control, kNodes> controls{};
    for (int u = 0; u < kUniverses; ++u) {
        char* p = packets[size_t(u)].data();
        std::memcpy(p, "Art-Net\0", 8);
        p[9] = 0x50;    // OpDmx
        p[11] = 14;     // protocol version
        p[14] = char(u);
        p[16] = 2;      // 512 channels
        parts[size_t(u)] = {p, size_t(kPacket)};
    }
    for (int n = 0; n < kNodes; ++n) {
        nodes[size_t(n)].sin_family = AF_INET;
        nodes[size_t(n)].sin_port = htons(6454);
        nodes[size_t(n)].sin_addr.s_addr = htonl(kFirstNode + in_addr_t(n));
        msghdr& header = messages[size_t(n)].msg_hdr;
        header.msg_name = &nodes[size_t(n)];
        header.msg_namelen = sizeof(sockaddr_in);
        header.msg_iov = &parts[size_t(n * 4)];
        header.msg_iovlen = 4;
        header.msg_control = controls[size_t(n)].bytes;
        header.msg_controllen = sizeof controls[size_t(n)].bytes;
        cmsghdr* control = CMSG_FIRSTHDR(&header);
        control->cmsg_level = SOL_UDP;
        control->cmsg_type = UDP_SEGMENT;
        control->cmsg_len = CMSG_LEN(sizeof(uint16_t));
        const uint16_t size = kPacket;
        std::memcpy(CMSG_DATA(control), &size, sizeof size);
    }
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int tick = 0; tick < seconds * 40; ++tick) {
        for (auto& packet : packets) {
            packet[12] = char(tick);   // sequence
            std::memset(packet.data() + 18, tick & 0xFF, 512);
        }
        if (sendmmsg(fd, messages.data(), kNodes, 0) != kNodes) {
            std::perror("sendmmsg");
            return 1;
        }
        next.tv_nsec += 25'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    close(fd);
    return 0;
}
