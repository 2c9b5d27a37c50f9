#include "XmlTree.h"

#include "MemoryGrowth.h"
#include "TextList.h"
#include "XmlEncoding.h"

#include <QBuffer>
#include <QtGlobal>

// The SAX reader is the one these files have always been read with: it takes
// what they may hold (control characters, say) and words its errors as
// before, so every file opens, or fails, as it did.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

#include <algorithm>
#include <utility>

namespace {

// Real files nest about ten levels deep. The writer and the readers' walks
// recurse, so a crafted file nested thousands deep would overflow the stack;
// such files are refused before the parser sees them.
constexpr int kMaxDepth = 256;
constexpr int kTextNestedTooDeeply = 427;   // "elements nested too deeply"

// Returns false, with the line, column and message, when the text nests
// deeper than kMaxDepth. The count runs over the bytes themselves, so a text
// that a stricter reader would stop at early (a control character, say) is
// counted to its end all the same; other faults are left to the parser.
bool CheckDepth(const QByteArray& text, int& line, int& column, QString& message)
{
    const int size = text.size();
    const char* p = text.constData();
    // Position just past the first `end` at or after from; size when there is none.
    const auto past = [&](int from, const char* end) {
        const int at = text.indexOf(end, from);
        return at < 0 ? size : at + int(qstrlen(end));
    };
    const auto at = [&](int i, const char* token) {
        const int n = int(qstrlen(token));
        return i + n <= size && qstrncmp(p + i, token, uint(n)) == 0;
    };
    int depth = 0;
    for (int i = 0; i < size;) {
        if (p[i] != '<') {
            ++i;
            continue;
        }
        const int start = i;
        const char next = i + 1 < size ? p[i + 1] : '\0';
        if (at(i, "<!--")) {
            i = past(i + 4, "-->");
        } else if (at(i, "<![CDATA[")) {
            i = past(i + 9, "]]>");
        } else if (next == '?') {
            i = past(i + 2, "?>");
        } else if (next == '!') {
            // A document type, perhaps with an internal subset in brackets.
            int j = i + 2;
            while (j < size && p[j] != '>' && p[j] != '[')
                ++j;
            i = j < size && p[j] == '[' ? past(j, "]") : j;
            i = past(i, ">");
        } else if (next == '/') {
            --depth;
            i = past(i + 2, ">");
        } else {
            // A start tag: its end is the first '>' outside quotes.
            char quote = 0;
            int j = i + 1;
            for (; j < size; ++j) {
                const char c = p[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j < size && p[j - 1] != '/' && ++depth > kMaxDepth) {
                const int lineStart = text.lastIndexOf('\n', start) + 1;
                line = text.left(start).count('\n') + 1;
                column = start - lineStart + 1;
                message = GetText(kTextNestedTooDeeply);
                return false;
            }
            i = j + 1;
        }
    }
    return true;
}

} // namespace

// Builds the tree as the parser reports it, node for node as a DOM would.
class XmlTreeBuilder : public QXmlDefaultHandler
{
public:
    explicit XmlTreeBuilder(CXmlTree& tree) : m_tree(tree) {}

    bool startElement(const QString& uri, const QString&, const QString& qName, const QXmlAttributes& atts) override
    {
        const int element = m_tree.AddNode(m_current, CXmlTree::kElement);
        CXmlTree::Node& node = m_tree.m_nodes[size_t(element)];
        node.name = m_tree.Intern(qName);
        node.local = qName.contains(QLatin1Char(':')) ? m_tree.Intern(qName.mid(qName.indexOf(QLatin1Char(':')) + 1))
                                                       : node.name;
        node.uri = uri.isNull() ? -1 : m_tree.Intern(uri);
        m_current = element;
        for (int i = 0; i < atts.length(); ++i)
            Attribute(element, atts.uri(i), atts.qName(i), atts.value(i));
        return true;
    }

    bool endElement(const QString&, const QString&, const QString&) override
    {
        m_current = m_tree.m_nodes[size_t(m_current)].parent;
        return true;
    }

    bool characters(const QString& text) override
    {
        // Text outside the root element is a parse error before it gets here.
        if (m_current == 0)
            return false;
        AddText(m_cdata ? CXmlTree::kCData : CXmlTree::kText, text);
        return true;
    }

    bool comment(const QString& text) override
    {
        AddText(CXmlTree::kComment, text);
        return true;
    }

    bool startCDATA() override
    {
        m_cdata = true;
        return true;
    }

    bool endCDATA() override
    {
        m_cdata = false;
        return true;
    }

