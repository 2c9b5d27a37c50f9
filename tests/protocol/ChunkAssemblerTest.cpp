// The gathering of a full state's pieces on its own: a cut may fall anywhere,
// inside a name and between an escape and what it escapes; pieces that can
// never make a message are thrown away whole, and the next message is read
// as if they had never come.
#include "ChunkAssembler.h"
#include "RemotePieces.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Result = CChunkAssembler::Result;

Result Append(CChunkAssembler& assembler, const QByteArray& piece)
{
    return assembler.Append(piece.constData(), piece.size());
}

TEST(ChunkAssemblerTest, ACutAnywhereGivesTheWholeMessageAtItsLastPiece)
{
    // An escaped quote before braces, an escaped backslash before the quote
    // that ends the name, and a brace in a nested name: none is structure.
    const QByteArray message = R"({"n":"a\"}{\\","m":{"k":"}{{"}})";
    for (int cut = 1; cut < message.size(); ++cut) {
        CChunkAssembler assembler;
        EXPECT_EQ(Append(assembler, message.left(cut)), CChunkAssembler::kIncomplete) << cut;
        EXPECT_EQ(Append(assembler, message.mid(cut)), CChunkAssembler::kComplete) << cut;
        EXPECT_EQ(assembler.Text(), message) << cut;
    }
}

TEST(ChunkAssemblerTest, PiecesThatCanMakeNoMessageAreDroppedAndLeaveNoTrace)
{
    // A name that fills the bound but for the two bytes that would end it.
    const QByteArray longName = "{\"n\":\"" + QByteArray(kRemoteMaxReassembly - 8, 'x');
    struct Case
    {
        const char* what;
        std::vector<QByteArray> pieces;
        std::vector<Result> results;
    };
    const Case cases[] = {
        {"no beginning", {"\"rest\"}"}, {CChunkAssembler::kDropped}},
        {"white space before the beginning", {" \n{", "}"}, {CChunkAssembler::kIncomplete, CChunkAssembler::kComplete}},
        {"more closed than opened", {"{\"a\":{", "}}}"}, {CChunkAssembler::kIncomplete, CChunkAssembler::kDropped}},
        {"as long as the bound", {longName, "\"}"}, {CChunkAssembler::kIncomplete, CChunkAssembler::kComplete}},
        {"a byte beyond the bound", {longName, "x\"}"}, {CChunkAssembler::kIncomplete, CChunkAssembler::kDropped}},
    };
    for (const Case& c : cases) {
        CChunkAssembler assembler;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const Result result = Append(assembler, c.pieces[i]);
            EXPECT_EQ(result, c.results[i]) << c.what << ", piece " << i;
            if (result == CChunkAssembler::kComplete)
                assembler.Clear();   // as the receiver does once it has read the message
        }
        EXPECT_TRUE(assembler.IsEmpty()) << c.what;
        // The next message, cut inside a name, is gathered whole.
        EXPECT_EQ(Append(assembler, "{\"n\":\"}"), CChunkAssembler::kIncomplete) << c.what;
        EXPECT_EQ(Append(assembler, "{\"}"), CChunkAssembler::kComplete) << c.what;
        EXPECT_EQ(assembler.Text(), "{\"n\":\"}{\"}") << c.what;
    }
}

} // namespace
