// A project or profile document held compactly while it is opened or saved:
// every node in one array linked by index, tag and attribute names interned,
// attribute values and texts in one UTF-8 buffer. A show of a million
// attributes is a handful of large blocks, given back whole when the file is
// done with, instead of millions of small ones left scattered among the
// show's own objects. CXmlFile holds one; CXmlElement walks it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class CXmlTree;

// One element of a CXmlTree, by index; null when made empty or when a walk
// finds nothing. Valid while its tree lives. Values come out as copies of
// their own, so nothing the model keeps holds the tree's memory.
class CXmlElement
{
public:
    CXmlElement() = default;

    bool IsNull() const { return m_tree == nullptr; }
    // Without the namespace prefix of a read element.
    QString TagName() const;
    // Its place in the tree; -1 when null.
    int Index() const { return m_index; }
    // The first child element, or the next element after this one, with that
    // tag; with an empty tag, any element.
    CXmlElement FirstChildElement(const QString& tag = QString()) const;
    CXmlElement NextSiblingElement(const QString& tag = QString()) const;
    // Null for the root element.
    CXmlElement Parent() const;

    bool HasAttribute(const QString& name) const;
    // An empty text when the attribute is missing.
    QString Attribute(const QString& name) const;
    // Attributes in the order they were read or first set.
    int AttributeCount() const;
    QString AttributeName(int i) const;

    bool operator==(const CXmlElement& other) const { return m_tree == other.m_tree && m_index == other.m_index; }
    bool operator!=(const CXmlElement& other) const { return !(*this == other); }

private:
    friend class CXmlTree;
    CXmlElement(const CXmlTree* tree, int index) : m_tree(index < 0 ? nullptr : tree), m_index(index) {}

    const CXmlTree* m_tree = nullptr;
    int m_index = -1;
};

class CXmlTree
{
public:
    CXmlTree();

    // Parses a decoded document. False, leaving the tree empty, with the
    // parser's line, column and message.
    bool Parse(const QByteArray& text, int& line, int& column, QString& message);
    // The document as text: one space of indent per level, children on lines
    // of their own except inside text, attributes in name order, no
    // declaration (the text is UTF-8).
    QByteArray Serialize() const;
    // The same text handed to sink a piece at a time, so it is never whole.
    void Serialize(const std::function<void(const char*, int)>& sink) const;

    CXmlElement DocumentElement() const;
    CXmlElement Element(int index) const { return CXmlElement(this, index); }
    // Appends an element as the last child of parent (0: of the document;
    // -1: of nothing, so it is never written).
    int AddElement(int parent, const QString& tag);
    // Sets or replaces the attribute of the element.
    void SetAttribute(int element, const QString& name, const QString& value);
    // The attribute's value as UTF-8 bytes inside the tree, or null when the
    // element lacks it; valid until the tree changes.
    const char* FindAttribute(int element, const QString& name, int& size) const;

private:
    friend class CXmlElement;
    friend class XmlTreeBuilder;
    friend class XmlTreeWriter;

    enum Kind : quint8 {
        kDocument,   // node 0, parent of the root element and the comments around it
        kElement,
        kText,
        kCData,
        kComment,
        kOther       // a processing instruction or an unresolved entity: written as nothing
    };

    // A run of bytes in m_text.
    struct Span
    {
        int at = 0;
        int size = 0;
    };

    struct Node
    {
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int next = -1;
        int name = -1;             // element: interned qualified name, as written
        int local = -1;            // element: interned name without its prefix, as walks find it
        int uri = -1;              // element: interned namespace, -1 for none
        int firstAttribute = -1;   // element: head of its attribute list
        int lastAttribute = -1;
        Span text;                 // text, CDATA section, comment
        Kind kind = kElement;
    };

    struct Attribute
    {
        int name = -1;   // interned qualified name
        int uri = -1;    // interned namespace, -1 for none
        int next = -1;
        Span value;
    };

    int Intern(const QString& name);
    int Find(const QString& name) const { return m_nameIds.value(name, -1); }
    int AddNode(int parent, Kind kind);
    // Adds the attribute last in the element's list.
    void AppendAttribute(int element, int name, int uri, const Span& value);
    Span Store(const QString& text);
    QString Text(const Span& span) const { return QString::fromUtf8(m_text.constData() + span.at, span.size); }
    void Reserve(const QByteArray& text);
    // The next element at or after index among its siblings, with that local name (-1: any).
    int ElementFrom(int index, int name) const;
    // The same by tag; any element with an empty tag.
    CXmlElement ElementFrom(int index, const QString& tag) const;

    std::vector<Node> m_nodes;
    std::vector<Attribute> m_attributes;
    QByteArray m_text;
    QVector<QString> m_names;
    QHash<QString, int> m_nameIds;
};
