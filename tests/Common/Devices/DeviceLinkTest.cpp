// Frame bytes against vectors worked out apart from the link code: the AES
// blocks come straight from Mbed TLS (or, for the identify frame, from an
// outside tool), the layout and sum from the frame rules.
#include "DeviceLink.h"

#include <gtest/gtest.h>
#include <mbedtls/aes.h>

#include <cstring>
#include <vector>

namespace {

// Fixed AES-128 keys for the two link kinds. ExpectedFrame uses kUsbKey for key index 0 and
// kWifiKey for index 1, the same index the test passes to EncryptCommand.
const quint8 kUsbKey[16] = {0x5e, 0x21, 0xc7, 0xa0, 0x9b, 0x3f, 0x44, 0xd8,
                            0xe6, 0x01, 0x7a, 0x2c, 0xb9, 0x5d, 0x3f, 0x80};
const quint8 kWifiKey[16] = {0xf2, 0x26, 0x5e, 0xc1, 0x2e, 0x1d, 0x09, 0xc2,
                             0xb3, 0xc6, 0x1e, 0x80, 0x35, 0x8f, 0xb8, 0x2b};

// Enciphers one 16-byte block in place with AES-128 in ECB mode. The result goes through a local
// buffer and is copied back, so the pointer may point straight into a frame vector. The context is
// set up and freed on every call.
void EncryptBlock(const quint8* key, quint8* block)
{
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_enc(&aes, key, 128);
    quint8 out[16];
    mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, block, out);
    std::memcpy(block, out, 16);
    mbedtls_aes_free(&aes);
}

// The frame a command should become, worked out by the rules: plain header,
// header block and min(L/16, 255) payload blocks enciphered, sum of all sent bytes.
std::vector<quint8> ExpectedFrame(const quint8* key, quint8 sequence, quint8 port, quint8 command,
                                  quint8 deviceCode, const std::vector<quint8>& payload)
{
    const int length = int(payload.size());
    // Bytes 0..7 are the fixed preamble and 8..9 the payload length, low byte first. Bytes 10..25
    // are the header block, with the sequence at 10, the port at 12 and the command at 14. The
    // payload starts at 26.
    std::vector<quint8> f = {0x55, 0xAA, 0x55, 0x11, 0x00, 0x55, 0xAA, 0xFF,
                             quint8(length & 0xFF), quint8(length >> 8),
                             sequence, 0, port, 0x20, command, deviceCode, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x01};
    f.insert(f.end(), payload.begin(), payload.end());
    EncryptBlock(key, f.data() + 10);
    // Only whole 16-byte blocks are enciphered, and at most 255 of them. For L = 69, 69/16 = 4
    // blocks cover offsets 26..89, and bytes 90..94 go as they are.
    for (int b = 0; b < std::min(length / 16, 255); ++b)
        EncryptBlock(key, f.data() + 26 + 16 * b);
    // The sum is taken after enciphering, over every byte that will be sent. It is appended as its
    // low 24 bits, high byte first, so a frame with L payload bytes is 26 + L + 3 = 29 + L bytes
    // long.
    quint32 sum = 0;
    for (quint8 v : f)
        sum += v;
    f.push_back(quint8(sum >> 16));
    f.push_back(quint8(sum >> 8));
    f.push_back(quint8(sum));
    return f;
}

// Copies the first CommandLength() bytes of the link's command buffer, which is the frame as it
// would be sent.
std::vector<quint8> Sent(const CDeviceLink& link)
{
    return std::vector<quint8>(link.m_command.Data(), link.m_command.Data() + link.CommandLength());
}

// Bytes run i*7+3 modulo 256, so neighbouring bytes always differ and a block left plain or
// enciphered twice changes the frame.
std::vector<quint8> Pattern(int length)
{
    std::vector<quint8> p(length);
    for (int i = 0; i < length; ++i)
        p[i] = quint8(i * 7 + 3);
    return p;
}

