/*
 * Holds one document as an XML tree with a cursor, m_current, that every attribute getter and
 * setter acts on. Open picks the storage form from the suffix, decodes and parses into a local
 * tree, and replaces the held tree only on success. It then resets the cursor to the root and
 * clears the profile section handles. Save streams the serialised tree through a CStorageWriter,
 * so the whole text is never held, and then writes the file whole. Step-level attributes decode
 * from compressed hex, or in a "1.0" file from the raw UTF-16 units of the text.
 */
#include "XmlFile.h"

#include "MemoryGrowth.h"
#include "TextList.h"
#include "WholeFile.h"
#include "XmlEncoding.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

const QString kRootTag = QStringLiteral("OVFile");
const QString kVersionAttr = QStringLiteral("Version");
const QString kOldVersion = QStringLiteral("1.0");

// Text id handed to GetText when the encoder fails during Save.
constexpr int kTextTooLarge = 426;      // "The file would be too large, or memory ran out"

// The attribute's text read as QString::toInt reads it, without making one
// for the plain decimal numbers that almost every value is.
int ToInt(const char* text, int size)
{
    // Fast path only up to 9 characters, so value * 10 cannot overflow (999999999 fits an int). i
    // counts the sign and every digit taken; e.g. "-42" ends with i == 3 == size and returns -42.
    // A lone "-", a "+", spaces or an empty text fall to QString::toInt, which gives 0 for
    // anything it cannot read.
    if (size > 0 && size <= 9) {
        int i = text[0] == '-' ? 1 : 0;
        int value = 0;
        for (int k = i; k < size && text[k] >= '0' && text[k] <= '9'; ++k, ++i)
            value = value * 10 + (text[k] - '0');
        if (i == size && (text[0] != '-' || size > 1))
            return text[0] == '-' ? -value : value;
    }
    return QString::fromUtf8(text, size).toInt();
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
    // Lower-cased, so "OVS" and "ovs" match alike; any other suffix, or none, means the compressed
    // form.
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
    QByteArray raw = file.readAll();
    // readAll can return partial data on a read error, so the device error is checked rather than
    // the size.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed)
        return false;

    QString message;
    int line = 0;
    int column = 0;
    CXmlTree tree;
    try {
        bool parsed = false;
        QByteArray text = DecodeStorage(kind, raw);
        // The raw bytes are dropped before parsing so both copies are not held while the tree is
        // built.
        raw.clear();
        // Parsed into a local tree so that m_tree stays as it was if any step below fails.
        parsed = tree.Parse(text, line, column, message);
        if (!parsed) {
            // A name may hold a character that an XML file cannot: dropped here,
            // the rest of the file still opens. The first error stands otherwise.
            const QByteArray clean = DropUnwritableXmlBytes(text);
            int l = 0;
            int c = 0;
            QString m;
            // Retried only when dropping removed something; the same bytes would only fail again.
            // The first attempt's line, column and message are the ones reported.
            parsed = clean.size() != text.size() && tree.Parse(clean, l, c, m);
        }
        if (!parsed) {
            if (error)
                *error = QStringLiteral("Parse error at line %1, column %2:\n%3.")
                             .arg(line).arg(column).arg(message);
            return false;
        }
    } catch (const std::bad_alloc&) {
        if (error)
            *error = GetText(kTextNoMemoryToOpen);
        return false;
    }
    const CXmlElement root = tree.DocumentElement();
    if (root.TagName() != kRootTag) {
        if (error)
            *error = QStringLiteral("Bad file format.");
        return false;
    }

    // Only an exact "1.0" counts as old; a missing Version attribute reads as a null text and
    // means the new format.
    m_oldFormat = root.Attribute(kVersionAttr) == kOldVersion;
    // Elements point at the tree they came from, so root and cursor are taken again from m_tree
    // after the move, and the section handles that pointed into the old tree are cleared.
    m_tree = std::move(tree);
    m_root = m_tree.DocumentElement();
    m_current = m_root;
    m_bookmark = m_profile = m_properties = m_beams = m_beam = CXmlElement();
    m_modes = m_mode = m_channel = m_dmxRanges = m_presets = CXmlElement();
    return true;
}

bool CXmlFile::Save(const QString& path, QString* error, QString* notice)
{
    if (notice)
        notice->clear();
    CStorageWriter encoder(GetFileKind(path));
    m_tree.Serialize([&](const char* text, int size) { encoder.Add(text, size); });
    const QByteArray bytes = encoder.Finish();
    // A failed encoder leaves bytes empty; writing them would replace the file with nothing.
    if (encoder.Failed()) {
        if (error)
            *error = GetText(kTextTooLarge);
        return false;
    }
    // The old file is replaced only once the new one is complete on disk.
    return WriteFileWhole(path, bytes, error, {}, notice);
}

void CXmlFile::CreateRoot()
{
    // Any held document is discarded; the root gets m_version ("2.0" from the constructor) as its
    // Version.
    m_tree = CXmlTree();
    m_root = m_tree.Element(m_tree.AddElement(0, kRootTag));
    m_tree.SetAttribute(m_root.Index(), kVersionAttr, m_version);
    m_current = m_root;
}