    bool processingInstruction(const QString&, const QString&) override
    {
        m_tree.AddNode(m_current, CXmlTree::kOther);
        return true;
    }

    bool skippedEntity(const QString&) override
    {
        m_tree.AddNode(m_current, CXmlTree::kOther);
        return true;
    }

    bool fatalError(const QXmlParseException& exception) override
    {
        m_message = exception.message();
        m_line = exception.lineNumber();
        m_column = exception.columnNumber();
        return QXmlDefaultHandler::fatalError(exception);
    }

    QString m_message;
    int m_line = 0;
    int m_column = 0;

private:
    void AddText(CXmlTree::Kind kind, const QString& text)
    {
        const CXmlTree::Span span = m_tree.Store(text);
        const int node = m_tree.AddNode(m_current, kind);
        m_tree.m_nodes[size_t(node)].text = span;
    }

    // A prefixed attribute names the same attribute as an earlier one of the
    // same namespace and local name, and takes its place; unprefixed ones
    // outside a namespace are all kept.
    void Attribute(int element, const QString& uri, const QString& qName, const QString& value)
    {
        const int name = m_tree.Intern(qName);
        const int space = uri.isNull() ? -1 : m_tree.Intern(uri);
        const QStringRef local = qName.midRef(qName.indexOf(QLatin1Char(':')) + 1);
        for (int a = m_tree.m_nodes[size_t(element)].firstAttribute; a >= 0; a = m_tree.m_attributes[size_t(a)].next) {
            CXmlTree::Attribute& old = m_tree.m_attributes[size_t(a)];
            const QString& oldName = m_tree.m_names[old.name];
            const bool prefixed = old.uri >= 0 || oldName.contains(QLatin1Char(':'));
            const QString& oldUri = old.uri < 0 ? QString() : m_tree.m_names[old.uri];
            if (prefixed && oldUri == uri && oldName.midRef(oldName.indexOf(QLatin1Char(':')) + 1) == local) {
                old.name = name;
                old.value = m_tree.Store(value);
                return;
            }
        }
        m_tree.AppendAttribute(element, name, space, m_tree.Store(value));
    }

    CXmlTree& m_tree;
    int m_current = 0;
    bool m_cdata = false;
};

QT_WARNING_POP

// Writes a tree as text, appending UTF-8 to one array.
class XmlTreeWriter
{
public:
    using Sink = std::function<void(const char*, int)>;

    // Without a sink, the whole text collects in one array.
    XmlTreeWriter(const CXmlTree& tree, const Sink* sink) : m_tree(tree), m_sink(sink)
    {
        // Attribute names ranked once, so each element sorts by number.
        std::vector<int> order(size_t(tree.m_names.size()));
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return tree.m_names[a] < tree.m_names[b]; });
        m_rank.resize(order.size());
        for (int i = 0; i < int(order.size()); ++i)
            m_rank[size_t(order[size_t(i)])] = i;
        m_names.reserve(tree.m_names.size());
        for (const QString& name : tree.m_names)
            m_names.push_back(name.toUtf8());
    }

    QByteArray Write()
    {
        m_out.reserve(m_sink ? 2 * kPiece
                             : m_tree.m_text.size() + int(m_tree.m_nodes.size()) * 24
                                   + int(m_tree.m_attributes.size()) * 20);
        for (int n = m_tree.m_nodes[0].firstChild; n >= 0; n = m_tree.m_nodes[size_t(n)].next)
            Node(n, 0, true);
        Pass(0);
        return m_out;
    }

