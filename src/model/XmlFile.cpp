#include "XmlFile.h"

#include "XmlEncoding.h"

#include <QDomNamedNodeMap>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kRootTag = QStringLiteral("OVFile");
const QString kVersionAttr = QStringLiteral("Version");
const QString kOldVersion = QStringLiteral("1.0");

// Real files nest about ten levels deep. The DOM builds, copies and frees
// trees recursively, so a crafted file nested thousands deep would overflow
// the stack; such files are refused before the DOM sees them.
constexpr int kMaxDepth = 256;

// Returns false, with the line, column and message, when the text nests
// deeper than kMaxDepth. The count runs over the bytes themselves, so a text
// that a stricter reader would stop at early (a control character, say) is
// counted to its end all the same; other faults are left to the DOM parser.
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
                message = QStringLiteral("elements nested too deeply");
                return false;
            }
            i = j + 1;
        }
    }
    return true;
}

// Parses text into document; false with the parser's line, column and message.
bool Parse(const QByteArray& text, QDomDocument& document, int& line, int& column, QString& message)
{
    return CheckDepth(text, line, column, message) && document.setContent(text, true, &message, &line, &column);
}

// The document as text, in the DOM's own layout (one space per level, no
// declaration), but with the attributes of each element in name order: the
// DOM keeps them in a hash whose order changes from run to run, and a show
// saved twice must give the same bytes.
class Serializer
{
public:
    QByteArray Write(const QDomDocument& document)
    {
        for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling())
            Node(n, 0, true);
        return m_out.toUtf8();
    }

private:
    void Indent(int depth) { m_out += QString(depth, QLatin1Char(' ')); }

    void Escaped(const QString& raw, bool attribute)
    {
        const QString text = XmlWritableText(raw);
        // Most values (numbers, hex levels) need no escaping: taken whole.
        if (std::none_of(text.begin(), text.end(), [](QChar c) {
                const ushort u = c.unicode();
                return u == '<' || u == '&' || u == '>' || u == '"' || u == '\t' || u == '\n' || u == '\r';
            })) {
            m_out += text;
            return;
        }
        for (const QChar c : text) {
            switch (c.unicode()) {
            case '<': m_out += QLatin1String("&lt;"); break;
            case '&': m_out += QLatin1String("&amp;"); break;
            case '>': m_out += attribute ? QLatin1String(">") : QLatin1String("&gt;"); break;
            case '"': m_out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
            // Written plainly, these would read back as spaces.
            case '\t': m_out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
            case '\n': m_out += attribute ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
            case '\r': m_out += QLatin1String("&#xd;"); break;
            default: m_out += c;
            }
        }
    }

    void Attribute(const QString& name, const QString& value)
    {
        m_out += QLatin1Char(' ');
        m_out += name;
        m_out += QLatin1String("=\"");
        Escaped(value, true);
        m_out += QLatin1Char('"');
    }

    // layout: children on lines of their own; false inside text, which
    // must keep its exact content.
    void Node(const QDomNode& node, int depth, bool layout)
    {
        if (node.isElement()) {
            Element(node.toElement(), depth, layout);
        } else if (node.isCDATASection()) {
            m_out += QLatin1String("<![CDATA[");
            m_out += XmlWritableText(node.nodeValue()).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
            m_out += QLatin1String("]]>");
        } else if (node.isText()) {
            Escaped(node.nodeValue(), false);
        } else if (node.isComment()) {
            // A comment may hold neither "--" nor end in "-".
            QString text = XmlWritableText(node.nodeValue());
            while (text.contains(QLatin1String("--")))
                text.replace(QLatin1String("--"), QLatin1String("- -"));
            if (text.endsWith(QLatin1Char('-')))
                text += QLatin1Char(' ');
            if (layout)
                Indent(depth);
            m_out += QLatin1String("<!--") + text + QLatin1String("-->");
            if (layout)
                m_out += QLatin1Char('\n');
        }
        // The declaration is left out (the text is UTF-8 whatever a read file
        // said); other node kinds do not occur in these files.
    }

    void Element(const QDomElement& e, int depth, bool layout)
    {
        if (layout)
            Indent(depth);
        const QString tag = e.nodeName();
        m_out += QLatin1Char('<');
        m_out += tag;

        std::vector<std::pair<QString, QString>> attributes;
        const QDomNamedNodeMap map = e.attributes();
        attributes.reserve(size_t(map.count()));
        // Namespaces of a read document are declared where they are used.
        std::vector<std::pair<QString, QString>> spaces;
        const auto declare = [&](const QString& prefix, const QString& uri) {
            if (uri.isEmpty())
                return;
            const QString name = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
            if (std::none_of(spaces.begin(), spaces.end(), [&](const auto& s) { return s.first == name; }))
                spaces.emplace_back(name, uri);
        };
        declare(e.prefix(), e.namespaceURI());
        for (int i = 0; i < map.count(); ++i) {
            const QDomAttr a = map.item(i).toAttr();
            if (!a.prefix().isEmpty())
                declare(a.prefix(), a.namespaceURI());
            attributes.emplace_back(a.nodeName(), a.value());
        }
        // Declarations first: the parser resolves a prefix only after them.
        for (const auto& s : spaces)
            Attribute(s.first, s.second);
        std::sort(attributes.begin(), attributes.end());
        for (const auto& a : attributes)
            if (std::none_of(spaces.begin(), spaces.end(), [&](const auto& s) { return s.first == a.first; }))
                Attribute(a.first, a.second);

        if (!e.hasChildNodes()) {
            m_out += QLatin1String("/>");
            if (layout)
                m_out += QLatin1Char('\n');
            return;
        }
        m_out += QLatin1Char('>');
        bool text = false;
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
            text = text || n.isText();
        const bool inner = layout && !text;
        if (inner)
            m_out += QLatin1Char('\n');
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
            Node(n, depth + 1, inner);
        if (inner)
            Indent(depth);
        m_out += QLatin1String("</") + tag + QLatin1Char('>');
        if (layout)
            m_out += QLatin1Char('\n');
    }

    QString m_out;
};

} // namespace