// Puts bytes at the start of the reply buffer and sets the received count. The synchronised flag
// and the expected length are left as they were.
void PutReply(CDeviceLink& link, const std::vector<quint8>& bytes)
{
    std::memcpy(link.m_reply.Data(), bytes.data(), bytes.size());
    link.m_received = quint32(bytes.size());
}

} // namespace

TEST(DeviceLinkTest, IdentifyFrameWithSequenceOneOnTheUsbKey)
{
    CDeviceLink link;
    // A zero-length identify frame: only the header block is enciphered, and the three sum bytes
    // follow at offsets 26..28.
    link.BuildCommandFrame(kDeviceIdentify, kOffsetDeviceCode, kCommandDevice, 0);
    link.EncryptCommand(CDeviceLink::kUsbKey);
    link.AppendSum();
    // Header block enciphered outside this program (AES-128 ECB, USB key).
    const std::vector<quint8> expected = {
        0x55, 0xAA, 0x55, 0x11, 0x00, 0x55, 0xAA, 0xFF, 0x00, 0x00,
        0x7f, 0x97, 0x56, 0x16, 0x0e, 0x58, 0x9b, 0xec, 0x29, 0x2f, 0x47, 0x49, 0x3f, 0xa7, 0x2f, 0x47,
        0x00, 0x09, 0x16};
    EXPECT_EQ(Sent(link), expected);
}

TEST(DeviceLinkTest, PayloadsAreEncipheredInWholeBlocksAndSummedAsSent)
{
    // 0: header only; 11: all plain; 69: 4 blocks + 5 plain; 512: 32 blocks; 516: last 4 plain.
    for (int length : {0, 11, 69, 512, 516}) {
        for (int key : {0, 1}) {
            CDeviceLink link;
            const std::vector<quint8> payload = Pattern(length);
            // The sub code 0x02 written at kOffsetPort is what ExpectedFrame checks as port 2. A
            // fresh link's first frame carries sequence 1.
            link.BuildCommandFrame(0x02, kOffsetPort, kCommandDmx, length);
            // An empty payload copies nothing, so the data pointer of an empty vector is never
            // used.
            if (length > 0)
                std::memcpy(link.m_command.Payload(), payload.data(), payload.size());
            link.EncryptCommand(key);
            link.AppendSum();
            const auto expected = ExpectedFrame(key == 0 ? kUsbKey : kWifiKey, 1, 2, kCommandDmx, 0, payload);
            EXPECT_EQ(Sent(link), expected) << "L=" << length << " key=" << key;
            EXPECT_EQ(link.CommandLength(), 29 + length);
            // The bytes behind the last whole block go as they are.
            const int plainFrom = 26 + (length / 16) * 16;
            for (int i = plainFrom; i < 26 + length; ++i)
                ASSERT_EQ(link.m_command[i], payload[i - 26]) << "L=" << length << " offset " << i;
        }
    }
}

TEST(DeviceLinkTest, SequenceStartsAtOneAndWrapsOnThe256thFrame)
{
    CDeviceLink link;
    for (int frame = 1; frame <= 257; ++frame) {
        link.BuildCommandFrame(kDeviceIdentify, kOffsetDeviceCode, kCommandDevice, 0);
        // The sequence is a byte counted up once per built frame, so frame 256 carries 0 and frame
        // 257 is back to 1.
        const quint8 expected = frame == 256 ? 0 : quint8(frame);
        ASSERT_EQ(link.m_command[kOffsetSequence], expected) << "frame " << frame;
    }
    // ResetLink restarts the count, so the next header carries 1. A request header is a read with
    // no payload: 29 bytes including its sum.
    link.ResetLink();
    link.BuildRequestHeader();
    EXPECT_EQ(link.m_command[kOffsetSequence], 1);
    EXPECT_EQ(link.m_command[kOffsetDirection], kDirectionRead);
    EXPECT_EQ(link.CommandLength(), 29);
}

