/*
 * Builds and enciphers command frames with their check sum, and aligns, checks and deciphers
 * replies. The constructor initialises the encrypt and decrypt context pairs, and ResetLink loads
 * their key schedules, so the link can be reset again later without re-initialising the contexts.
 * A command is built by BuildCommandFrame or BuildRequestHeader, then EncryptCommand, then
 * AppendSum, because the sum covers the enciphered bytes. For a reply, the caller fills m_reply
 * and m_received, then calls SyncReplyFrame, CheckReplySum and DecryptReply in that order.
 */
#include "DeviceLink.h"

#include <algorithm>
#include <cstring>

// Rows follow KeyIndex: row 0 serves kUsbKey and row 1 serves kWifiKey.
const quint8 CDeviceLink::kLinkKeys[kKeyCount][kKeySize] = {
    // USB interfaces
    {0x5e, 0x21, 0xc7, 0xa0, 0x9b, 0x3f, 0x44, 0xd8, 0xe6, 0x01, 0x7a, 0x2c, 0xb9, 0x5d, 0x3f, 0x80},
    // Wi-Fi interfaces
    {0xf2, 0x26, 0x5e, 0xc1, 0x2e, 0x1d, 0x09, 0xc2, 0xb3, 0xc6, 0x1e, 0x80, 0x35, 0x8f, 0xb8, 0x2b},
};

CDeviceLink::CDeviceLink()
{
    for (int k = 0; k < kKeyCount; ++k) {
        mbedtls_aes_init(&m_encrypt[k]);
        mbedtls_aes_init(&m_decrypt[k]);
    }
    // Key schedules can only be loaded into initialised contexts, so ResetLink runs after the init
    // loop.
    ResetLink();
}

CDeviceLink::~CDeviceLink()
{
    for (int k = 0; k < kKeyCount; ++k) {
        mbedtls_aes_free(&m_encrypt[k]);
        mbedtls_aes_free(&m_decrypt[k]);
    }
}

void CDeviceLink::ResetLink()
{
    m_command.bytes.fill(0);
    m_reply.bytes.fill(0);
    m_sequence = 0;
    m_payloadLength = 0;
    m_lastRead = 0;
    m_networkReplySeen = false;
    ResetReply();
    std::memset(m_blockIn, 0, sizeof m_blockIn);
    std::memset(m_blockOut, 0, sizeof m_blockOut);
    for (int k = 0; k < kKeyCount; ++k) {
        // mbed TLS takes the key length in bits, so 16 bytes times 8 gives an AES-128 key.
        mbedtls_aes_setkey_enc(&m_encrypt[k], kLinkKeys[k], kKeySize * 8);
        mbedtls_aes_setkey_dec(&m_decrypt[k], kLinkKeys[k], kKeySize * 8);
    }
}

void CDeviceLink::BuildCommandFrame(quint8 subValue, int subOffset, quint8 command, int payloadLength)
{
    // Clamping keeps header, payload and sum inside the 564-byte buffer. For example, a request of
    // 600 becomes 535, so the payload ends at byte 560 and the sum fills 561 to 563.
    payloadLength = std::clamp(payloadLength, 0, kMaxFramePayload);
    // quint8 wraps, so after 255 the next frame carries sequence 0.
    ++m_sequence;
    quint8* f = m_command.Data();
    std::copy(kFramePreamble.begin(), kFramePreamble.end(), f);   // 0-7
    f[kOffsetLength] = quint8(payloadLength);                    // 8-9: L, little-endian
    f[kOffsetLength + 1] = quint8(payloadLength >> 8);
    f[kOffsetSequence] = m_sequence;                             // 10
    // Clears port, direction, command, sub-code, parameter, scene and step bytes, so nothing of
    // the previous frame survives into this one.
    std::memset(f + 11, 0, 12);                                  // 11-22
    f[kOffsetChannels] = 0x00;                                   // 23-24: 512, little-endian
    f[kOffsetChannels + 1] = 0x02;
    f[kOffsetHeaderEnd] = 0x01;                                  // 25
    m_payloadLength = payloadLength;
    f[kOffsetDirection] = kDirectionWrite;
    f[kOffsetCommand] = command;
    // Written last so a sub-code at 12 to 14 can replace port, direction or command. An offset
    // outside the header, such as -1, writes nothing.
    if (subOffset >= 0 && subOffset < kFrameHeaderSize)
        f[subOffset] = subValue;
}

void CDeviceLink::BuildRequestHeader()
{
    // Value 0 at the command offset leaves command 0 and sets no sub-code.
    BuildCommandFrame(0, kOffsetCommand, 0, 0);
    m_command[kOffsetDirection] = kDirectionRead;
}