CXmlFile::CXmlFile()
    : m_version(QStringLiteral("2.0"))
    , m_oldFormat(false)
{
}

CXmlFile::~CXmlFile() = default;

int CXmlFile::GetFileKind(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ovs") || suffix == QLatin1String("ovp"))
        return kXmlShifted;
    if (suffix == QLatin1String("dv1") || suffix == QLatin1String("dvp"))
        return kXmlHex;
    return kXmlCompressed;
}

bool CXmlFile::Open(const QString& path, QString* error)
{
    const int kind = GetFileKind(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray raw = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed)
        return false;

    const QByteArray text = DecodeStorage(kind, raw);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    bool parsed = Parse(text, document, line, column, message);
    if (!parsed) {
        // A name may hold a character that an XML file cannot: dropped here,
        // the rest of the file still opens. The first error stands otherwise.
        const QByteArray clean = DropUnwritableXmlBytes(text);
        int l = 0;
        int c = 0;
        QString m;
        parsed = clean.size() != text.size() && Parse(clean, document, l, c, m);
    }
    if (!parsed) {
        if (error)
            *error = QStringLiteral("Parse error at line %1, column %2:\n%3.")
                         .arg(line).arg(column).arg(message);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != kRootTag) {
        if (error)
            *error = QStringLiteral("Bad file format.");
        return false;
    }

    m_document = document;
    m_root = root;
    m_current = root;
    m_bookmark = m_profile = m_properties = m_beams = m_beam = QDomElement();
    m_modes = m_mode = m_channel = m_dmxRanges = m_presets = QDomElement();
    m_oldFormat = root.attribute(kVersionAttr) == kOldVersion;
    return true;
}

