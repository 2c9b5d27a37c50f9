/*
 * Checks the frame format from both ends: the exact bytes BuildLocalFrame writes, TakeLocalFrame
 * reading back what was built, waiting on partial input, refusing lengths over the bound, and
 * skipping frames whose body holds no valid text. The reader test feeds one stream cut into every
 * piece size, so frame ends fall at each byte offset.
 */
#include "LocalFrame.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST(LocalFrame, BuildsTheLengthPrefixedStreamText)
{
    struct Case { QString text; QByteArray bytes; };
    // For "ab" the body is a 4-byte UTF-16 count plus two 2-byte code units, 8 bytes in all, so
    // the leading length is 8; a null QString writes ffffffff as its count, unlike the empty
    // string's 0.
    const Case cases[] = {
        // length, UTF-16 byte count, code units big-endian
        {QStringLiteral("ab"), Hex("00000008" "00000004" "0061" "0062")},
        {QStringLiteral(""), Hex("00000004" "00000000")},
        {QString(), Hex("00000004" "ffffffff")},
        {QString::fromUtf8("\xc3\xa9"), Hex("00000006" "00000002" "00e9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildLocalFrame(c.text).toHex(), c.bytes.toHex()) << c.text.toStdString();
}

TEST(LocalFrame, TakesBackWhatWasBuilt)
{
    const QString texts[] = {QStringLiteral("/home/user/Shows/club night.dv2"),
                             QString::fromUtf8("Sc\xc3\xa8ne \xf0\x9f\x8e\xb5"), QString()};
    for (const QString& text : texts) {
        const QByteArray frame = BuildLocalFrame(text);
        // The appended tail shows that consumed stops at the frame's end and leaves the bytes
        // after it alone.
        const LocalFrameResult result = TakeLocalFrame(frame + "tail");
        ASSERT_EQ(result.status, LocalFrameResult::kComplete);
        EXPECT_EQ(result.consumed, frame.size());
        EXPECT_EQ(result.text, text);
    }
}

TEST(LocalFrame, WaitsForEveryByteOfAFrame)
{
    const QByteArray frame = BuildLocalFrame(QStringLiteral("show.dv2"));
    // Every shorter prefix, zero bytes included, must report incomplete and consume nothing, so a
    // caller can simply retry once more bytes arrive.
    for (int size = 0; size < frame.size(); ++size) {
        const LocalFrameResult result = TakeLocalFrame(frame.left(size));
        EXPECT_EQ(result.status, LocalFrameResult::kIncomplete) << size;
        EXPECT_EQ(result.consumed, 0) << size;
    }
}

TEST(LocalFrame, RefusesLengthsBeyondTheBoundBeforeTheBodyArrives)
{
    // Only the 4-byte length is given, so the bound is checked before any body exists.
    EXPECT_EQ(TakeLocalFrame(Hex("00010001")).status, LocalFrameResult::kTooLong);
    EXPECT_EQ(TakeLocalFrame(Hex("ffffffff")).status, LocalFrameResult::kTooLong);
    // The largest allowed length still waits for its body.
    EXPECT_EQ(TakeLocalFrame(Hex("00010000")).status, LocalFrameResult::kIncomplete);
}

TEST(LocalFrame, SkipsWholeFramesThatHoldNoText)
{
    struct Case { const char* hex; int consumed; };
    // In each case the bytes cover the stated length, so the whole frame (4 plus the length) is
    // consumed though its body is unusable, and the stream can go on to the next frame.
    const Case cases[] = {
        {"00000000", 4},                       // no text count at all
        {"00000002" "0000", 6},                // text count cut short
        {"00000007" "00000003" "006100", 11},  // odd number of UTF-16 bytes
        {"00000008" "00000002" "00610062", 12},// count shorter than the body
        {"00000006" "00000004" "0061", 10},    // count longer than the body
        {"00000006" "ffffffff" "0061", 10},    // null text with a body
    };
    for (const Case& c : cases) {
        const LocalFrameResult result = TakeLocalFrame(Hex(c.hex));
        EXPECT_EQ(result.status, LocalFrameResult::kMalformed) << c.hex;
        EXPECT_EQ(result.consumed, c.consumed) << c.hex;
    }
}

// What a connection thread gets from a peer: every text, in order, wherever
// the pieces of the byte stream happen to end.
TEST(LocalFrameReader, TakesTheTextsWhereverThePiecesEnd)
{
    const QByteArray stream = BuildLocalFrame(QStringLiteral("one.dv2"))
                              + Hex("00000007" "00000003" "006100")   // no text: skipped
                              + BuildLocalFrame(QString())
                              + BuildLocalFrame(QStringLiteral("two.dv2"));
    for (int piece = 1; piece <= stream.size(); ++piece) {
        LocalFrameReader reader;
        QStringList texts;
        for (int at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.mid(at, piece));
            // Next is drained after each Append because one piece may complete several frames or
            // none.
            for (LocalFrameResult frame = reader.Next(); frame.status == LocalFrameResult::kComplete;
                 frame = reader.Next())
                texts << (frame.text.isNull() ? QStringLiteral("<null>") : frame.text);
        }
        EXPECT_EQ(texts, QStringList({"one.dv2", "<null>", "two.dv2"})) << piece;
        EXPECT_EQ(reader.Pending(), 0) << piece;
    }
}

TEST(LocalFrameReader, OverlongLengthDropsWhatArrived)
{
    LocalFrameReader reader;
    // After the frame "a", the length is over the bound; the 100 bytes that follow are dropped,
    // not kept as pending.
    reader.Append(BuildLocalFrame(QStringLiteral("a")) + Hex("00100000") + QByteArray(100, 'x'));
    EXPECT_EQ(reader.Next().text, QStringLiteral("a"));
    EXPECT_EQ(reader.Next().status, LocalFrameResult::kTooLong);
    EXPECT_EQ(reader.Pending(), 0);
}

}  // namespace