private:
    static constexpr int kPiece = 64 * 1024;

    // Hands what is written to the sink once it holds at least that many bytes.
    void Pass(int least)
    {
        if (m_sink && m_out.size() >= least && !m_out.isEmpty()) {
            (*m_sink)(m_out.constData(), m_out.size());
            m_out.resize(0);
        }
    }

    using Span = CXmlTree::Span;

    void Indent(int depth) { m_out.append(depth, ' '); }

    void Escaped(const char* text, int size, bool attribute)
    {
        const char* end = text + size;
        // Most values (numbers, hex levels) need no escaping: taken whole.
        if (std::none_of(text, end, [](char c) {
                return c == '<' || c == '&' || c == '>' || c == '"' || c == '\t' || c == '\n' || c == '\r';
            })) {
            m_out.append(text, size);
            return;
        }
        for (const char* p = text; p < end; ++p) {
            switch (*p) {
            case '<': m_out += "&lt;"; break;
            case '&': m_out += "&amp;"; break;
            case '>': m_out += attribute ? ">" : "&gt;"; break;
            case '"': m_out += attribute ? "&quot;" : "\""; break;
            // Written plainly, these would read back as spaces.
            case '\t': m_out += attribute ? "&#x9;" : "\t"; break;
            case '\n': m_out += attribute ? "&#xa;" : "\n"; break;
            case '\r': m_out += "&#xd;"; break;
            default: m_out += *p;
            }
        }
    }

    void Escaped(const Span& span, bool attribute) { Escaped(m_tree.m_text.constData() + span.at, span.size, attribute); }

    void Attribute(const QByteArray& name, const Span& value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        Escaped(value, true);
        m_out += '"';
    }

    QByteArray Bytes(const Span& span) const { return m_tree.m_text.mid(span.at, span.size); }

    // layout: children on lines of their own; false inside text, which
    // must keep its exact content.
    void Node(int index, int depth, bool layout)
    {
        const CXmlTree::Node& node = m_tree.m_nodes[size_t(index)];
        switch (node.kind) {
        case CXmlTree::kElement:
            Element(index, depth, layout);
            break;
        case CXmlTree::kCData:
            m_out += "<![CDATA[";
            m_out += Bytes(node.text).replace("]]>", "]]]]><![CDATA[>");
            m_out += "]]>";
            break;
        case CXmlTree::kText:
            Escaped(node.text, false);
            break;
        case CXmlTree::kComment: {
            // A comment may hold neither "--" nor end in "-".
            QByteArray text = Bytes(node.text);
            while (text.contains("--"))
                text.replace("--", "- -");
            if (text.endsWith('-'))
                text += ' ';
            if (layout)
                Indent(depth);
            m_out += "<!--";
            m_out += text;
            m_out += "-->";
            if (layout)
                m_out += '\n';
            break;
        }
        case CXmlTree::kDocument:
        case CXmlTree::kOther:
            break;
        }
    }

    void Element(int index, int depth, bool layout)
    {
        Pass(kPiece);
        const CXmlTree::Node& e = m_tree.m_nodes[size_t(index)];
        if (layout)
            Indent(depth);
        const QByteArray& tag = m_names[e.name];
        m_out += '<';
        m_out += tag;

        // Namespaces of a read document are declared where they are used.
        m_spaces.clear();
        const auto declare = [&](const QString& qName, int uri) {
            if (uri < 0 || m_tree.m_names[uri].isEmpty())
                return;
            const int colon = qName.indexOf(QLatin1Char(':'));
            const QByteArray name = colon < 0 ? QByteArray("xmlns") : "xmlns:" + qName.left(colon).toUtf8();
            if (std::none_of(m_spaces.begin(), m_spaces.end(), [&](const auto& s) { return s.first == name; }))
                m_spaces.emplace_back(name, uri);
        };
        declare(m_tree.m_names[e.name], e.uri);
        m_attributes.clear();
        for (int a = e.firstAttribute; a >= 0; a = m_tree.m_attributes[size_t(a)].next) {
            const CXmlTree::Attribute& attribute = m_tree.m_attributes[size_t(a)];
            if (m_tree.m_names[attribute.name].contains(QLatin1Char(':')))
                declare(m_tree.m_names[attribute.name], attribute.uri);
            m_attributes.push_back(a);
        }
        // Declarations first: the parser resolves a prefix only after them.
        for (const auto& s : m_spaces) {
            const QByteArray uri = XmlWritableText(m_tree.m_names[s.second]).toUtf8();
            m_out += ' ';
            m_out += s.first;
            m_out += "=\"";
            Escaped(uri.constData(), uri.size(), true);
            m_out += '"';
        }
        std::sort(m_attributes.begin(), m_attributes.end(), [&](int a, int b) {
            const CXmlTree::Attribute& x = m_tree.m_attributes[size_t(a)];
            const CXmlTree::Attribute& y = m_tree.m_attributes[size_t(b)];
            if (x.name != y.name)
                return m_rank[size_t(x.name)] < m_rank[size_t(y.name)];
            return m_tree.Text(x.value) < m_tree.Text(y.value);
        });
        for (int a : m_attributes) {
            const CXmlTree::Attribute& attribute = m_tree.m_attributes[size_t(a)];
            const QByteArray& name = m_names[attribute.name];
            if (std::none_of(m_spaces.begin(), m_spaces.end(), [&](const auto& s) { return s.first == name; }))
                Attribute(name, attribute.value);
        }

        if (e.firstChild < 0) {
            m_out += "/>";
            if (layout)
                m_out += '\n';
            return;
        }
        m_out += '>';
        bool text = false;
        for (int n = e.firstChild; n >= 0; n = m_tree.m_nodes[size_t(n)].next) {
            const CXmlTree::Kind kind = m_tree.m_nodes[size_t(n)].kind;
            text = text || kind == CXmlTree::kText || kind == CXmlTree::kCData;
        }
        const bool inner = layout && !text;
        if (inner)
            m_out += '\n';
        for (int n = e.firstChild; n >= 0; n = m_tree.m_nodes[size_t(n)].next)
            Node(n, depth + 1, inner);
        if (inner)
            Indent(depth);
        m_out += "</";
        m_out += tag;
        m_out += '>';
        if (layout)
            m_out += '\n';
    }

    const CXmlTree& m_tree;
    const Sink* m_sink;                   // null: the text collects in m_out
    std::vector<int> m_rank;              // by name id: place in name order
    std::vector<QByteArray> m_names;      // by name id: the name in UTF-8
    std::vector<int> m_attributes;        // the element being written, reused
    std::vector<std::pair<QByteArray, int>> m_spaces;
    QByteArray m_out;
};

