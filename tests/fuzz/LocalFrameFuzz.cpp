// Feeds arbitrary bytes to the single-instance guard's frame reader as a
// connection thread of the first instance gets them from any local process,
// cut into pieces, and checks that the texts it hands on do not depend on
// where the pieces end and that each is exactly what its frame carried.
//
// Input: [piece byte][stream bytes...]. The piece byte is the size of every
// piece the stream arrives in; 0 delivers the stream in one piece.
#include "LocalFrame.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Walk
{
    std::vector<QString> texts;
    bool dropped = false;   // an overlong length ended the connection
};

// The whole stream at once, frame by frame from the front; each text taken
// must build back to the very bytes it came from.
Walk WalkWhole(const QByteArray& stream)
{
    Walk walk;
    int at = 0;
    for (;;) {
        const LocalFrameResult frame = TakeLocalFrame(stream.constData() + at, stream.size() - at);
        if (frame.status == LocalFrameResult::kIncomplete)
            return walk;
        if (frame.status == LocalFrameResult::kTooLong) {
            walk.dropped = true;
            return walk;
        }
        Check(frame.consumed >= 4 && frame.consumed <= int(kMaxLocalFrameBytes) + 4);
        Check(frame.consumed <= stream.size() - at);
        if (frame.status == LocalFrameResult::kComplete) {
            Check(BuildLocalFrame(frame.text) == stream.mid(at, frame.consumed));
            walk.texts.push_back(frame.text);
        }
        at += frame.consumed;
    }
}

// The stream in pieces, as a connection thread reads it.
Walk WalkInPieces(const QByteArray& stream, int piece)
{
    Walk walk;
    LocalFrameReader reader;
    for (int at = 0; at < stream.size() && !walk.dropped; at += piece) {
        reader.Append(stream.mid(at, piece));
        for (;;) {
            const LocalFrameResult frame = reader.Next();
            if (frame.status == LocalFrameResult::kIncomplete)
                break;
            if (frame.status == LocalFrameResult::kTooLong) {
                Check(reader.Pending() == 0);
                walk.dropped = true;
                break;
            }
            Check(frame.status == LocalFrameResult::kComplete);
            walk.texts.push_back(frame.text);
        }
        // What waits is less than one frame.
        Check(reader.Pending() < int(kMaxLocalFrameBytes) + 4);
    }
    return walk;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const int piece = data[0] == 0 ? qMax(1, stream.size()) : data[0];

    const Walk whole = WalkWhole(stream);
    const Walk pieces = WalkInPieces(stream, piece);
    Check(whole.dropped == pieces.dropped);
    Check(whole.texts.size() == pieces.texts.size());
    for (size_t i = 0; i < whole.texts.size(); ++i) {
        Check(whole.texts[i] == pieces.texts[i]);
        Check(whole.texts[i].isNull() == pieces.texts[i].isNull());
    }
    return 0;
}