bool CXmlFile::FindElement(const QString& tag, int index)
{
    // At the root this fails: Parent gives null for the document node, whose index is 0.
    if (tag == QLatin1String("..")) {
        const CXmlElement parent = m_current.Parent();
        if (parent.IsNull())
            return false;
        m_current = parent;
        return true;
    }
    if (tag.isEmpty() || index < -1 || m_current.IsNull())
        return false;
    // -1 and 0 both pick the first match; index 2 skips two matches and takes the third.
    int skip = index < 0 ? 0 : index;
    for (CXmlElement child = m_current.FirstChildElement(tag); !child.IsNull(); child = child.NextSiblingElement(tag)) {
        if (skip-- == 0) {
            m_current = child;
            return true;
        }
    }
    return false;
}

CXmlElement CXmlFile::AddElement(const CXmlElement& parent, const QString& tag)
{
    // The new element becomes current, so the following Set*Attribute calls land on it.
    m_current = m_tree.Element(m_tree.AddElement(parent.Index(), tag));
    return m_current;
}

void CXmlFile::SetAttribute(const QString& name, const QString& value)
{
    if (!m_current.IsNull())
        m_tree.SetAttribute(m_current.Index(), name, value);
}

void CXmlFile::SetIntAttribute(const QString& name, int value)
{
    SetAttribute(name, QString::number(value));
}

void CXmlFile::SetByteAttribute(const QString& name, quint8 value)
{
    SetAttribute(name, QString::number(value));
}

void CXmlFile::SetBoolAttribute(const QString& name, bool value)
{
    SetAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void CXmlFile::SetColorAttribute(const QString& name, const QColor& color)
{
    // Packed as red + green * 256 + blue * 65536, alpha dropped; e.g. (255, 128, 0) gives 255 +
    // 32768 = 33023.
    const int value = color.red() + color.green() * 256 + color.blue() * 65536;
    SetAttribute(name, QString::number(value));
}

const char* CXmlFile::Find(const QString& name, int& size) const
{
    return m_current.IsNull() ? nullptr : m_tree.FindAttribute(m_current.Index(), name, size);
}

bool CXmlFile::GetIntAttribute(const QString& name, int& value) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    value = ToInt(text, size);
    return true;
}

bool CXmlFile::GetByteAttribute(const QString& name, quint8& value) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    // Only the low 8 bits are kept: "300" reads as 44 and "-1" as 255.
    value = quint8(ToInt(text, size) & 0xFF);
    return true;
}

bool CXmlFile::GetBoolAttribute(const QString& name, bool& value) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    // Any nonzero number is true; text that is no number reads as 0 and so false.
    value = ToInt(text, size) != 0;
    return true;
}

bool CXmlFile::GetStringAttribute(const QString& name, QString& value) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    value = QString::fromUtf8(text, size);
    return true;
}

bool CXmlFile::GetColorAttribute(const QString& name, QColor& color) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    const int n = ToInt(text, size);
    // Unpacks the SetColorAttribute value; alpha is always 255.
    color = QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, 255);
    return true;
}

bool CXmlFile::GotoBookmark()
{
    if (m_bookmark.IsNull())
        return false;
    m_current = m_bookmark;
    return true;
}

namespace {

bool UncompressLevels(const QByteArray& raw, QByteArray& levels)
{
    levels = UncompressBytes(raw);
    // Four zero bytes are how an empty array compresses; anything else that
    // yields nothing was not a compressed stream.
    return !levels.isEmpty() || raw == QByteArray(4, '\0');
}

bool HexLevels(const QByteArray& hex, QByteArray& levels)
{
    bool ok = false;
    const QByteArray raw = DecodeHex(hex, &ok);
    if (!ok) {
        levels.clear();
        return false;
    }
    return UncompressLevels(raw, levels);
}

} // namespace

bool CXmlFile::ReadStepLevels(const QString& text, QByteArray& levels) const
{
    if (!m_oldFormat)
        return HexLevels(text.toUtf8(), levels);
    // Each UTF-16 unit yields two bytes, low byte first: unit 0x1234 gives 0x34 then 0x12.
    QByteArray raw(text.size() * 2, Qt::Uninitialized);
    const ushort* units = text.utf16();
    for (int i = 0; i < text.size(); ++i) {
        raw[2 * i] = char(units[i] & 0xFF);        // low byte first
        raw[2 * i + 1] = char(units[i] >> 8);
    }
    return UncompressLevels(raw, levels);
}

bool CXmlFile::GetStepLevelsAttribute(const QString& name, QByteArray& levels, bool& decoded) const
{
    int size = 0;
    const char* text = Find(name, size);
    if (!text)
        return false;
    // Hex is ASCII: decoded straight from the tree's bytes.
    decoded = m_oldFormat ? ReadStepLevels(QString::fromUtf8(text, size), levels)
                          : HexLevels(QByteArray::fromRawData(text, size), levels);
    return true;
}
