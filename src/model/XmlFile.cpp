#include "XmlFile.h"

#include "XmlEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

const QString kRootTag = QStringLiteral("OVFile");
const QString kVersionAttr = QStringLiteral("Version");
const QString kOldVersion = QStringLiteral("1.0");

// Real files nest about ten levels deep. The DOM builds, copies and frees
// trees recursively, so a crafted file nested thousands deep would overflow
// the stack; such files are refused before the DOM sees them.
constexpr int kMaxDepth = 256;

// Returns false, with the line, column and message, when the text nests
// deeper than kMaxDepth. Other faults are left to the DOM parser to report.
bool CheckDepth(const QByteArray& text, int& line, int& column, QString& message)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDepth) {
                line = int(reader.lineNumber());
                column = int(reader.columnNumber());
                message = QStringLiteral("elements nested too deeply");
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return true;
}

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
    if (!CheckDepth(text, line, column, message)
        || !document.setContent(text, true, &message, &line, &column)) {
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
    const QByteArray bytes = EncodeStorage(GetFileKind(path), m_document.toByteArray(1));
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