// ---------------------------------------------------------------- element

QString CXmlElement::TagName() const
{
    return IsNull() ? QString() : m_tree->m_names[m_tree->m_nodes[size_t(m_index)].local];
}

CXmlElement CXmlElement::FirstChildElement(const QString& tag) const
{
    return IsNull() ? CXmlElement() : m_tree->ElementFrom(m_tree->m_nodes[size_t(m_index)].firstChild, tag);
}

CXmlElement CXmlElement::NextSiblingElement(const QString& tag) const
{
    return IsNull() ? CXmlElement() : m_tree->ElementFrom(m_tree->m_nodes[size_t(m_index)].next, tag);
}

CXmlElement CXmlElement::Parent() const
{
    if (IsNull())
        return {};
    const int parent = m_tree->m_nodes[size_t(m_index)].parent;
    return parent > 0 ? CXmlElement(m_tree, parent) : CXmlElement();
}

bool CXmlElement::HasAttribute(const QString& name) const
{
    int size = 0;
    return !IsNull() && m_tree->FindAttribute(m_index, name, size);
}

QString CXmlElement::Attribute(const QString& name) const
{
    int size = 0;
    const char* value = IsNull() ? nullptr : m_tree->FindAttribute(m_index, name, size);
    return value ? QString::fromUtf8(value, size) : QString();
}

int CXmlElement::AttributeCount() const
{
    int count = 0;
    if (!IsNull())
        for (int a = m_tree->m_nodes[size_t(m_index)].firstAttribute; a >= 0; a = m_tree->m_attributes[size_t(a)].next)
            ++count;
    return count;
}

QString CXmlElement::AttributeName(int i) const
{
    if (IsNull())
        return {};
    for (int a = m_tree->m_nodes[size_t(m_index)].firstAttribute; a >= 0; a = m_tree->m_attributes[size_t(a)].next)
        if (i-- == 0)
            return m_tree->m_names[m_tree->m_attributes[size_t(a)].name];
    return {};
}

// ---------------------------------------------------------------- tree

CXmlTree::CXmlTree()
{
    Node document;
    document.kind = kDocument;
    m_nodes.push_back(document);
}

int CXmlTree::Intern(const QString& name)
{
    const auto it = m_nameIds.constFind(name);
    if (it != m_nameIds.constEnd())
        return *it;
    m_names.append(name);
    m_nameIds.insert(name, m_names.size() - 1);
    return m_names.size() - 1;
}

int CXmlTree::AddNode(int parent, Kind kind)
{
    MemoryGrowth::Grow();
    const int index = int(m_nodes.size());
    Node node;
    node.kind = kind;
    node.parent = parent;
    // In place before it is linked: a tree that finds no room stays whole.
    m_nodes.push_back(node);
    if (parent >= 0) {
        Node& up = m_nodes[size_t(parent)];
        if (up.lastChild < 0)
            up.firstChild = index;
        else
            m_nodes[size_t(up.lastChild)].next = index;
        up.lastChild = index;
    }
    return index;
}

CXmlTree::Span CXmlTree::Store(const QString& raw)
{
    // What a file cannot hold is left out here, once, for reading and writing alike.
    const QString text = XmlWritableText(raw);
    Span span;
    span.at = m_text.size();
    const int size = text.size();
    const ushort* units = text.utf16();
    int i = 0;
    // Most values are ASCII (numbers, hex levels): copied unit by unit.
    for (; i < size && units[i] < 0x80; ++i) {
    }
    if (i == size) {
        m_text.resize(span.at + size);
        char* out = m_text.data() + span.at;
        for (int k = 0; k < size; ++k)
            out[k] = char(units[k]);
    } else {
        m_text += text.toUtf8();
    }
    span.size = m_text.size() - span.at;
    return span;
}

