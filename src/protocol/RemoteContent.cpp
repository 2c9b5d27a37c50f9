/*
 * Builds and parses the JSON contents of the remote-control messages with JSONNode, both
 * directions sharing per-record tables that pair a member name with a pointer to a qint32 or bool
 * field. Writers append members in table order to a RemoteContent() object and pass it with the
 * message's typ to WriteRemoteMessage. Readers walk a received content's members in order, setting
 * whichever field a name matches, so a later duplicate overrides an earlier one. The full state
 * nests the colour and command contents and the scene and program lists as typed parts. Its text
 * is escaped and cut into pieces. Range checks are kept apart from reading, in the IsValid
 * functions and in the universe reader.
 */
#include "RemoteContent.h"

#include "JSONNode.h"
#include "RemotePieces.h"

#include <algorithm>
#include <string>

namespace {

bool Named(const JSONNode& node, const char* name)
{
    return node.name() == name;
}

// Inclusive at both ends: InRange(255, 0, 255) is true and InRange(256, 0, 255) is false.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

std::string Utf8(const QString& text)
{
    // The std::string is built with an explicit length, so a zero byte inside the text does not
    // cut it short.
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Each member of an object, in order.
template <class Visit> void ForEachMember(const JSONNode& object, Visit visit)
{
    const int count = object.childCount();
    for (int i = 0; i < count; ++i)
        visit(*object.child(i));
}

// One member of a content: its name and the record's field it carries, a
// number or a flag. One table per record serves its writer and its reader,
// so that the two never name a member apart; the table's order is the order
// in which the members are written.
template <class Record> struct Member
{
    // The constructor is chosen by the field's type and leaves the other pointer null;
    // AppendMembers and ReadMember tell a flag from a number by that null.
    constexpr Member(const char* memberName, qint32 Record::*field) : name(memberName), number(field) {}
    constexpr Member(const char* memberName, bool Record::*field) : name(memberName), flag(field) {}

    const char* name;
    qint32 Record::*number = nullptr;
    bool Record::*flag = nullptr;
};

// A list entry after its name "n".
constexpr Member<RemoteItemState> kEntryMembers[] = {
    {"id", &RemoteItemState::id}, {"l", &RemoteItemState::l}, {"s", &RemoteItemState::on}};
constexpr Member<RemoteColorState> kColorMembers[] = {
    {"rgbw", &RemoteColorState::rgbw}, {"s", &RemoteColorState::on}};
// Inside the colour's "color" object.
constexpr Member<RemoteColorState> kColorLevels[] = {
    {"r", &RemoteColorState::r}, {"g", &RemoteColorState::g}, {"b", &RemoteColorState::b},
    {"w", &RemoteColorState::w}};
constexpr Member<RemoteCommandState> kCommandMembers[] = {
    {"bo", &RemoteCommandState::bo},       {"next", &RemoteCommandState::next}, {"prev", &RemoteCommandState::prev},
    {"white", &RemoteCommandState::white}, {"hold", &RemoteCommandState::hold}, {"dim", &RemoteCommandState::dim},
    {"speed", &RemoteCommandState::speed}};
constexpr Member<RemoteChannelState> kChannelMembers[] = {
    {"chan", &RemoteChannelState::chan}, {"univ", &RemoteChannelState::univ},
    {"level", &RemoteChannelState::level}, {"s", &RemoteChannelState::on}};

// One element of a universe message's "channels".
struct UniverseChannel
{
    qint32 c = -1;       // 0-511
    qint32 l = 0;        // 0-255
    bool s = false;      // on
};
constexpr Member<UniverseChannel> kUniverseChannelMembers[] = {
    {"c", &UniverseChannel::c}, {"l", &UniverseChannel::l}, {"s", &UniverseChannel::s}};

template <class Record, size_t N>
void AppendMembers(JSONNode& object, const Record& record, const Member<Record> (&members)[N])
{
    // A member with a flag pointer writes a boolean node, any other its number; with rgbw true and
    // on false, kColorMembers appends "rgbw": true then "s": false.
    for (const Member<Record>& m : members)
        object.append(m.flag ? JSONNode(m.name, record.*m.flag) : JSONNode(m.name, record.*m.number));
}

// Sets the field that the member names, if one of the table does.
template <class Record, size_t N>
void ReadMember(const JSONNode& member, Record& record, const Member<Record> (&members)[N])
{
    // Stops at the first table entry of the member's name; a name found nowhere in the table
    // leaves the record as it was.
    for (const Member<Record>& m : members) {
        if (!Named(member, m.name))
            continue;
        if (m.flag)
            record.*m.flag = member.toBool();
        else
            record.*m.number = member.toInt();
        return;
    }
}

template <class Record, size_t N>
void ReadMembers(const JSONNode& object, Record& record, const Member<Record> (&members)[N])
{
    // Each member is matched on its own, so when "dim" appears twice the second value is the one
    // kept.
    ForEachMember(object, [&](const JSONNode& member) { ReadMember(member, record, members); });
}

// The contents of a colour and a commands message, also parts of the full state.
JSONNode ColorContent(const RemoteColorState& color)
{
    JSONNode content = RemoteContent();
    AppendMembers(content, color, kColorMembers);
    JSONNode levels(JSONObject);
    levels.setName("color");
    AppendMembers(levels, color, kColorLevels);
    // The nested levels go after the table's members, so a colour is written as rgbw, s, color.
    content.append(levels);
    return content;
}

JSONNode CommandsContent(const RemoteCommandState& commands)
{
    JSONNode content = RemoteContent();
    AppendMembers(content, commands, kCommandMembers);
    return content;
}

} // namespace

QByteArray WriteIpMessage(const QString& address)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("ip", Utf8(address)));
    return WriteRemoteMessage(RemoteMsgIp, content);
}

