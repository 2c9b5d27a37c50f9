// The writer half of JSONNode: the formatted layout that the remote protocol
// carries byte for byte, and the compact layout.
#include "JSONNode.h"
#include "JSONText.h"

namespace {

void Tabs(std::string& out, int level)
{
    out.append(size_t(level), '\t');
}

void WriteComment(const std::string& comment, std::string& out, int level)
{
    out += '\n';
    Tabs(out, level);
    // A one-line comment is written as //...; the newline after it keeps the name or value that
    // follows off the comment line.
    if (comment.find('\n') == std::string::npos) {
        out += "//";
        out += comment;
        out += '\n';
        Tabs(out, level);
        return;
    }
    out += "/*\n";
    Tabs(out, level + 1);
    size_t start = 0;
    for (;;) {
        const size_t lf = comment.find('\n', start);
        if (lf == std::string::npos)
            break;
        const size_t end = lf > start && comment[lf - 1] == '\r' ? lf - 1 : lf;
        out.append(comment, start, end - start);
        out += '\n';
        Tabs(out, level + 1);
        start = lf + 1;
    }
    out.append(comment, start, std::string::npos);
    out += '\n';
    Tabs(out, level);
    out += "*/\n";
    Tabs(out, level);
}

void WriteName(const JSONNodeData& node, std::string& out, bool formatted)
{
    out += '"';
    // m_nameEscaped decides whether the name is escaped on output or copied as it stands.
    if (node.m_nameEscaped)
        JSONEscape(node.m_name, out);
    else
        out += node.m_name;
    out += formatted ? "\" : " : "\":";
}

}   // namespace

void JSONNode::writeNode(JSONNodeData* node, std::string& out, int level, bool element, bool formatted)
{
    // In compact output a node never parsed is written from its received text without fetch. Once
    // any escaped quote has been replaced anywhere in the process, each 0x01 byte is turned back
    // into a quote.
    if (!formatted && !node->m_parsed) {
        if (!element)
            WriteName(*node, out, false);
        if (JSONEscapedQuoteSeen()) {
            for (const char c : node->m_text)
                out += c == '\x01' ? '"' : c;
        } else {
            out += node->m_text;
        }
        return;
    }
    node->fetch();
    if (formatted && !node->m_comment.empty())
        WriteComment(node->m_comment, out, level);
    if (!element)
        WriteName(*node, out, formatted);
    switch (node->m_kind) {
    case JSONNull:
        // A null built empty still has to leave valid JSON behind.
        out += node->m_text.empty() ? std::string("null") : node->m_text;
        return;
    case JSONNumber:
    case JSONBool:
        out += node->m_text;
        return;
    case JSONString:
        out += '"';
        if (node->m_textEscaped)
            JSONEscape(node->m_text, out);
        else
            out += node->m_text;
        out += '"';
        return;
    default:
        break;
    }
    const bool array = node->m_kind == JSONArray;
    out += array ? '[' : '{';
    // Array members are written without names because element is true for them, and object members
    // with names. Formatted output puts each member on its own line, one tab deeper.
    const JSONChildList& children = *node->m_children;
    for (uint32_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            out += ',';
        if (formatted) {
            out += '\n';
            Tabs(out, level + 1);
        }
        writeNode(children.at(i)->m_data, out, level + 1, array, formatted);
    }
    // An empty container prints as [] or {} with no line break inside.
    if (formatted && children.size() > 0) {
        out += '\n';
        Tabs(out, level);
    }
    out += array ? ']' : '}';
}

std::string JSONNode::writeFormatted(size_t reserve) const
{
    std::string out;
    m_data->fetch();
    // Only an array or object is written; any other root gives an empty string. write checks
    // m_kind without calling fetch first.
    if (m_data->m_kind != JSONArray && m_data->m_kind != JSONObject)
        return out;
    out.reserve(reserve);
    writeNode(m_data, out, 0, true, true);
    return out;
}

std::string JSONNode::write(size_t reserve) const
{
    std::string out;
    if (m_data->m_kind != JSONArray && m_data->m_kind != JSONObject)
        return out;
    out.reserve(reserve);
    writeNode(m_data, out, 0, true, false);
    return out;
}
