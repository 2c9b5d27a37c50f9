// Every message of the remote-control protocol written by the sending side's
// writer and read back by the receiving side's reader, as the server and the
// remote do: the datagram parsed, its envelope walked, its content read. The
// full state goes through its pieces and their reassembly, with names that
// hold braces, quotes and multi-byte text.
#include "ChunkAssembler.h"
#include "JSONNode.h"
#include "RemoteContent.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

bool operator==(const RemoteItemState& a, const RemoteItemState& b)
{
    return a.name == b.name && a.id == b.id && a.l == b.l && a.on == b.on;
}

bool operator==(const RemoteColorState& a, const RemoteColorState& b)
{
    return a.rgbw == b.rgbw && a.on == b.on && a.r == b.r && a.g == b.g && a.b == b.b && a.w == b.w;
}

bool operator==(const RemoteCommandState& a, const RemoteCommandState& b)
{
    return a.bo == b.bo && a.next == b.next && a.prev == b.prev && a.white == b.white && a.hold == b.hold
           && a.dim == b.dim && a.speed == b.speed;
}

bool operator==(const RemoteChannelState& a, const RemoteChannelState& b)
{
    return a.chan == b.chan && a.univ == b.univ && a.level == b.level && a.on == b.on;
}

namespace {

// What a receiver's walk finds in a datagram: the types in order, and the
// content taken with the type it came under.
struct Walked
{
    std::vector<int> types;
    int contentTyp = -1;
    JSONNode content;
};

Walked Walk(const QByteArray& datagram)
{
    Walked walked;
    ReadRemoteMessage(
        ParseRemoteDatagram(datagram.constData(), datagram.size()),
        [&](int typ) {
            walked.types.push_back(typ);
            return true;
        },
        [&](int typ, const JSONNode& content) {
            walked.contentTyp = typ;
            walked.content = content;
            return true;
        });
    return walked;
}

// The pieces as a receiver gathers them: whole once the last is in.
QByteArray Gather(const QList<QByteArray>& pieces)
{
    CChunkAssembler assembler;
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces[i];
        EXPECT_TRUE(IsRemoteChunk(piece.constData(), piece.size())) << i;
        const CChunkAssembler::Result result = assembler.Append(piece.constData(), piece.size() - kRemoteChunkMarkerSize);
        EXPECT_EQ(result, i + 1 == pieces.size() ? CChunkAssembler::kComplete : CChunkAssembler::kIncomplete) << i;
    }
    return assembler.Text();
}

TEST(RemoteRoundTripTest, EachMessageReadsBackAsWritten)
{
    RemoteColorState color{true, true, 0, 128, 255, 7};
    RemoteCommandState commands;
    commands.bo = true;
    commands.prev = true;
    commands.hold = true;
    commands.dim = 0;
    commands.speed = 100;
    const RemoteChannelState channel{511, 31, 255, true};
    SpUniverseRecord record;
    for (const int c : {0, 17, 511}) {
        record.level[c] = quint8(c / 2);
        record.on[c] = c != 17;
        record.present[c] = 1;
    }

    struct Case
    {
        const char* what;
        QByteArray datagram;
        int typ;
        std::function<void(const JSONNode& content)> check;   // none: no content
    };
    const Case cases[] = {
        {"keep-alive", WriteRemoteMessage(RemoteMsgKeepAlive), 1, nullptr},
        {"refusal", WriteRemoteMessage(RemoteMsgRefused), 2, nullptr},
        {"goodbye", WriteRemoteMessage(RemoteMsgBye), 3, nullptr},
        {"address request", WriteRemoteMessage(RemoteMsgIpRequest), 4, nullptr},
        {"register", WriteRemoteMessage(RemoteMsgRegister), 6, nullptr},
        {"address", WriteIpMessage(QStringLiteral("192.168.0.17")), 5,
         [](const JSONNode& content) {
             QByteArray address;
             EXPECT_TRUE(ReadIpContent(content, address));
             EXPECT_EQ(address, "192.168.0.17");
         }},
        {"scene on", WriteItemMessage(RemoteMsgScene, 255, true), 8,
         [](const JSONNode& content) {
             EXPECT_EQ(ReadItemContent(content), (RemoteItemState{QString(), 255, 0, true}));
         }},
        {"program off", WriteItemMessage(RemoteMsgProgram, 1, false), 9,
         [](const JSONNode& content) {
             EXPECT_EQ(ReadItemContent(content), (RemoteItemState{QString(), 1, 0, false}));
         }},
        {"colour", WriteColorMessage(color), 10,
         [&](const JSONNode& content) { EXPECT_EQ(ReadColorContent(content), color); }},
        {"commands", WriteCommandsMessage(commands), 11,
         [&](const JSONNode& content) { EXPECT_EQ(ReadCommandsContent(content), commands); }},
        {"channel", WriteChannelMessage(channel), 12,
         [&](const JSONNode& content) { EXPECT_EQ(ReadChannelContent(content), channel); }},
        {"universe", WriteUniverseMessage(31, record), 13,
         [&](const JSONNode& content) {
             std::vector<std::unique_ptr<SpUniverseRecord>> records;
             ASSERT_EQ(ReadUniverseContent(content, kRemoteUniverses, records), 31);
             ASSERT_EQ(records.size(), 32u);
             const SpUniverseRecord& read = *records[31];
             for (int c = 0; c < kRemoteChannels; ++c) {
                 EXPECT_EQ(read.present[c], record.present[c]) << c;
                 EXPECT_EQ(read.level[c], record.level[c]) << c;
                 EXPECT_EQ(read.on[c], record.on[c]) << c;
             }
         }},
    };
    for (const Case& c : cases) {
        const Walked walked = Walk(c.datagram);
        EXPECT_EQ(walked.types, std::vector<int>{c.typ}) << c.what;
        if (!c.check) {
            EXPECT_EQ(walked.contentTyp, -1) << c.what;
            continue;
        }
        EXPECT_EQ(walked.contentTyp, c.typ) << c.what;
        c.check(walked.content);
    }
}