TEST(DeviceLinkTest, SubCodeIsWrittenLastAndOverridesTheHeader)
{
    CDeviceLink link;
    // The sub code 0x10 is written after the header, over the direction byte.
    link.BuildCommandFrame(0x10, kOffsetDirection, kCommandDmx, 0);
    EXPECT_EQ(link.m_command[kOffsetDirection], 0x10);
    // The next build rewrites the whole header. The direction is back to write and the earlier
    // 0x10 is gone.
    link.BuildCommandFrame(0x21, kOffsetMemoryCode, kCommandMemory, 0);
    EXPECT_EQ(link.m_command[kOffsetDirection], kDirectionWrite);
    EXPECT_EQ(link.m_command[kOffsetMemoryCode], 0x21);
    // Every other header byte from 11 to 22 stays zero, and 23..25 keep their fixed values.
    for (int i = 11; i <= 22; ++i) {
        if (i != kOffsetDirection && i != kOffsetCommand && i != kOffsetMemoryCode) {
            EXPECT_EQ(link.m_command[i], 0) << i;
        }
    }
    EXPECT_EQ(link.m_command[23], 0x00);
    EXPECT_EQ(link.m_command[24], 0x02);
    EXPECT_EQ(link.m_command[25], 0x01);
}

TEST(DeviceLinkTest, ReplySynchronisation)
{
    // A preamble, a claimed payload length of 3 and one payload byte 0x42: 11 bytes, the fewest
    // the sync needs to decide.
    const std::vector<quint8> good = {0x55, 0xAA, 0x55, 0x11, 0x00, 0x55, 0xAA, 0xFF, 0x03, 0x00, 0x42};
    struct Case
    {
        const char* name;
        std::vector<quint8> bytes;
        bool result;
        bool synchronised;
        quint32 received;   // after the call
        // Stays 29 while nothing is decided and becomes 29 plus the claimed length once
        // synchronised: 3 gives 32, and 535 gives 564.
        quint32 expected;
    };
    std::vector<quint8> junkFirst = {0x00, 0x13};
    junkFirst.insert(junkFirst.end(), good.begin(), good.end());
    std::vector<quint8> badOffset7 = good;
    badOffset7[7] = 0xFE;
    std::vector<quint8> absurd = good;
    absurd[8] = 0xFF;
    absurd[9] = 0xFF;
    std::vector<quint8> largest = good;
    // 535 payload bytes make 29 + 535 = 564, the largest frame the reply buffer is expected to
    // take; 536 would need 565.
    largest[8] = quint8(535 & 0xFF);
    largest[9] = quint8(535 >> 8);
    std::vector<quint8> oneTooMany = good;
    oneTooMany[8] = quint8(536 & 0xFF);
    oneTooMany[9] = quint8(536 >> 8);
    // A rejection clears the received count to 0. Undecided input keeps its bytes, and a trailing
    // 55 AA 55 is kept as 3 bytes in case the rest of a preamble follows.
    const std::vector<Case> cases = {
        {"fewer than 11 bytes decide nothing", {0x55, 0xAA, 0x55}, true, false, 3, 29},
        {"preamble at offset 0", good, true, true, 11, 32},
        {"00 13 in front is dropped", junkFirst, true, true, 11, 32},
        {"offset 7 must be FF", badOffset7, false, false, 0, 29},
        {"no 55 AA pair at all", std::vector<quint8>(20, 0x13), false, false, 0, 29},
        {"claimed length beyond the buffer", absurd, false, false, 0, 29},
        {"the largest frame fits", largest, true, true, 11, 564},
        {"one byte more does not", oneTooMany, false, false, 0, 29},
        {"a preamble cut short waits for more", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x55, 0xAA, 0x55}, true, false, 3, 29},
    };
    for (const Case& c : cases) {
        CDeviceLink link;
        link.ResetReply();
        PutReply(link, c.bytes);
        EXPECT_EQ(link.SyncReplyFrame(true), c.result) << c.name;
        EXPECT_EQ(link.m_replySynchronised, c.synchronised) << c.name;
        EXPECT_EQ(link.m_received, c.received) << c.name;
        EXPECT_EQ(link.m_expected, c.expected) << c.name;
    }
    // Even without ResetReply first, the two junk bytes are dropped and the frame is shifted to
    // the start, which puts the payload byte at offset 10.
    CDeviceLink link;
    PutReply(link, junkFirst);
    link.SyncReplyFrame(true);
    EXPECT_EQ(link.m_reply[10], 0x42);
}