bool ReadIpContent(const JSONNode& content, QByteArray& address)
{
    const JSONNode* ip = content.find("ip");
    // No "ip" member leaves address untouched.
    if (!ip)
        return false;
    const std::string text = ip->toString();
    address = QByteArray(text.data(), int(text.size()));
    return true;
}

QByteArray WriteItemMessage(int typ, qint32 id, bool on)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("id", id));
    content.append(JSONNode("s", on));
    return WriteRemoteMessage(typ, content);
}

RemoteItemState ReadItemContent(const JSONNode& content)
{
    // The reset values are set before the walk, so a member that never comes keeps them.
    RemoteItemState item{QString(), 0, 0, false};
    ForEachMember(content, [&item](const JSONNode& m) {
        // "n" is read here because the member tables carry only numbers and flags, not text.
        if (Named(m, "n")) {
            const std::string name = m.toString();
            item.name = QString::fromUtf8(name.data(), int(name.size()));
        } else {
            ReadMember(m, item, kEntryMembers);
        }
    });
    return item;
}

QByteArray WriteColorMessage(const RemoteColorState& color)
{
    return WriteRemoteMessage(RemoteMsgColor, ColorContent(color));
}

RemoteColorState ReadColorContent(const JSONNode& content)
{
    // The levels start at kRemoteMaxLevel, so a colour message without a "color" object reads as
    // full levels.
    RemoteColorState color{false, false, kRemoteMaxLevel, kRemoteMaxLevel, kRemoteMaxLevel, kRemoteMaxLevel};
    ReadMembers(content, color, kColorMembers);
    const JSONNode* levels = content.find("color");
    // A "color" member that is not an object is passed over and the levels keep their reset
    // values.
    if (levels && levels->type() == JSONObject)
        ReadMembers(*levels, color, kColorLevels);
    return color;
}

bool IsValidColor(const RemoteColorState& color)
{
    // Only the four levels are checked; the rgbw and on flags have no range.
    for (const int level : {color.r, color.g, color.b, color.w}) {
        if (!InRange(level, 0, kRemoteMaxLevel))
            return false;
    }
    return true;
}

QByteArray WriteCommandsMessage(const RemoteCommandState& commands)
{
    return WriteRemoteMessage(RemoteMsgCommands, CommandsContent(commands));
}

RemoteCommandState ReadCommandsContent(const JSONNode& content)
{
    RemoteCommandState commands;
    ReadMembers(content, commands, kCommandMembers);
    return commands;
}

bool IsValidCommands(const RemoteCommandState& commands)
{
    // Only dim and speed are checked; the flags need no range.
    return InRange(commands.dim, 0, kRemoteMaxPercent) && InRange(commands.speed, 0, kRemoteMaxPercent);
}

QByteArray WriteChannelMessage(const RemoteChannelState& channel)
{
    JSONNode content = RemoteContent();
    AppendMembers(content, channel, kChannelMembers);
    return WriteRemoteMessage(RemoteMsgChannel, content);
}

RemoteChannelState ReadChannelContent(const JSONNode& content)
{
    RemoteChannelState channel{0, 0, 0, false};
    ReadMembers(content, channel, kChannelMembers);
    return channel;
}

bool IsValidChannel(const RemoteChannelState& channel, int universes)
{
    // universes is a count: with universes 4, univ 0 to 3 is accepted and 4 is refused.
    return InRange(channel.chan, 0, kRemoteChannels - 1) && InRange(channel.univ, 0, universes - 1)
           && InRange(channel.level, 0, kRemoteMaxLevel);
}

QByteArray WriteUniverseMessage(int universe, const SpUniverseRecord& record)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("universe", universe));
    JSONNode channels(JSONArray);
    channels.setName("channels");
    for (int c = 0; c < kRemoteChannels; ++c) {
        // Only channels marked present are written; a record with none present gives an empty
        // "channels" array.
        if (!record.present[c])
            continue;
        JSONNode element(JSONObject);
        // The stored on byte becomes a flag: any nonzero value is written as true.
        AppendMembers(element, UniverseChannel{c, record.level[c], record.on[c] != 0}, kUniverseChannelMembers);
        channels.append(element);
    }
    content.append(channels);
    return WriteRemoteMessage(RemoteMsgUniverse, content);
}

