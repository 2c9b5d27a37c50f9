/*
 * Checks CMediaAudioBuffer as a byte store with a reader: Append adds at the end, read consumes
 * from a position that Rewind moves back to the start and Clear empties with the data, and reads
 * must stay ordered while another thread appends.
 */
#include "MediaAudioBuffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MediaAudioBufferTest, ReaderRewindsAndClearDropsEverything)
{
    CMediaAudioBuffer buffer;
    buffer.Append("abcdefgh", 8);
    char out[8] = {};
    EXPECT_EQ(buffer.read(out, 3), 3);
    EXPECT_EQ(QByteArray(out, 3), "abc");
    // bytesAvailable counts what lies past the read position: 8 appended minus 3 read gives 5.
    EXPECT_EQ(buffer.bytesAvailable(), 5);

    buffer.Rewind();
    EXPECT_EQ(buffer.read(out, 8), 8);
    EXPECT_EQ(QByteArray(out, 8), "abcdefgh");
    // At the end read returns 0 rather than blocking.
    EXPECT_EQ(buffer.read(out, 8), 0);

    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.bytesAvailable(), 0);
    buffer.Append("xy", 2);
    EXPECT_EQ(buffer.read(out, 8), 2);
    EXPECT_EQ(QByteArray(out, 2), "xy");
}

// The decoding thread appends while the output reads: every byte must arrive
// once and in order, even while appends move the storage under the reader.
TEST(MediaAudioBufferTest, ReadsWhileAnotherThreadAppends)
{
    constexpr int kBlocks = 3000;
    constexpr int kBlockSize = 997;
    CMediaAudioBuffer buffer;
    std::thread writer([&buffer] {
        std::vector<char> block(kBlockSize);
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlockSize; ++i)
                block[size_t(i)] = char((b * kBlockSize + i) % 251);
            buffer.Append(block.data(), kBlockSize);
        }
    });

    qint64 received = 0;
    bool inOrder = true;
    std::vector<char> chunk(4093);
    while (received < qint64(kBlocks) * kBlockSize) {
        // read may return 0 while the writer lags; the loop tries again until all 2,991,000 bytes
        // have arrived.
        const qint64 count = buffer.read(chunk.data(), qint64(chunk.size()));
        ASSERT_GE(count, 0);
        for (qint64 i = 0; i < count; ++i)
            inOrder = inOrder && chunk[size_t(i)] == char((received + i) % 251);
        received += count;
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, qint64(kBlocks) * kBlockSize);
    EXPECT_EQ(buffer.bytesAvailable(), 0);
}
