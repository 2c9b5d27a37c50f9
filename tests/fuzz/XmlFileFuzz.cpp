// Feeds arbitrary bytes to the XML file layer as a shifted, a hex and a
// compressed file: opens them, walks whatever tree comes out with the
// readers' calls, runs every value decoder on every attribute and saves the
// tree again. Nothing may crash, read out of bounds or leak.
#include "ProjectXmlFile.h"
#include "Trigger.h"
#include "XmlEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Created once for the whole run; QTemporaryDir removes its files at exit.
struct Environment
{
    Environment()
    {
        qInstallMessageHandler(DropMessages);
    }
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
};

Environment& Env()
{
    static Environment env;
    return env;
}

void Decode(CXmlFile& xml, const QString& value)
{
    DecodeIdList(value);
    DecodeDecimalBytes(value);
    std::vector<quint8> mask(kUniverseSize, 0);
    DecodeActivationBuffer(value, mask.data());
    EncodeActivationBuffer(mask.data());
    QByteArray levels;
    xml.ReadStepLevels(value, levels);
    UncompressBytes(value.toLatin1());
}

void ReadAttributes(CXmlFile& xml)
{
    const CXmlElement current = xml.Current();
    for (int i = 0; i < current.AttributeCount(); ++i) {
        const QString name = current.AttributeName(i);
        int n = 0;
        quint8 b = 0;
        bool f = false;
        QString text;
        QColor color;
        xml.GetIntAttribute(name, n);
        xml.GetByteAttribute(name, b);
        xml.GetBoolAttribute(name, f);
        xml.GetColorAttribute(name, color);
        if (xml.GetStringAttribute(name, text))
            Decode(xml, text);
        QByteArray levels;
        bool decoded = false;
        xml.GetStepLevelsAttribute(name, levels, decoded);
    }

    CTrigger trigger;
    trigger.Read(xml);
    UniverseBuffers inputs(2);
    for (UniverseBuffer& universe : inputs)
        universe.fill(200);
    bool on = false;
    int percent = 0;
    trigger.m_dmx.Test(trigger.m_dmx.m_universe, inputs, on);
    trigger.m_dmx.m_lastValue = 0;
    trigger.m_dmx.Level(trigger.m_dmx.m_universe, inputs, percent);
    trigger.m_midi.Test(100, on);
    trigger.m_midi.Level(100, percent);
    CXmlFile out;
    out.CreateRoot();
    trigger.Write(out);
}

// Walks the tree the way the readers do: FindElement by tag and index, down
// and back up with "..".
void Walk(CXmlFile& xml)
{
    ReadAttributes(xml);
    QStringList tags;
    for (CXmlElement child = xml.Current().FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement())
        if (!tags.contains(child.TagName()))
            tags << child.TagName();
    for (const QString& tag : tags) {
        for (int index = 0; xml.FindElement(tag, index); ++index) {
            Walk(xml);
            if (!xml.FindElement(".."))
                return;
        }
    }
}

void OneFile(const QByteArray& data, const QString& suffix)
{
    Environment& env = Env();
    const QString path = env.dir.filePath("in." + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(data);
    }
    CProjectXmlFile xml;
    QString error;
    if (!xml.Open(path, &error))
        return;
    xml.CacheProjectSections();
    xml.GotoParams();
    xml.GotoPatch();
    xml.GotoScenes(false);
    xml.GotoScenes(true);
    xml.GotoGroups();
    xml.SetCurrent(xml.Root());
    Walk(xml);
    xml.SetCurrent(xml.Root());
    xml.FindElement("..");
    xml.Save(env.dir.filePath("out." + suffix));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (const char* suffix : {"ovs", "dv1", "dv2"})
        OneFile(bytes, QString::fromLatin1(suffix));
    return 0;
}