void CDeviceLink::CipherBlocks(quint8* frame, int payloadLength, int availableBytes,
                               mbedtls_aes_context& context, int mode)
{
    if (availableBytes < kFrameHeaderSize)
        return;
    // For example, L = 40 with every byte present gives 2 whole blocks, and the last 8 payload
    // bytes stay plain. On a reply, availableBytes also limits the count to blocks that fully
    // arrived.
    const int wholeBlocks = std::min({payloadLength / kCipherBlockSize, kMaxCipherBlocks,
                                      (availableBytes - kFrameHeaderSize) / kCipherBlockSize});
    // The header block first, then the payload blocks; the tail goes plain.
    for (int i = -1; i < wholeBlocks; ++i) {
        // i = -1 picks the header block at 10 to 25, exactly 16 bytes ending with the header.
        quint8* block = i < 0 ? frame + kOffsetSequence : frame + kFrameHeaderSize + i * kCipherBlockSize;
        std::memcpy(m_blockIn, block, kCipherBlockSize);
        mbedtls_aes_crypt_ecb(&context, mode, m_blockIn, m_blockOut);
        std::memcpy(block, m_blockOut, kCipherBlockSize);
    }
}

void CDeviceLink::EncryptCommand(int key)
{
    // key & 1 keeps any index inside the two contexts.
    CipherBlocks(m_command.Data(), m_payloadLength, kFrameHeaderSize + m_payloadLength,
                 m_encrypt[key & 1], MBEDTLS_AES_ENCRYPT);
}

void CDeviceLink::AppendSum()
{
    const int end = kFrameHeaderSize + m_payloadLength;
    // The sum runs over the already enciphered header and payload. Only its low 24 bits travel,
    // high byte first.
    const quint32 sum = FrameByteSum(m_command.Data(), end);
    m_command[end] = quint8(sum >> 16);
    m_command[end + 1] = quint8(sum >> 8);
    m_command[end + 2] = quint8(sum);
}

void CDeviceLink::ResetReply()
{
    m_received = 0;
    // Until a length field is read, a frame without payload is the least that can be expected.
    m_expected = kFrameOverhead;
    m_replySynchronised = false;
    m_replyComplete = false;
}

bool CDeviceLink::SyncReplyFrame(bool undecided)
{
    if (m_received < quint32(kFrameMinSyncBytes))
        return undecided;
    quint8* r = m_reply.Data();
    const auto fail = [this] {
        m_received = 0;
        m_replySynchronised = false;
        return false;
    };
    if (r[0] != 0x55) {
        quint32 p = 1;
        // Searches from byte 1 for 0x55 followed by 0xAA. The p + 1 bound keeps both bytes inside
        // what arrived.
        while (p + 1 < m_received && !(r[p] == 0x55 && r[p + 1] == 0xAA))
            ++p;
        if (p + 1 >= m_received)
            return fail();
        // Moves the candidate preamble to byte 0. For example, 20 bytes with a preamble at 5 leave
        // 15 bytes.
        std::memmove(r, r + p, m_received - p);
        m_received -= p;
        // The preamble and its length field must have arrived before they are judged.
        if (m_received < quint32(kOffsetLength + 2))
            return undecided;
    }
    if (!std::equal(kFramePreamble.begin(), kFramePreamble.end(), r))
        return fail();
    // For example, a length of 512 expects 541 bytes, while 600 would expect 629, beyond 564, and
    // fails.
    const quint32 expected = quint32(m_reply.PayloadLength()) + kFrameOverhead;
    if (expected > quint32(kFrameBufferSize))
        return fail();   // a length no reply buffer can hold is a broken frame, not an overrun
    m_expected = expected;
    m_replySynchronised = true;
    return true;
}

bool CDeviceLink::CheckReplySum() const
{
    const int length = m_reply.PayloadLength();
    const int end = kFrameHeaderSize + length;
    // Bounded by both the arrived bytes and the buffer size, so the sum bytes are never read past
    // either.
    if (end + kFrameSumSize > int(m_received) || end + kFrameSumSize > kFrameBufferSize)
        return false;
    const quint32 sum = FrameByteSum(m_reply.Data(), end);
    const quint32 sent = quint32(m_reply[end]) << 16 | quint32(m_reply[end + 1]) << 8 | m_reply[end + 2];
    // Only 24 bits are compared, because only three sum bytes are sent.
    return (sum & 0xFFFFFF) == sent;
}

void CDeviceLink::DecryptReply(int key)
{
    // Both bounds keep CipherBlocks inside the buffer, even when the length field claims more than
    // fits.
    const int length = std::min(m_reply.PayloadLength(), kMaxFramePayload);
    const int available = std::min(int(m_received), kFrameBufferSize);
    CipherBlocks(m_reply.Data(), length, available, m_decrypt[key & 1], MBEDTLS_AES_DECRYPT);
}

int CDeviceLink::ReplyPayloadAvailable() const
{
    const int arrived = int(m_received) - kFrameHeaderSize;
    // While the header is still incomplete, arrived is negative and the result is 0.
    return std::max(0, std::min(m_reply.PayloadLength(), arrived));
}
