// The link state shared by every interface: the command and reply frames, the
// sequence number and the AES-128 key schedules of the USB and Wi-Fi links.
// The device manager owns one and runs every exchange through it; the
// interface simulator owns another to read commands and build its replies.
// Nothing here allocates after construction.
#pragma once

#include "DeviceCommandFrame.h"

#include <mbedtls/aes.h>

class CDeviceLink
{
public:
    enum KeyIndex { kUsbKey = 0, kWifiKey = 1 };
    static constexpr int kKeyCount = 2;
    static constexpr int kKeySize = 16;
    static const quint8 kLinkKeys[kKeyCount][kKeySize];

    CDeviceLink();
    ~CDeviceLink();
    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    // Clears the link state (sequence 0, so the next frame carries 1) and
    // builds the four key schedules.
    void ResetLink();

    // Starts a command frame: next sequence number, preamble, length, zero
    // header with 512 at 23-24 and 1 at 25, direction write, the command, and
    // last the sub-code value at its offset (which may override 12 to 14).
    void BuildCommandFrame(quint8 subValue, int subOffset, quint8 command, int payloadLength);
    // Starts a read request without payload: direction read, command 0; the
    // caller sets the command and sub-code bytes.
    void BuildRequestHeader();
    // Enciphers header block and whole payload blocks of the command in place.
    void EncryptCommand(int key);
    // Writes the 3 sum bytes behind the payload; always after EncryptCommand.
    void AppendSum();
    // Bytes to send: 29 + L.
    int CommandLength() const { return kFrameOverhead + m_payloadLength; }

    // Empties the reply state before an awaited reply.
    void ResetReply();
    // Aligns the reply buffer on a preamble. With fewer than 11 bytes in (or
    // too few behind a preamble found further on) nothing is decided and
    // undecided is returned. A wrong preamble, no preamble, or a claimed
    // length that cannot fit the buffer empties the buffer and gives false.
    bool SyncReplyFrame(bool undecided);
    // True when the whole reply is in and its 3 sum bytes match.
    bool CheckReplySum() const;
    // Deciphers the reply in place, never past the bytes that arrived.
    void DecryptReply(int key);
    // Payload bytes of the reply that actually arrived (at most its length).
    int ReplyPayloadAvailable() const;
    // Room left in the reply buffer for a transport read.
    int ReplyRoom() const { return kFrameBufferSize - int(m_received); }

    DeviceCommandFrame m_command;
    DeviceCommandFrame m_reply;
    quint8 m_sequence = 0;
    int m_payloadLength = 0;          // L of the command being built
    quint32 m_received = 0;           // bytes held in the reply buffer
    quint32 m_expected = kFrameOverhead;
    quint32 m_lastRead = 0;
    bool m_replySynchronised = false;
    bool m_replyComplete = false;     // USB: whole reply in, sum right
    bool m_networkReplySeen = false;  // Wi-Fi: a reply datagram was taken

private:
    void CipherBlocks(quint8* frame, int payloadLength, int availableBytes, mbedtls_aes_context& context, int mode);

    quint8 m_blockIn[kCipherBlockSize] = {};
    quint8 m_blockOut[kCipherBlockSize] = {};
    mbedtls_aes_context m_encrypt[kKeyCount];
    mbedtls_aes_context m_decrypt[kKeyCount];
};