bool CXmlFile::Save(const QString& path)
{
    const QByteArray bytes = EncodeStorage(GetFileKind(path), Serializer().Write(m_document));
    // The old file is replaced only once the new one is complete on disk.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without commit() the temporary file is dropped and the old one stays.
    // The explicit flush matters: commit() loses an error of its own final
    // flush and would put a cut-off file in place.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

void CXmlFile::CreateRoot()
{
    m_root = m_document.createElement(kRootTag);
    m_root.setAttribute(kVersionAttr, m_version);
    m_document.appendChild(m_root);
    m_current = m_root;
}

bool CXmlFile::FindElement(const QString& tag, int index)
{
    if (tag == QLatin1String("..")) {
        const QDomNode parent = m_current.parentNode();
        if (!parent.isElement())
            return false;
        m_current = parent.toElement();
        return true;
    }
    if (tag.isEmpty() || index < -1 || m_current.isNull())
        return false;
    int skip = index < 0 ? 0 : index;
    for (QDomElement child = m_current.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        if (skip-- == 0) {
            m_current = child;
            return true;
        }
    }
    return false;
}

QDomElement CXmlFile::AddElement(QDomElement parent, const QString& tag)
{
    QDomElement element = m_document.createElement(tag);
    parent.appendChild(element);
    m_current = element;
    return element;
}

void CXmlFile::SetAttribute(const QString& name, const QString& value)
{
    m_current.setAttribute(name, value);
}

void CXmlFile::SetIntAttribute(const QString& name, int value)
{
    m_current.setAttribute(name, QString::number(value));
}

void CXmlFile::SetByteAttribute(const QString& name, quint8 value)
{
    m_current.setAttribute(name, QString::number(value));
}

void CXmlFile::SetBoolAttribute(const QString& name, bool value)
{
    m_current.setAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void CXmlFile::SetColorAttribute(const QString& name, const QColor& color)
{
    const int value = color.red() + color.green() * 256 + color.blue() * 65536;
    m_current.setAttribute(name, QString::number(value));
}

bool CXmlFile::GetIntAttribute(const QString& name, int& value) const
{
    if (!m_current.hasAttribute(name))
        return false;
    value = m_current.attribute(name).toInt();
    return true;
}

bool CXmlFile::GetByteAttribute(const QString& name, quint8& value) const
{
    if (!m_current.hasAttribute(name))
        return false;
    value = quint8(m_current.attribute(name).toInt() & 0xFF);
    return true;
}

bool CXmlFile::GetBoolAttribute(const QString& name, bool& value) const
{
    if (!m_current.hasAttribute(name))
        return false;
    value = m_current.attribute(name).toInt() != 0;
    return true;
}

bool CXmlFile::GetStringAttribute(const QString& name, QString& value) const
{
    if (!m_current.hasAttribute(name))
        return false;
    value = m_current.attribute(name);
    return true;
}

bool CXmlFile::GetColorAttribute(const QString& name, QColor& color) const
{
    if (!m_current.hasAttribute(name))
        return false;
    const int n = m_current.attribute(name).toInt();
    color = QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, 255);
    return true;
}

bool CXmlFile::GotoBookmark()
{
    if (m_bookmark.isNull())
        return false;
    m_current = m_bookmark;
    return true;
}

bool CXmlFile::ReadStepLevels(const QString& text, QByteArray& levels) const
{
    QByteArray raw;
    if (m_oldFormat) {
        raw.resize(text.size() * 2);
        const ushort* units = text.utf16();
        for (int i = 0; i < text.size(); ++i) {
            raw[2 * i] = char(units[i] & 0xFF);        // low byte first
            raw[2 * i + 1] = char(units[i] >> 8);
        }
    } else {
        bool ok = false;
        raw = DecodeHex(text.toUtf8(), &ok);
        if (!ok) {
            levels.clear();
            return false;
        }
    }
    levels = UncompressBytes(raw);
    // Four zero bytes are how an empty array compresses; anything else that
    // yields nothing was not a compressed stream.
    return !levels.isEmpty() || raw == QByteArray(4, '\0');
}
