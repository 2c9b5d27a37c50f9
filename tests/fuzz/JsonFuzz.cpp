// Feeds arbitrary bytes to the JSON reader as a remote-control datagram would
// arrive, reads every node, writes the tree in both layouts and reads that
// again. Copy on write is checked on the way: changing a copy must never
// change the tree it was copied from.
#include "JSONNode.h"
#include "JSONStream.h"
#include "JSONValidity.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Touch(const JSONNode& node)
{
    node.type();
    node.name();
    node.comment();
    node.toString();
    node.toInt();
    node.toFloat();
    node.toBool();
    const int count = node.childCount();
    if (count > 0) {
        node.find(node.child(0)->name());
        node.findNoCase(node.child(count - 1)->name());
    }
    for (int i = 0; i < count; ++i)
        Touch(*node.child(i));
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void OnValue(JSONNode& node, void*)
{
    Touch(node);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    JSONNode root = JSONNode::parse(text);
    const std::string compactUnread = root.write();
    Touch(root);
    const std::string formatted = root.writeFormatted(2048);
    const std::string compact = root.write();
    Check(root.duplicate().equals(root));

    JSONNode snapshot = root.duplicate();
    JSONNode copy = root;
    if (copy.childCount() > 0) {
        *copy.child(0) = "changed";
        copy.removeAt(copy.childCount() - 1);
        copy.append(JSONNode("x", 1));
    }
    Check(root.equals(snapshot));

    isValidJSON(text);
    isValidJSONPrefix(text);
    Touch(JSONNode::parse(formatted));
    Touch(JSONNode::parse(compact));
    Touch(JSONNode::parse(compactUnread));
    Touch(JSONNode::parseStripped(text));

    JSONStream stream(OnValue, nullptr);
    stream << text.substr(0, size / 2);
    stream << text.substr(size / 2);
    return 0;
}
