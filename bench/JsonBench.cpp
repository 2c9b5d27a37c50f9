// The remote-control server's JSON work: building and writing the full-state
// message for a show of 500 scenes (sent to each client that registers), and
// reading it on the client side, plus one colour command as it arrives from
// a slider. Bytes and entries per second are reported for comparison.
#include "JSONNode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one list entry. BM_ParseFullState reads its keys back as a string ("n"), two integers
// ("id" and "l") and a boolean ("s").
JSONNode Entry(const std::string& name, int id, int loops, bool playing)
{
    JSONNode entry(JSONObject);
    entry.append(JSONNode("n", name));
    entry.append(JSONNode("id", id));
    entry.append(JSONNode("l", loops));
    entry.append(JSONNode("s", playing));
    return entry;
}

// Returns an object named `name` that holds "typ" and a "content" array of `entries` entries
// numbered from 1. Each entry name ends in two bytes outside ASCII. For example, entry 7 gets
// loops 7 % 4 = 3 and playing true, because 7 % 7 == 0; entry 4 gets loops 0 and playing false.
JSONNode TypedList(const std::string& name, uint8_t typ, int entries, const std::string& prefix)
{
    JSONNode list(JSONArray);
    for (int i = 1; i <= entries; ++i)
        list.append(Entry(prefix + " " + std::to_string(i) + " \xC3\xA9", i, i % 4, i % 7 == 0));
    // The array's name makes it the "content" member of `typed`. BM_ParseFullState finds the scene
    // list through that name.
    list.setName("content");
    JSONNode typed(JSONObject);
    typed.setName(name);
    typed.append(JSONNode("typ", typ));
    typed.append(list);
    return typed;
}

// The typ 7 message as the server builds it: scene list, program list,
// colour state and playback state.
JSONNode FullState(int scenes)
{
    // The colour block: four channels at 200, wrapped in "clr" with typ 10.
    JSONNode color(JSONObject);
    color.setName("color");
    for (const char* channel : {"r", "g", "b", "w"})
        color.append(JSONNode(channel, uint8_t(200)));
    JSONNode colorContent(JSONObject);
    colorContent.setName("content");
    colorContent.append(JSONNode("rgbw", false));
    colorContent.append(JSONNode("s", true));
    colorContent.append(color);
    JSONNode clr(JSONObject);
    clr.setName("clr");
    clr.append(JSONNode("typ", uint8_t(10)));
    clr.append(colorContent);

    // The command block: five flags set to false and dim and speed at 50, wrapped in "cmd" with
    // typ 11.
    JSONNode commandContent(JSONObject);
    commandContent.setName("content");
    for (const char* flag : {"bo", "next", "prev", "white", "hold"})
        commandContent.append(JSONNode(flag, false));
    commandContent.append(JSONNode("dim", 50));
    commandContent.append(JSONNode("speed", 50));
    JSONNode cmd(JSONObject);
    cmd.setName("cmd");
    cmd.append(JSONNode("typ", uint8_t(11)));
    cmd.append(commandContent);

    // Only "scn" grows with `scenes`, while "prg" always holds 20 entries. The per-entry counters
    // therefore count scene entries only.
    JSONNode content(JSONObject);
    content.setName("content");
    content.append(TypedList("scn", 8, scenes, "Scene"));
    content.append(TypedList("prg", 9, 20, "Program"));
    content.append(clr);
    content.append(cmd);
    JSONNode root(JSONObject);
    root.append(JSONNode("typ", uint8_t(7)));
    root.append(content);
    return root;
}

constexpr int kEntries = 500;

// The whole tree is rebuilt on each iteration, so construction and appends are what is timed.
void BM_BuildFullState(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FullState(kEntries));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BuildFullState)->Name("BM_BuildFullState/500entries");

void BM_WriteFullState(benchmark::State& state)
{
    // The tree is built once, outside the loop, so only writing is measured. `bytes` is the same
    // on every iteration because the message never changes.
    const JSONNode message = FullState(kEntries);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = message.writeFormatted(2048);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["message_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteFullState)->Name("BM_WriteFullState/500entries");

// The client's side: the whole text parsed and every entry read.
void BM_ParseFullState(benchmark::State& state)
{
    // The text comes from the same writer call as BM_WriteFullState, so the parser reads exactly
    // the server's output.
    const std::string text = FullState(kEntries).writeFormatted(2048);
    for (auto _ : state) {
        const JSONNode root = JSONNode::parse(text);
        // The find chain follows the root, "content", "scn", "content" path that FullState built.
        const JSONNode* scenes = root.find("content")->find("scn")->find("content");
        int64_t sum = 0;
        for (int i = 0; i < scenes->childCount(); ++i) {
            const JSONNode& entry = *scenes->child(i);
            // Summing each value read keeps the lookups from being optimised away. The boolean
            // adds 0 or 1.
            sum += int64_t(entry.find("n")->toString().size()) + entry.find("id")->toInt()
                 + entry.find("l")->toInt() + entry.find("s")->toBool();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFullState)->Name("BM_ParseFullState/500entries");

// The server's side of one colour datagram: parse, find "typ" and read the content.
void BM_ParseColorCommand(benchmark::State& state)
{
    // A colour datagram in the same tab-indented layout. Each pass sums 10 + 1 + 1 + 255 + 128 + 0
    // + 17 = 412.
    const std::string text =
        "{\n\t\"typ\" : 10,\n\t\"content\" : {\n\t\t\"rgbw\" : true,\n\t\t\"s\" : true,\n\t\t\"color\" : {\n"
        "\t\t\t\"r\" : 255,\n\t\t\t\"g\" : 128,\n\t\t\t\"b\" : 0,\n\t\t\t\"w\" : 17\n\t\t}\n\t}\n}";
    for (auto _ : state) {
        const JSONNode root = JSONNode::parse(text);
        int sum = root.find("typ")->toInt();
        const JSONNode* content = root.find("content");
        sum += content->find("rgbw")->toBool() + content->find("s")->toBool();
        const JSONNode* color = content->find("color");
        for (const char* channel : {"r", "g", "b", "w"})
            sum += color->find(channel)->toInt();
        benchmark::DoNotOptimize(sum);
    }
    // One message is parsed per iteration.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseColorCommand)->Name("BM_ParseColorCommand/1message");

}   // namespace