namespace {

void ReadUniverseChannels(const JSONNode& channels, SpUniverseRecord& record)
{
    ForEachMember(channels, [&record](const JSONNode& element) {
        if (element.type() != JSONObject)
            return;
        // c starts at -1, so an element with no "c" member fails the range check below and is
        // dropped.
        UniverseChannel channel;
        ReadMembers(element, channel, kUniverseChannelMembers);
        if (!InRange(channel.c, 0, kRemoteChannels - 1) || !InRange(channel.l, 0, kRemoteMaxLevel))
            return;
        // The range check above keeps l within 0-255, so the narrowing to quint8 keeps its value.
        record.level[channel.c] = quint8(channel.l);
        record.on[channel.c] = channel.s ? 1 : 0;
        record.present[channel.c] = 1;
    });
}

} // namespace

int ReadUniverseContent(const JSONNode& content, int universes,
                        std::vector<std::unique_ptr<SpUniverseRecord>>& records)
{
    // With universes 4 and kRemoteUniverses larger, last is 3; with universes 0 last is -1 and
    // every "universe" member ends the reading with -1.
    const int last = std::min(kRemoteUniverses, universes) - 1;
    int universe = -1;
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "universe")) {
            // A later "universe" member retargets the "channels" members that follow it.
            universe = member.toInt();
            if (!InRange(universe, 0, last))
                return -1;
            // Records are added default-made and never removed, which keeps records[universe]
            // below in bounds.
            while (int(records.size()) <= universe)
                records.push_back(std::make_unique<SpUniverseRecord>());
        } else if (Named(member, "channels")) {
            // "channels" before any "universe" returns -1; a "channels" that is not an array
            // returns the current universe and stops the walk.
            if (universe < 0 || member.type() != JSONArray)
                return universe;
            ReadUniverseChannels(member, *records[size_t(universe)]);
        }
    }
    return universe;
}

namespace {

JSONNode EntryList(const QList<RemoteItemState>& list)
{
    JSONNode entries(JSONArray);
    // Named "content" so that StatePart puts it beside "typ" as the part's content.
    entries.setName("content");
    for (const RemoteItemState& item : list) {
        JSONNode entry(JSONObject);
        entry.append(JSONNode("n", Utf8(item.name)));
        AppendMembers(entry, item, kEntryMembers);
        entries.append(entry);
    }
    return entries;
}

// A typed part of the full state: {"typ": typ, "content": ...} under a name.
JSONNode StatePart(const char* name, int typ, const JSONNode& content)
{
    JSONNode node(JSONObject);
    node.setName(name);
    node.append(JSONNode("typ", typ));
    node.append(content);
    return node;
}

void ReadEntries(const JSONNode& part, int maxEntries, QList<RemoteItemState>& list)
{
    ForEachMember(part, [&](const JSONNode& member) {
        if (!Named(member, "content") || member.type() != JSONArray)
            return;
        // Room is what maxEntries leaves after the entries already held: with maxEntries 10, 8
        // held and 5 offered, only 2 are taken; a full list gives zero or less and nothing is
        // read.
        const int entries = std::min(member.childCount(), maxEntries - list.size());
        for (int e = 0; e < entries; ++e)
            list.append(ReadItemContent(*member.child(e)));
    });
}

} // namespace

QList<QByteArray> WriteFullState(const RemoteFullState& state)
{
    JSONNode content = RemoteContent();
    content.append(StatePart("scn", RemoteMsgScene, EntryList(state.scenes)));
    content.append(StatePart("prg", RemoteMsgProgram, EntryList(state.programs)));
    content.append(StatePart("clr", RemoteMsgColor, ColorContent(state.color)));
    content.append(StatePart("cmd", RemoteMsgCommands, CommandsContent(state.commands)));
    QByteArray text = WriteRemoteMessage(RemoteMsgFullState, content);
    // Escaping runs on the whole written text before CutRemoteChunks, so the pieces are cut from
    // the escaped form.
    EscapeBracesInStrings(text);
    return CutRemoteChunks(text);
}

RemoteFullState ReadFullStateContent(const JSONNode& content, int maxEntries)
{
    RemoteFullState state;
    ForEachMember(content, [&](const JSONNode& part) {
        // A repeated "scn" or "prg" part adds to the same list, still bounded by maxEntries; parts
        // of other names are passed over.
        if (Named(part, "scn")) {
            ReadEntries(part, maxEntries, state.scenes);
        } else if (Named(part, "prg")) {
            ReadEntries(part, maxEntries, state.programs);
        } else if (Named(part, "clr") || Named(part, "cmd")) {
            const bool color = Named(part, "clr");
            // Each "content" member of the part overwrites the one before, so the last one wins,
            // and the has flag is set whatever that member's type.
            ForEachMember(part, [&](const JSONNode& m) {
                if (!Named(m, "content"))
                    return;
                if (color) {
                    state.color = ReadColorContent(m);
                    state.hasColor = true;
                } else {
                    state.commands = ReadCommandsContent(m);
                    state.hasCommands = true;
                }
            });
        }
    });
    return state;
}
