#include "XmlEncoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(XmlEncodingTest, ShiftWrapsAroundBothWays)
{
    EXPECT_EQ(ShiftBytes("abc", 4), Bytes({0x65, 0x66, 0x67}));
    EXPECT_EQ(ShiftBytes(Bytes({0xFC, 0xFD, 0xFE, 0xFF}), 4), Bytes({0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(ShiftBytes(Bytes({0x00, 0x01, 0x02, 0x03}), -4), Bytes({0xFC, 0xFD, 0xFE, 0xFF}));
    EXPECT_EQ(EncodeStorage(kXmlShifted, Bytes({0xFE})), Bytes({0x02}));
    EXPECT_EQ(DecodeStorage(kXmlShifted, Bytes({0x02})), Bytes({0xFE}));
}

TEST(XmlEncodingTest, HexIsLowerCaseWithNothingBetween)
{
    EXPECT_EQ(EncodeHex(Bytes({0x00, 0xAB, 0x7F, 0xFF})), QByteArray("00ab7fff"));
    EXPECT_EQ(EncodeStorage(kXmlHex, "<a/>"), QByteArray("3c612f3e"));
}

// Hex written by hand or passed through an editor: white space and line ends
// are skipped, a lone last digit is ignored, anything else is refused.
TEST(XmlEncodingTest, HexDecodingSkipsSpacingAndRefusesGarbledText)
{
    struct Case { QByteArray hex; bool ok; QByteArray bytes; };
    const Case cases[] = {
        {"", true, {}},
        {"3c612f3e", true, "<a/>"},
        {"3C612F3E", true, "<a/>"},
        {"3c6", true, "<"},                       // the lone last digit is ignored
        {"3c 61", true, "<a"},
        {"3\r\nc\t6 1\r\n", true, "<a"},         // even inside a pair
        {" \r\n", true, {}},
        {"zz", false, {}},                        // not hex
        {"3c-61", false, {}},
        {QByteArray("3c\0" "0", 4), false, {}},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(DecodeHex(c.hex, &ok), c.bytes) << c.hex.toStdString();
        EXPECT_EQ(ok, c.ok) << c.hex.toStdString();
    }
}

TEST(XmlEncodingTest, CompressedFormIsQtCompressWithLengthHeader)
{
    const QByteArray text = "<OVFile Version=\"2.0\"/>\n";
    const QByteArray stored = EncodeStorage(kXmlCompressed, text);
    ASSERT_GT(stored.size(), 4);
    EXPECT_EQ(stored.left(4), Bytes({0, 0, 0, text.size()}));
    EXPECT_EQ(stored, qCompress(text, -1));
    EXPECT_EQ(DecodeStorage(kXmlCompressed, stored), text);
}

TEST(XmlEncodingTest, UncompressRejectsGarbageWithoutReadingPastTheEnd)
{
    const QByteArray good = CompressBytes(QByteArray(5000, 'x'));
    struct Case { const char* what; QByteArray bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"short header", Bytes({0, 0, 1})},
        {"header only", Bytes({0, 0, 0, 9})},
        {"truncated stream", good.left(good.size() / 2)},
        {"garbage stream", Bytes({0, 0, 0, 20, 1, 2, 3, 4, 5, 6, 7, 8})},
        // Claims 2 GB out of a few bytes: refused before anything is allocated.
        {"huge claim", Bytes({0x7F, 0xFF, 0xFF, 0x00, 0x78, 0x9C, 0x03, 0x00})},
        {"largest claim", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(UncompressBytes(c.bytes).isEmpty()) << c.what;
    EXPECT_EQ(UncompressBytes(good), QByteArray(5000, 'x'));
}

TEST(XmlEncodingTest, HighlyCompressibleDataStillDecodes)
{
    // A long run of one level compresses about 1000 to 1; the size check must not refuse it.
    const QByteArray levels(4 * 1024 * 1024, '\0');
    EXPECT_EQ(UncompressBytes(CompressBytes(levels, 9)), levels);
    EXPECT_EQ(UncompressBytes(CompressBytes(QByteArray())), QByteArray());
}

TEST(XmlEncodingTest, StepLevelsAreHexOfCompressedBytes)
{
    const QByteArray levels = Bytes({0, 1, 128, 255, 42});
    const QString text = EncodeStepLevels(levels);
    EXPECT_EQ(text, QString::fromLatin1(qCompress(levels, -1).toHex()));
    EXPECT_EQ(text, text.toLower());
    EXPECT_EQ(qUncompress(QByteArray::fromHex(text.toLatin1())), levels);
}

// The reused stream must write exactly what qCompress writes, or files would
// differ by how they were saved; each input goes through one encoder in turn
// so state left by a previous input would show.
TEST(XmlEncodingTest, StepLevelEncoderMatchesQtCompressByteForByte)
{
    QByteArray noise(70000, Qt::Uninitialized);   // incompressible: the stored-block path
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    QByteArray ramp(4096, Qt::Uninitialized);
    for (int i = 0; i < ramp.size(); ++i)
        ramp[i] = char(i * 7 + i / 13);
    const QByteArray inputs[] = {
        QByteArray(),
        Bytes({0}),
        Bytes({255}),
        Bytes({0, 1, 128, 255, 42}),
        QByteArray(512, '\0'),
        QByteArray(512, '\xff'),
        ramp,
        noise,
        QByteArray(300000, 'x') + noise.left(1000),   // long runs then noise
        Bytes({9, 8, 7}),                             // small again after big ones
    };
    CStepLevelEncoder encoder;
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& in : inputs) {
            const QByteArray expected = qCompress(in, -1);
            EXPECT_EQ(encoder.Compress(in), expected) << in.size();
            EXPECT_EQ(EncodeStepLevels(in), QString::fromLatin1(expected.toHex())) << in.size();
            EXPECT_EQ(UncompressBytes(encoder.Compress(in)), in) << in.size();
        }
    }
}

// Outside an encoder's life EncodeStepLevels compresses on its own; nested
// encoders hand back to the outer one.
TEST(XmlEncodingTest, StepLevelEncodersNest)
{
    const QByteArray levels = Bytes({3, 1, 4, 1, 5, 9, 2, 6});
    const QString expected = QString::fromLatin1(qCompress(levels, -1).toHex());
    EXPECT_EQ(EncodeStepLevels(levels), expected);
    {
        CStepLevelEncoder outer;
        {
            CStepLevelEncoder inner;
            EXPECT_EQ(EncodeStepLevels(levels), expected);
        }
        EXPECT_EQ(EncodeStepLevels(levels), expected);
    }
    EXPECT_EQ(EncodeStepLevels(levels), expected);
}

TEST(XmlEncodingTest, IdListEncoding)
{
    struct Case { QList<int> ids; QString text; };
    for (const Case& c : {Case{{}, ""}, {{3}, "3"}, {{3, 7, 12}, "3|7|12"}, {{-1, 0, 5, 1}, "-1|0|5|1"}})
        EXPECT_EQ(EncodeIdList(c.ids), c.text) << c.text.toStdString();
}

TEST(XmlEncodingTest, IdListDecodingKeepsEmptyPartsAsZero)
{
    struct Case { QString text; QList<int> ids; };
    const Case cases[] = {
        {"3|7|12", {3, 7, 12}},
        {"", {0}},
        {"3||7", {3, 0, 7}},
        {"x|-1|", {0, -1, 0}},
        {"99999999999", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeIdList(c.text), c.ids) << c.text.toStdString();
}

TEST(XmlEncodingTest, DecimalBytesTakeThreeDigitsEach)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {"", {}},
        {"12", {}},
        {"000255128", Bytes({0, 255, 128})},
        {"0010", Bytes({1})},          // trailing partial number dropped
        {"abc007", Bytes({0, 7})},
        {"999", Bytes({999 & 0xFF})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDecimalBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(XmlEncodingTest, ActivationBufferEncoding)
{
    std::vector<quint8> buffer(kUniverseSize, 0);
    EXPECT_EQ(EncodeActivationBuffer(buffer.data()), QString(512, '0'));
    buffer[0] = 1;
    buffer[511] = 200;
    const QString text = EncodeActivationBuffer(buffer.data());
    ASSERT_EQ(text.size(), 512);
    EXPECT_EQ(text.at(0), '1');
    EXPECT_EQ(text.at(1), '0');
    EXPECT_EQ(text.at(511), '1');
}

TEST(XmlEncodingTest, ActivationBufferDecodingStaysInsideTheBuffer)
{
    // Exactly 512 entries on the heap, so a write past the end would trip the sanitizer.
    std::vector<quint8> buffer(kUniverseSize, 7);
    DecodeActivationBuffer("1021", buffer.data());
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 0);   // anything but "1" clears
    EXPECT_EQ(buffer[3], 1);
    EXPECT_EQ(buffer[4], 7);   // past the text: untouched
    EXPECT_EQ(buffer[511], 7);

    DecodeActivationBuffer(QString(600, '1'), buffer.data());
    EXPECT_EQ(buffer[511], 1);
}

} // namespace
