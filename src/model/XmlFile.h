// One project or profile file as an XML tree: picks the storage form from the
// file suffix, opens and saves, and keeps a current element that every
// attribute getter and setter acts on. The project file, the profile file and
// the live triggers read and write through it; it lives on the stack of one
// load or save.
#pragma once

#include "XmlTree.h"

#include <QByteArray>
#include <QColor>
#include <QString>

class CXmlFile
{
public:
    CXmlFile();
    ~CXmlFile();
    CXmlFile(const CXmlFile&) = delete;
    CXmlFile& operator=(const CXmlFile&) = delete;

    // 1 shifted, 2 hex, 3 compressed (see XmlFileKind), by the lower-cased suffix.
    static int GetFileKind(const QString& path);

    // Reads, decodes and parses a file. On failure the document in memory is
    // left as it was; *error gets the parse or format message (not touched
    // when the file cannot be read at all).
    bool Open(const QString& path, QString* error);
    // Serialises and writes the document; false on any failure, in which case
    // the file on disk keeps its previous content and *error says why.
    // *notice: what the file replaced could not keep (WriteFileWhole).
    bool Save(const QString& path, QString* error = nullptr, QString* notice = nullptr);

    void CreateRoot();
    // ".." climbs to the parent element; any other tag picks the index-th child
    // with that tag (-1 = the first). False leaves the current element alone.
    bool FindElement(const QString& tag, int index = -1);
    // Appends a child to parent and makes it current.
    CXmlElement AddElement(const CXmlElement& parent, const QString& tag);

    void SetAttribute(const QString& name, const QString& value);
    void SetIntAttribute(const QString& name, int value);
    void SetByteAttribute(const QString& name, quint8 value);
    void SetBoolAttribute(const QString& name, bool value);
    void SetColorAttribute(const QString& name, const QColor& color);

    // Each returns false and leaves the target untouched when the attribute is missing.
    bool GetIntAttribute(const QString& name, int& value) const;
    bool GetByteAttribute(const QString& name, quint8& value) const;
    bool GetBoolAttribute(const QString& name, bool& value) const;
    bool GetStringAttribute(const QString& name, QString& value) const;
    bool GetColorAttribute(const QString& name, QColor& color) const;

    void SetBookmark() { m_bookmark = m_current; }
    bool GotoBookmark();

    // Decodes an SLvl text: hex of the compressed levels, or in a "1.0" file the
    // raw UTF-16 units of the text. False when the text does not decode.
    bool ReadStepLevels(const QString& text, QByteArray& levels) const;
    // The same for the current element's attribute, read in place: false when
    // it is missing, with *decoded false when it does not decode.
    bool GetStepLevelsAttribute(const QString& name, QByteArray& levels, bool& decoded) const;

    const QString& Version() const { return m_version; }
    bool IsOldFormat() const { return m_oldFormat; }
    // The document as Save writes it, before the storage form.
    QByteArray Text() const { return m_tree.Serialize(); }
    CXmlElement Root() const { return m_root; }
    CXmlElement Current() const { return m_current; }
    void SetCurrent(const CXmlElement& element) { m_current = element; }

protected:
    // The current element's attribute as UTF-8 in the tree; null when missing.
    const char* Find(const QString& name, int& size) const;

    QString m_version;
    bool m_oldFormat;
    CXmlTree m_tree;
    CXmlElement m_current;
    CXmlElement m_bookmark;
    CXmlElement m_root;
    // Profile sections, filled by the profile writer as it creates them and by
    // the profile section finder when reading.
    CXmlElement m_profile;      // OVProfile
    CXmlElement m_properties;   // OVProperties
    CXmlElement m_beams;        // OVBeams
    CXmlElement m_beam;         // the OVBeam being written
    CXmlElement m_modes;        // OVModes
    CXmlElement m_mode;         // the OVMode being written
    CXmlElement m_channel;      // the OVChannel being written
    CXmlElement m_dmxRanges;    // the OVChannelDmxRanges being written
    CXmlElement m_presets;      // the OVPresets or OVPresets2 being written
};