void CXmlTree::Reserve(const QByteArray& text)
{
    // Upper bounds from the text: one node per '<', one attribute per '=',
    // values no longer than the text. Pages never written are never touched.
    m_nodes.reserve(size_t(text.count('<')) + 1);
    m_attributes.reserve(size_t(text.count('=')));
    m_text.reserve(text.size());
}

int CXmlTree::ElementFrom(int index, int name) const
{
    for (; index >= 0; index = m_nodes[size_t(index)].next) {
        const Node& node = m_nodes[size_t(index)];
        if (node.kind == kElement && (name < 0 || node.local == name))
            return index;
    }
    return -1;
}

CXmlElement CXmlTree::ElementFrom(int index, const QString& tag) const
{
    const int name = tag.isEmpty() ? -1 : Find(tag);
    // A tag never seen names no element.
    if (!tag.isEmpty() && name < 0)
        return {};
    return CXmlElement(this, ElementFrom(index, name));
}

bool CXmlTree::Parse(const QByteArray& text, int& line, int& column, QString& message)
{
    *this = CXmlTree();
    if (!CheckDepth(text, line, column, message))
        return false;
    Reserve(text);
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    XmlTreeBuilder builder(*this);
    QXmlSimpleReader reader;
    // As a DOM reads: namespaces resolved, declarations not reported as
    // attributes, whitespace-only text left out.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), true);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), false);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), false);
    reader.setContentHandler(&builder);
    reader.setErrorHandler(&builder);
    reader.setLexicalHandler(&builder);
    reader.setDeclHandler(&builder);
    reader.setDTDHandler(&builder);
    // Read through a device, the text is decoded a block at a time rather
    // than into one string of twice its size.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QXmlInputSource source(&buffer);
    const bool parsed = reader.parse(&source, false);
QT_WARNING_POP
    if (!parsed) {
        line = builder.m_line;
        column = builder.m_column;
        message = builder.m_message;
        *this = CXmlTree();
        return false;
    }
    return true;
}

QByteArray CXmlTree::Serialize() const
{
    return XmlTreeWriter(*this, nullptr).Write();
}

void CXmlTree::Serialize(const std::function<void(const char*, int)>& sink) const
{
    XmlTreeWriter(*this, &sink).Write();
}

CXmlElement CXmlTree::DocumentElement() const
{
    return CXmlElement(this, ElementFrom(m_nodes[0].firstChild, -1));
}

int CXmlTree::AddElement(int parent, const QString& tag)
{
    const int element = AddNode(parent, kElement);
    m_nodes[size_t(element)].name = m_nodes[size_t(element)].local = Intern(tag);
    return element;
}

void CXmlTree::SetAttribute(int element, const QString& name, const QString& value)
{
    Node& node = m_nodes[size_t(element)];
    const int id = Intern(name);
    int found = -1;
    for (int a = node.firstAttribute; a >= 0; a = m_attributes[size_t(a)].next)
        if (m_attributes[size_t(a)].name == id)
            found = a;
    if (found >= 0) {
        m_attributes[size_t(found)].value = Store(value);
        return;
    }
    AppendAttribute(element, id, -1, Store(value));
}

void CXmlTree::AppendAttribute(int element, int name, int uri, const Span& value)
{
    const int attribute = int(m_attributes.size());
    m_attributes.push_back(Attribute{name, uri, -1, value});
    Node& node = m_nodes[size_t(element)];
    if (node.lastAttribute < 0)
        node.firstAttribute = attribute;
    else
        m_attributes[size_t(node.lastAttribute)].next = attribute;
    node.lastAttribute = attribute;
}

const char* CXmlTree::FindAttribute(int element, const QString& name, int& size) const
{
    const int id = Find(name);
    if (id < 0)
        return nullptr;
    // With a name given twice, the later one answers.
    const Attribute* found = nullptr;
    for (int a = m_nodes[size_t(element)].firstAttribute; a >= 0; a = m_attributes[size_t(a)].next)
        if (m_attributes[size_t(a)].name == id)
            found = &m_attributes[size_t(a)];
    if (!found)
        return nullptr;
    size = found->value.size;
    // A non-null pointer for an empty value too.
    return m_text.constData() + found->value.at;
}
