// Test helpers: a saved file or a tree in memory read by a DOM of its own, for
// checks by tag and attribute and for edits that no writer would make.
#pragma once

#include "XmlEncoding.h"
#include "XmlFile.h"

#include <QDomDocument>
#include <QFile>
#include <functional>

inline QDomDocument DomOf(const QByteArray& text)
{
    QDomDocument dom;
    dom.setContent(text);
    return dom;
}

inline QDomDocument DomOf(const CXmlFile& xml)
{
    return DomOf(xml.Text());
}

// The file's text, decoded from its storage form; a null document when it cannot be read.
inline QDomDocument ReadDom(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QDomDocument();
    return DomOf(DecodeStorage(CXmlFile::GetFileKind(path), file.readAll()));
}

// Reads in, lets change edit its tree, and writes it to out through the
// file layer's own writer. False when it cannot be read or written.
inline bool RewriteDom(const QString& in, const QString& out, const std::function<void(QDomElement)>& change)
{
    QDomDocument dom = ReadDom(in);
    if (dom.isNull())
        return false;
    change(dom.documentElement());
    {
        QFile file(out);
        const QByteArray bytes = EncodeStorage(CXmlFile::GetFileKind(out), dom.toByteArray(1));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    // A tree the file layer refuses (another root) stays as the DOM wrote it.
    CXmlFile xml;
    return !xml.Open(out, nullptr) || xml.Save(out);
}