TEST(RemoteRoundTripTest, TheFullStateInPiecesReadsBackAsWritten)
{
    RemoteFullState sent;
    // Names that open braces they never close, quotes, backslashes, and two-,
    // three- and four-byte characters, one of them where the first cut falls.
    const QStringList names = {
        QStringLiteral("Intro {warm"),
        QStringLiteral("}{ Lumi\u00e8re"),
        QStringLiteral("\"Quoted\" \\ back"),
        QStringLiteral("\u2713 \U0001F3B5 ch\u0153ur"),
        QString(990, QLatin1Char('x')) + QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
    };
    for (int i = 0; i < 40; ++i)
        sent.scenes.append(RemoteItemState{names[i % names.size()] + QString::number(i), i + 1, i % 4, i == 3});
    sent.programs = {RemoteItemState{QStringLiteral("{"), 1, 0, true}, RemoteItemState{QString(), 2, 65535, false}};
    sent.color = RemoteColorState{true, false, 1, 2, 3, 4};
    sent.commands.white = true;
    sent.commands.dim = 80;
    sent.hasColor = true;
    sent.hasCommands = true;

    const QList<QByteArray> pieces = WriteFullState(sent);
    ASSERT_GT(pieces.size(), 3);
    for (const QByteArray& piece : pieces) {
        EXPECT_LE(piece.size(), kRemoteChunkSize + kRemoteChunkMarkerSize);
        // Whole characters in every piece.
        const QByteArray text = piece.left(piece.size() - kRemoteChunkMarkerSize);
        EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text);
    }
    const Walked walked = Walk(Gather(pieces));
    ASSERT_EQ(walked.contentTyp, 7);
    const RemoteFullState read = ReadFullStateContent(walked.content, 255);
    EXPECT_EQ(read.scenes, sent.scenes);
    EXPECT_EQ(read.programs, sent.programs);
    EXPECT_TRUE(read.hasColor);
    EXPECT_EQ(read.color, sent.color);
    EXPECT_TRUE(read.hasCommands);
    EXPECT_EQ(read.commands, sent.commands);

    // A receiver's bound on its lists cuts them, one past telling it so.
    const RemoteFullState cut = ReadFullStateContent(walked.content, 11);
    EXPECT_EQ(cut.scenes, sent.scenes.mid(0, 11));
    EXPECT_EQ(cut.programs, sent.programs);
}

// The envelope as both ends read it: "typ" before "content", the first
// content object ends the walk, and a walk the receiver ends goes no further.
TEST(RemoteRoundTripTest, TheEnvelopeIsReadMemberByMember)
{
    struct Case
    {
        QByteArray datagram;
        std::vector<int> types;
        int contentTyp;
    };
    const Case cases[] = {
        {R"({"typ":8,"content":{"id":1}})", {8}, 8},
        {R"({"content":{"id":1},"typ":8})", {}, 0},           // content first: read with no type
        {R"({"typ":8,"content":5,"content":{}})", {8}, 8},     // only an object is content
        {R"({"typ":3,"typ":9,"content":{}})", {3, 9}, 9},
        {R"({"typ":10,"content":{},"typ":11})", {10}, 10},     // the content ends the walk
        {QByteArray("{\"typ\":1}\0{\"typ\":6}", 19), {1}, -1},   // the text ends at a NUL
        {R"([{"typ":1}])", {}, -1},
        {"not json", {}, -1},
        {"", {}, -1},
    };
    for (const Case& c : cases) {
        const Walked walked = Walk(c.datagram);
        EXPECT_EQ(walked.types, c.types) << c.datagram.constData();
        EXPECT_EQ(walked.contentTyp, c.contentTyp) << c.datagram.constData();
    }

    // A receiver that ends the walk at a type sees nothing after it.
    int contents = 0;
    ReadRemoteMessage(
        ParseRemoteDatagram("{\"typ\":6,\"content\":{}}", 22), [](int) { return false; },
        [&](int, const JSONNode&) { return ++contents > 0; });
    EXPECT_EQ(contents, 0);
}

// What a receiver that refuses the rest takes as in range.
TEST(RemoteRoundTripTest, TheBoundsOfEachCommand)
{
    const auto color = [](int r, int w) { return RemoteColorState{false, true, r, 0, 0, w}; };
    const auto commands = [](int dim, int speed) {
        RemoteCommandState c;
        c.dim = dim;
        c.speed = speed;
        return c;
    };
    struct Case { const char* what; bool taken; bool valid; };
    const Case cases[] = {
        {"levels 0 and 255", IsValidColor(color(0, 255)), true},
        {"level 256", IsValidColor(color(256, 0)), false},
        {"level -1", IsValidColor(color(0, -1)), false},
        {"dim 0, speed 100", IsValidCommands(commands(0, 100)), true},
        {"dim 101", IsValidCommands(commands(101, 50)), false},
        {"speed -1", IsValidCommands(commands(50, -1)), false},
        {"last channel of the last universe", IsValidChannel({511, 3, 255, true}, 4), true},
        {"channel 512", IsValidChannel({512, 0, 0, true}, 4), false},
        {"channel -1", IsValidChannel({-1, 0, 0, true}, 4), false},
        {"universe beyond the show", IsValidChannel({0, 4, 0, true}, 4), false},
        {"universe -1", IsValidChannel({0, -1, 0, true}, 4), false},
        {"channel level 256", IsValidChannel({0, 0, 256, true}, 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.taken, c.valid) << c.what;
}

} // namespace