TEST(DeviceLinkTest, ReplyRoundTripWithSumCheck)
{
    // The other side builds its reply with the same frame rules.
    CDeviceLink peer;
    const std::vector<quint8> payload = Pattern(40);
    // The peer's frame serves as the reply: 40 payload bytes under the Wi-Fi key, two blocks
    // enciphered and 8 bytes plain.
    peer.BuildCommandFrame(0, kOffsetPort, kCommandDmx, 40);
    std::memcpy(peer.m_command.Payload(), payload.data(), 40);
    peer.EncryptCommand(CDeviceLink::kWifiKey);
    peer.AppendSum();
    const std::vector<quint8> frame = Sent(peer);

    CDeviceLink link;
    link.ResetReply();
    PutReply(link, frame);
    ASSERT_TRUE(link.SyncReplyFrame(false));
    // The frame of 26 + 40 + 3 = 69 bytes arrives whole, so the expected length equals its size.
    ASSERT_EQ(link.m_expected, frame.size());
    EXPECT_TRUE(link.CheckReplySum());
    link.DecryptReply(CDeviceLink::kWifiKey);
    EXPECT_EQ(std::vector<quint8>(link.m_reply.Payload(), link.m_reply.Payload() + 40), payload);
    EXPECT_EQ(link.ReplyPayloadAvailable(), 40);

    // The sum is over the enciphered bytes: any changed byte, or a missing one, fails it.
    for (int offset : {0, 9, 10, 30, 65, 66, 68}) {
        std::vector<quint8> bad = frame;
        bad[offset] ^= 0x01;
        PutReply(link, bad);
        EXPECT_FALSE(link.CheckReplySum()) << offset;
    }
    // One byte short, the last sum byte is missing.
    PutReply(link, std::vector<quint8>(frame.begin(), frame.end() - 1));
    EXPECT_FALSE(link.CheckReplySum());
}

TEST(DeviceLinkTest, ShortReplyIsNeverDecipheredPastWhatArrived)
{
    CDeviceLink peer;
    // The peer's 64 payload bytes are left as BuildCommandFrame leaves them; the checks below
    // expect zeros after deciphering.
    peer.BuildCommandFrame(0, 0, kCommandDmx, 64);
    peer.EncryptCommand(CDeviceLink::kWifiKey);
    peer.AppendSum();

    CDeviceLink link;
    // 0xEE marks the buffer so that any write past the 46 bytes that arrived is caught.
    link.m_reply.bytes.fill(0xEE);
    const int arrived = 26 + 20;   // header, one whole block and 4 bytes
    std::memcpy(link.m_reply.Data(), peer.m_command.Data(), arrived);
    link.m_received = arrived;
    // Deciphering must stop at what arrived. The header block and the first payload block are
    // whole; the 4 trailing bytes are not.
    link.DecryptReply(CDeviceLink::kWifiKey);
    EXPECT_EQ(link.m_reply[kOffsetSequence], 1);   // header block deciphered
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(link.m_reply.Payload()[i], 0) << i;   // first block deciphered
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(link.m_reply.Payload()[i], peer.m_command.Payload()[i]) << i;   // partial block as it came
    for (int i = arrived; i < kFrameBufferSize; ++i)
        ASSERT_EQ(link.m_reply[i], 0xEE) << i;   // nothing beyond touched
    // Only the 20 payload bytes that arrived count as available, not the 64 the header claims.
    EXPECT_EQ(link.ReplyPayloadAvailable(), 20);
}
