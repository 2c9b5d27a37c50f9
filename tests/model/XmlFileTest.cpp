/*
 * Exercises CXmlFile and CProjectXmlFile from the outside: how a file's suffix picks its storage
 * form, how a tree is written to disk and read back, and how odd, broken, deep or oversized input
 * is handled. Dump turns an element tree into text, so two trees can be compared as strings.
 * BuildShow fills a project through the builder calls; each builder moves the current element, so
 * the order of calls decides where every attribute lands. Each fixture test works in its own
 * temporary directory, and files are written raw with WriteFileBytes when a test needs bytes that
 * no writer would produce.
 */
#include "FileBytes.h"
#include "ProjectXmlFile.h"
#include "XmlEncoding.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Element tree as text: tag, sorted attributes, children.
QString Dump(const CXmlElement& element, int depth = 0)
{
    // Attributes are sorted before joining, so two trees with the same names and values dump alike
    // whatever order the DOM keeps them in.
    QStringList attributes;
    for (int i = 0; i < element.AttributeCount(); ++i)
        attributes << element.AttributeName(i) + "=" + element.Attribute(element.AttributeName(i));
    attributes.sort();
    QString text = QString(depth, ' ') + element.TagName() + " " + attributes.join(' ') + "\n";
    // Only child elements are walked; text, comments and CDATA are not in the dump. Each level
    // adds one space of indent.
    for (CXmlElement child = element.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement())
        text += Dump(child, depth + 1);
    return text;
}


// A small show written through the builders: every element kind of the project tree.
void BuildShow(CProjectXmlFile& xml)
{
    // Each Add call makes the new element current, and the plain setters act on it. For example,
    // OVAddress=0 lands on "Par 1" and not on "Par 2".
    xml.CreateRoot();
    xml.AddParams();
    xml.SetIntAttribute("OVSceneRectX", 800);
    xml.SetColorAttribute("OVSceneColorBack", QColor(10, 20, 30));
    // A name with accented letters, every character that needs escaping, and a line end, so round
    // trips test escaping and UTF-8 at once.
    xml.SetAttribute("OVSceneImageBack", QString::fromUtf8("plan \xc3\xa9t\xc3\xa9 <&\"'>\n.png"));
    xml.AddPatch(3);
    xml.AddFixtureLibrary("Par LED", 0);
    xml.AddMatrix(4, 2);
    xml.AddFixture("Par 1");
    xml.SetIntAttribute("OVAddress", 0);
    xml.AddFixture("Par 2");
    // A second library opens a second OVFixtures block under OVPatch; "Dim 1" belongs to it.
    xml.AddFixtureLibrary("Dimmer", -1);
    xml.AddFixture("Dim 1");
    // The flag selects the section: false gives OVScenes and true gives OVPrograms, as the
    // expected tree further down shows.
    xml.AddSceneSection(false, 1);
    xml.AddScene(false, "Intro");
    xml.SetIntAttribute("OVJump", -1);
    xml.AddTrigger();
    xml.SetIntAttribute("OVTButton", 2);
    xml.AddTriggerTime("OVTStartTime", QTime(20, 15));
    xml.AddTriggerDate("OVTStartDate", QDate(2024, 5, 17));
    xml.SetBoolAttribute("OVTSunday", true);
    xml.AddSteps(2);
    xml.AddStep(2000, 4000);
    // With ids, the step data gets SIds written as "3|7|-1|0|12" next to the SLvl text; the plain
    // overload below writes SLvl only.
    xml.AddStepData({3, 7, -1, 0, 12}, QByteArray("\x00\x10\xff\x80\x01\x02\x03\x04", 8));
    xml.AddStep(0, 1000);
    xml.AddStepData(QByteArray(8, '\x7f'));
    xml.AddSceneSection(true, 1);
    xml.AddScene(true, "Chase");
    // Only entry 5 is set, so the encoded 512-character buffer has its single '1' at position 5.
    quint8 mask[kUniverseSize] = {};
    mask[5] = 1;
    xml.AddActivUniverses(2);
    xml.AddActivUniverse(0, EncodeActivationBuffer(mask));
    xml.AddSteps(0);
    xml.AddGroups(1);
    xml.AddGroup("F1", "3;1;0|7;1");
}

// Every test gets a fresh QTemporaryDir, which is removed with the fixture; Path places a name
// inside it.
class XmlFileTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Only the suffix after the last dot of the file name counts, in any letter case. "/a.ovs/show" is
// kind 3 because that dot is in a directory, and "dir/.ovs" is kind 1 because the whole name is a
// suffix. Anything unknown, or no suffix at all, falls to 3.
TEST_F(XmlFileTest, KindFollowsTheLowerCasedSuffix)
{
    struct Case { const char* path; int kind; };
    const Case cases[] = {
        {"show.ovs", 1}, {"show.OVS", 1}, {"fix.ovp", 1}, {"fix.OvP", 1},
        {"show.dv1", 2}, {"show.DV1", 2}, {"fix.dvp", 2},
        {"show.dv2", 3}, {"show.DV2", 3}, {"show", 3}, {"show.xml", 3},
        {"/a.ovs/show", 3}, {"my.show.ovs", 1}, {"dir/.ovs", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXmlFile::GetFileKind(c.path), c.kind) << c.path;
}

TEST_F(XmlFileTest, SavedShowReopensToTheSameTree)
{
    CProjectXmlFile written;
    BuildShow(written);
    const QString expected = Dump(written.Root());
    // One tree is saved under every kind and case of suffix; each reopened copy must dump the same
    // as the tree in memory.
    for (const char* name : {"a.ovs", "a.OVS", "a.ovp", "a.dv1", "a.DVP", "a.dv2", "a.DV2", "a"}) {
        ASSERT_TRUE(written.Save(Path(name))) << name;
        CProjectXmlFile read;
        // The preset text shows that a successful Open writes nothing to the error string.
        QString error = "untouched";
        ASSERT_TRUE(read.Open(Path(name), &error)) << name << error.toStdString();
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(Dump(read.Root()), expected) << name;
        // After Open, the current element is the root, and the file is not flagged as old.
        EXPECT_EQ(read.Current(), read.Root());
        EXPECT_FALSE(read.IsOldFormat());
    }
}

TEST_F(XmlFileTest, BytesOnDiskForEachKind)
{
    CXmlFile xml;
    xml.CreateRoot();
    xml.AddElement(xml.Root(), "OVParams");
    // One two-byte UTF-8 character shows how each storage form treats bytes above 0x7F.
    xml.SetAttribute("OVSceneImageBack", QString::fromUtf8("\xc3\xbe"));   // UTF-8 C3 BE
    const QByteArray text = "<OVFile Version=\"2.0\">\n <OVParams OVSceneImageBack=\"\xc3\xbe\"/>\n</OVFile>\n";
    ASSERT_EQ(xml.Text(), text);

    ASSERT_TRUE(xml.Save(Path("x.ovs")));
    const QByteArray shifted = FileBytes(Path("x.ovs"));
    // Every byte goes up by 4: '<' 0x3C becomes '@' 0x40, 'O' becomes 'S', 'V' becomes 'Z' and 'F'
    // becomes 'J'.
    EXPECT_EQ(shifted.left(4), QByteArray("@SZJ"));   // "<OVF" + 4
    EXPECT_EQ(shifted, ShiftBytes(text, 4));
    // The character's bytes C3 BE, each plus 4, become C7 C2.
    EXPECT_TRUE(shifted.contains(QByteArray("\xc7\xc2")));

    ASSERT_TRUE(xml.Save(Path("x.dv1")));
    const QByteArray hex = FileBytes(Path("x.dv1"));
    // Two lower-case digits per byte with nothing between: "<OVF" gives 3c 4f 56 46.
    EXPECT_EQ(hex.left(8), QByteArray("3c4f5646"));
    EXPECT_EQ(hex, text.toHex());
    for (char c : hex)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;

    ASSERT_TRUE(xml.Save(Path("x.dv2")));
    const QByteArray compressed = FileBytes(Path("x.dv2"));
    // The compressed form is exactly qCompress at the default level, so Qt's qUncompress reads it
    // back.
    EXPECT_EQ(compressed, qCompress(text, -1));
    EXPECT_EQ(qUncompress(compressed), text);

    // A show of megabytes reaches the disk in many pieces, each kind still
    // byte for byte the encoding of the whole text.
    CXmlFile big;
    big.CreateRoot();
    // 20000 steps whose SLvl strings vary in digits and length (repeated 1 to 7 times) push the
    // text past 1 MiB. Each kind must still equal its encoding of the whole text.
    for (int i = 0; i < 20000; ++i) {
        big.AddElement(big.Root(), "OVStep");
        big.SetIntAttribute("OVFade", i);
        big.SetAttribute("SLvl", QString::number(quint64(i) * 2654435761u, 16).repeated(i % 7 + 1));
    }
    const QByteArray whole = big.Text();
    ASSERT_GT(whole.size(), 1024 * 1024);
    ASSERT_TRUE(big.Save(Path("big.dv2")));
    EXPECT_EQ(FileBytes(Path("big.dv2")), qCompress(whole, -1));
    ASSERT_TRUE(big.Save(Path("big.dv1")));
    EXPECT_EQ(FileBytes(Path("big.dv1")), whole.toHex());
    ASSERT_TRUE(big.Save(Path("big.ovs")));
    EXPECT_EQ(FileBytes(Path("big.ovs")), ShiftBytes(whole, 4));
}

// The DOM keeps attributes in a hash whose order changes from run to run; the
// file has them in name order, in the DOM's own layout, escaped so that tabs
// and line ends read back as they were.
TEST_F(XmlFileTest, AttributesAreWrittenInNameOrder)
{
    // The name holds every escaped character, tab, LF, CR, control character 1 and U+FFFE. The
    // expected file keeps 1 raw and leaves U+FFFE out.
    const QString name = QStringLiteral("a<&\"'>\t\n\r") + QChar(1) + QChar(0xFFFE) + "z";
    for (bool reversed : {false, true}) {
        CXmlFile xml;
        xml.CreateRoot();
        const CXmlElement step = xml.AddElement(xml.Root(), "OVStep");
        // Attributes are set out of order, and reversed on the second run; the file must come out
        // the same both times.
        QList<QPair<QString, QString>> attributes{{"OVWait", "3"}, {"OVFade", "2"}, {"A", "1"}, {"OVName", name}};
        if (reversed)
            std::reverse(attributes.begin(), attributes.end());
        for (const auto& a : attributes)
            xml.SetAttribute(a.first, a.second);
        xml.AddElement(step, "SData");
        xml.SetAttribute("SLvl", "0");
        ASSERT_TRUE(xml.Save(Path("x.dv1")));
        // In attribute values the writer escapes '<', '&' and '"' and writes tab, LF and CR as hex
        // character references; apostrophe and '>' stay as they are.
        EXPECT_EQ(DecodeStorage(kXmlHex, FileBytes(Path("x.dv1"))),
                  QByteArray("<OVFile Version=\"2.0\">\n"
                             " <OVStep A=\"1\" OVFade=\"2\" OVName=\"a&lt;&amp;&quot;'>&#x9;&#xa;&#xd;\x01z\" "
                             "OVWait=\"3\">\n"
                             "  <SData SLvl=\"0\"/>\n"
                             " </OVStep>\n"
                             "</OVFile>\n"))
            << reversed;
        CXmlFile read;
        ASSERT_TRUE(read.Open(Path("x.dv1"), nullptr));
        ASSERT_TRUE(read.FindElement("OVStep"));
        QString back;
        ASSERT_TRUE(read.GetStringAttribute("OVName", back));
        // Reading back restores tab, LF and CR; control character 1 survives, and U+FFFE is gone.
        EXPECT_EQ(back, QStringLiteral("a<&\"'>\t\n\r") + QChar(1) + "z");
    }

    // A tree read with namespaces, text and a comment saves to a file that
    // reads back to the same tree and saves to the same bytes again; a walk
    // finds a prefixed element by its local name.
    WriteFileBytes(Path("ns.dv1"), QByteArray("<OVFile xmlns:x=\"urn:x\"><x:A x:b=\"1\" c=\"2\">one &amp; <B/>two</x:A>"
                                        "<!-- note --><C/></OVFile>").toHex());
    // On save the prefix declaration moves from the root to the element that uses it and is
    // written before the other attributes; mixed text and child stay on one line.
    const QByteArray saved = "<OVFile>\n"
                             " <x:A xmlns:x=\"urn:x\" c=\"2\" x:b=\"1\">one &amp; <B/>two</x:A>\n"
                             " <!-- note -->\n"
                             " <C/>\n"
                             "</OVFile>\n";
    CXmlFile first;
    ASSERT_TRUE(first.Open(Path("ns.dv1"), nullptr));
    EXPECT_EQ(first.Text(), saved);
    ASSERT_TRUE(first.Save(Path("ns2.dv1")));
    CXmlFile second;
    ASSERT_TRUE(second.Open(Path("ns2.dv1"), nullptr));
    EXPECT_EQ(second.Text(), saved);
    // Lookup by tag matches the local name "A" of x:A, and TagName reports it without the prefix;
    // attributes are still read by their qualified name.
    const CXmlElement a = second.Root().FirstChildElement("A");
    EXPECT_EQ(a.TagName(), "A");
    EXPECT_EQ(a.Attribute("x:b"), "1");
    EXPECT_EQ(a.Attribute("c"), "2");
    EXPECT_FALSE(second.Root().FirstChildElement("C").IsNull());
}

// What a file may hold beyond what the writers make (declarations, comments,
// processing instructions, entities, CDATA, mixed text, namespaces, twice
// given names) is written back exactly as files have always been, and the
// written text reads back to itself, or, where a child was written as
// nothing, to the element without it.
TEST_F(XmlFileTest, UnusualDocumentsSaveInTheEstablishedLayout)
{
    // resaved is only given where the second save differs from the first: an element whose
    // children were written as nothing is written open and closed at first and reads back as
    // empty, e.g. "<a>\n </a>" turns into "<a/>".
    struct Case { const char* what; QByteArray file; QByteArray saved; QByteArray resaved = {}; };
    const Case cases[] = {
        {"comments around and inside the root",
         "<!--top--><OVFile><!-- a-b- --><a/><c><!--x--></c></OVFile><!--end-->",
         "<!--top-->\n<OVFile>\n <!-- a-b- -->\n <a/>\n <c>\n  <!--x-->\n </c>\n</OVFile>\n<!--end-->\n"},
        {"processing instructions count as children, written as nothing",
         "<OVFile><a><?pi x?></a><b>t<?pi?>u</b></OVFile>",
         "<OVFile>\n <a>\n </a>\n <b>tu</b>\n</OVFile>\n", "<OVFile>\n <a/>\n <b>tu</b>\n</OVFile>\n"},
        {"an unresolved entity too", "<!DOCTYPE OVFile [<!ENTITY e SYSTEM \"nothere.xml\">]><OVFile><a>&e;</a></OVFile>",
         "<OVFile>\n <a>\n </a>\n</OVFile>\n", "<OVFile>\n <a/>\n</OVFile>\n"},
        {"internal entities are expanded in place",
         "<!DOCTYPE OVFile [<!ENTITY e \"<x y='1'/>txt\">]><OVFile>&e;<b>&e;</b><c z=\"&#65;\"/></OVFile>",
         "<OVFile><x y=\"1\"/>txt<b><x y=\"1\"/>txt</b><c z=\"A\"/></OVFile>\n"},
        {"CDATA sections stay sections", "<OVFile><a><![CDATA[x]]>]]&gt;<c/></a><b><![CDATA[1]]]]><![CDATA[>2--]]></b></OVFile>",
         "<OVFile>\n <a><![CDATA[x]]>]]&gt;<c/></a>\n <b><![CDATA[1]]]]><![CDATA[>2--]]></b>\n</OVFile>\n"},
        {"whitespace-only text is dropped", "<OVFile>  <a> t </a> <b>\n</b><c>\t</c></OVFile>",
         "<OVFile>\n <a> t </a>\n <b/>\n <c/>\n</OVFile>\n"},
        {"a name given twice, and escaped white space", "<OVFile a=\"2\" a=\"1\" b=\"&#9;&#10;&#13;x\ny\"/>",
         "<OVFile a=\"1\" a=\"2\" b=\"&#x9;&#xa;&#xd;x&#xa;y\"/>\n"},
        {"another encoding is written as UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><OVFile n=\"\xe9\"/>",
         "<OVFile n=\"\xc3\xa9\"/>\n"},
        {"one attribute by two prefixes of a namespace", "<OVFile xmlns:x=\"u\" xmlns:y=\"u\" x:b=\"1\" y:b=\"2\" p:c=\"3\"/>",
         "<OVFile xmlns:y=\"u\" p:c=\"3\" y:b=\"2\"/>\n"},
        {"a default namespace is declared on each element in it", "<OVFile xmlns=\"u\"><a b=\"1\"/></OVFile>",
         "<OVFile xmlns=\"u\">\n <a xmlns=\"u\" b=\"1\"/>\n</OVFile>\n"},
        {"a lone surrogate is left out", "<OVFile a=\"&#xD800;b\"/>", "<OVFile a=\"b\"/>\n"},
    };
    for (const Case& c : cases) {
        // Hex storage carries any bytes, so each raw case is written as hex into a .dv1 file.
        WriteFileBytes(Path("odd.dv1"), c.file.toHex());
        CXmlFile xml;
        QString error;
        ASSERT_TRUE(xml.Open(Path("odd.dv1"), &error)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(xml.Text(), c.saved) << c.what;
        ASSERT_TRUE(xml.Save(Path("again.dv1"))) << c.what;
        CXmlFile again;
        ASSERT_TRUE(again.Open(Path("again.dv1"), nullptr)) << c.what;
        EXPECT_EQ(again.Text(), c.resaved.isEmpty() ? c.saved : c.resaved) << c.what;
    }
}

TEST_F(XmlFileTest, ErrorTexts)
{
    struct Case { const char* name; QByteArray bytes; QString error; };
    // A well-formed file with the wrong root gives "Bad file format." in all three storage forms,
    // while malformed XML reports line and column.
    const QByteArray wrongRoot = "<OVProfile Version=\"2.0\"/>";
    const QByteArray broken = "<OVFile>\n <OVParams>\n</OVFile>";
    const Case cases[] = {
        {"root.dv2", qCompress(wrongRoot), "Bad file format."},
        {"root.ovs", ShiftBytes(wrongRoot, 4), "Bad file format."},
        {"root.dv1", wrongRoot.toHex(), "Bad file format."},
        {"broken.dv2", qCompress(broken),
         "Parse error at line 3, column 9:\ntag mismatch."},
        {"empty.dv2", {}, "Parse error at line 1, column 1:\nunexpected end of file."},
        {"notshifted.ovs", "<OVFile/>", ""},
        {"truncated.dv2", qCompress(QByteArray(2000, ' ') + "<OVFile/>").left(12), ""},
        {"garbage.dv2", QByteArray("\x00\x00\x01\x00garbage", 11), ""},
        {"nothex.dv1", "3c4f5646696c652f3z", ""},
        {"plain.dv1", "<OVFile/>", ""},
    };
    for (const Case& c : cases) {
        WriteFileBytes(Path(c.name), c.bytes);
        CXmlFile xml;
        QString error;
        EXPECT_FALSE(xml.Open(Path(c.name), &error)) << c.name;
        if (c.error.isEmpty()) {
            EXPECT_TRUE(error.startsWith("Parse error at line ")) << c.name << ": " << error.toStdString();
        } else {
            EXPECT_EQ(error, c.error) << c.name;
        }
        // A fresh object that fails to open keeps no root.
        EXPECT_TRUE(xml.Root().IsNull()) << c.name;
    }
}

// A failed Open must not drop the loaded document or move the current element, and it must not
// touch the file it tried to read.
TEST_F(XmlFileTest, FailedOpenKeepsTheDocumentAndTheFile)
{
    CProjectXmlFile good;
    BuildShow(good);
    ASSERT_TRUE(good.Save(Path("good.dv2")));

    CXmlFile xml;
    ASSERT_TRUE(xml.Open(Path("good.dv2"), nullptr));
    const QString before = Dump(xml.Root());
    ASSERT_TRUE(xml.FindElement("OVPatch"));

    // The first 40 bytes of a compressed file: the length header and a cut stream.
    const QByteArray truncated = FileBytes(Path("good.dv2")).left(40);
    WriteFileBytes(Path("bad.dv2"), truncated);
    QString error;
    EXPECT_FALSE(xml.Open(Path("bad.dv2"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Dump(xml.Root()), before);
    EXPECT_EQ(xml.Current().TagName(), "OVPatch");
    EXPECT_EQ(FileBytes(Path("bad.dv2")), truncated);

    // A file that cannot be opened leaves the error text alone.
    error = "untouched";
    // A missing file or a directory fails before parsing, so the caller's error text is kept.
    EXPECT_FALSE(xml.Open(Path("missing.dv2"), &error));
    EXPECT_FALSE(xml.Open(m_dir.path(), &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(Dump(xml.Root()), before);
}

// Also behind what a strict reader would stop at first (a control character,
// which the DOM parser accepts), in attribute values and after comments.
TEST_F(XmlFileTest, DeeplyNestedFileIsRefusedNotCrashed)
{
    for (const QByteArray& head : {QByteArray("<OVFile>"), QByteArray("<OVFile>\x01"),
                                   QByteArray("<!-- <a> --><OVFile a=\"x>y\"><![CDATA[<b>]]>\n")}) {
        QByteArray text = head;
        for (int i = 0; i < 50000; ++i)
            text += "<a b='>'>";
        for (int i = 0; i < 50000; ++i)
            text += "</a>";
        text += "</OVFile>";
        WriteFileBytes(Path("deep.ovs"), ShiftBytes(text, 4));
        CXmlFile xml;
        QString error;
        EXPECT_FALSE(xml.Open(Path("deep.ovs"), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Parse error at line %1, column ").arg(head.count('\n') + 1)))
            << error.toStdString();
        EXPECT_TRUE(error.contains("nested too deeply")) << error.toStdString();
    }
    // Deep but within bounds, with empty elements and comments that do not count.
    QByteArray text = "<OVFile>";
    // 200 levels, with an empty element, a comment and a processing instruction holding tags at
    // each level; none of these may count toward the depth, so this file opens.
    for (int i = 0; i < 200; ++i)
        text += "<a><b/><!-- <c> --><?pi <d>?>";
    for (int i = 0; i < 200; ++i)
        text += "</a>";
    text += "</OVFile>";
    WriteFileBytes(Path("fine.ovs"), ShiftBytes(text, 4));
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(Path("fine.ovs"), nullptr));
}

TEST_F(XmlFileTest, FailedSaveLeavesTheOldFileIntact)
{
    CXmlFile xml;
    xml.CreateRoot();
    xml.AddElement(xml.Root(), "OVParams");

    // The target path is a directory holding a file: nothing in it may change.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("show.dv2"));
    const QString inner = Path("show.dv2/keep.dv2");
    WriteFileBytes(inner, "previous content");
    EXPECT_FALSE(xml.Save(Path("show.dv2")));
    EXPECT_TRUE(QFileInfo(Path("show.dv2")).isDir());
    EXPECT_EQ(FileBytes(inner), QByteArray("previous content"));

    // Save does not create missing parent directories.
    EXPECT_FALSE(xml.Save(Path("no/such/dir/show.dv2")));
    EXPECT_FALSE(QFileInfo::exists(Path("no")));

    // A good save replaces the file completely and leaves no temporary beside it.
    WriteFileBytes(Path("show.ovs"), QByteArray(10000, 'z'));
    ASSERT_TRUE(xml.Save(Path("show.ovs")));
    EXPECT_EQ(FileBytes(Path("show.ovs")), ShiftBytes(xml.Text(), 4));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"show.ovs"});
}

TEST_F(XmlFileTest, ShortWriteIsAFailureAndKeepsTheOldFile)
{
    // A file size limit makes the disk refuse the rest of the file part way, as a full disk would.
    const QByteArray previous(100, 'p');
    WriteFileBytes(Path("big.dv1"), previous);
    CXmlFile xml;
    xml.CreateRoot();
    // 5000 characters are over 10000 bytes as hex, well past the 4096-byte limit set below.
    xml.SetAttribute("OVSceneImageBack", QString(5000, 'x'));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that an oversized write fails with an error instead of ending the
    // process; the limit and handler are put back right after Save, before any check.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = xml.Save(Path("big.dv1"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    // The earlier 100 bytes are still there, and nothing else is in the directory.
    EXPECT_EQ(FileBytes(Path("big.dv1")), previous);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"big.dv1"});
}

TEST_F(XmlFileTest, OnlyVersionOneSetsTheOldFormatFlag)
{
    // Only the exact text "1.0" marks the old format; a trailing space, "1", or no Version
    // attribute at all does not. A file never opened reports "2.0".
    struct Case { QByteArray text; bool old; };
    const Case cases[] = {
        {"<OVFile Version=\"1.0\"/>", true},
        {"<OVFile Version=\"2.0\"/>", false},
        {"<OVFile Version=\"1.0 \"/>", false},
        {"<OVFile Version=\"1\"/>", false},
        {"<OVFile/>", false},
    };
    for (const Case& c : cases) {
        WriteFileBytes(Path("v.dv2"), qCompress(c.text));
        CXmlFile xml;
        ASSERT_TRUE(xml.Open(Path("v.dv2"), nullptr)) << c.text.toStdString();
        EXPECT_EQ(xml.IsOldFormat(), c.old) << c.text.toStdString();
    }
    CXmlFile fresh;
    EXPECT_FALSE(fresh.IsOldFormat());
    EXPECT_EQ(fresh.Version(), "2.0");
}

TEST_F(XmlFileTest, FindElementWalksByTagAndIndex)
{
    WriteFileBytes(Path("m.dv2"), qCompress("<OVFile><OVModes><OVMode n=\"0\"/><OVOther/>"
                                      "<OVMode n=\"1\"><OVChannel/></OVMode></OVModes></OVFile>"));
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(Path("m.dv2"), nullptr));
    // From the root, ".." would reach the document, not an element, so it fails and the current
    // element stays the root.
    EXPECT_FALSE(xml.FindElement("..")) << "the root's parent is the document";
    EXPECT_EQ(xml.Current(), xml.Root());

    ASSERT_TRUE(xml.FindElement("OVModes", -1));
    const CXmlElement modes = xml.Current();
    // Index -1 and 0 both give the first match; OVOther between the modes does not count toward
    // the index. Matching is case-sensitive and looks only at direct children, so OVChannel under
    // a mode is not found, and neither is an empty tag. On failure the current element stays where
    // it was.
    struct Case { const char* tag; int index; bool found; QString n; };
    const Case cases[] = {
        {"OVMode", -1, true, "0"}, {"OVMode", 0, true, "0"}, {"OVMode", 1, true, "1"},
        {"OVMode", 2, false, ""}, {"OVMode", -2, false, ""}, {"ovmode", 0, false, ""},
        {"OVChannel", 0, false, ""}, {"", 0, false, ""},
    };
    for (const Case& c : cases) {
        xml.SetCurrent(modes);
        EXPECT_EQ(xml.FindElement(c.tag, c.index), c.found) << c.tag << " " << c.index;
        if (c.found) {
            EXPECT_EQ(xml.Current().Attribute("n"), c.n) << c.tag << " " << c.index;
        } else {
            EXPECT_EQ(xml.Current(), modes) << c.tag << " " << c.index;
        }
    }
    xml.SetCurrent(modes);
    ASSERT_TRUE(xml.FindElement("OVMode", 1));
    ASSERT_TRUE(xml.FindElement("OVChannel", 0));
    // Each ".." climbs one parent: OVChannel to OVMode, then to OVModes.
    ASSERT_TRUE(xml.FindElement(".."));
    ASSERT_TRUE(xml.FindElement(".."));
    EXPECT_EQ(xml.Current(), modes);
}

TEST_F(XmlFileTest, AttributeSettersWriteDecimalText)
{
    CXmlFile xml;
    xml.CreateRoot();
    xml.SetIntAttribute("i", -42);
    xml.SetByteAttribute("b", 255);
    xml.SetBoolAttribute("t", true);
    xml.SetBoolAttribute("f", false);
    xml.SetColorAttribute("c", QColor(10, 20, 30, 7));
    xml.SetAttribute("s", "text");
    const CXmlElement root = xml.Root();
    EXPECT_EQ(root.Attribute("i"), "-42");
    EXPECT_EQ(root.Attribute("b"), "255");
    EXPECT_EQ(root.Attribute("t"), "1");
    EXPECT_EQ(root.Attribute("f"), "0");
    // Colour is written as r + g*256 + b*65536: 10 + 5120 + 1966080 = 1971210. Alpha is not
    // stored, so it reads back as 255.
    EXPECT_EQ(root.Attribute("c"), "1971210");
    EXPECT_EQ(root.Attribute("s"), "text");

    QColor color;
    ASSERT_TRUE(xml.GetColorAttribute("c", color));
    EXPECT_EQ(color, QColor(10, 20, 30, 255));
}

TEST_F(XmlFileTest, AttributeGettersReadFileText)
{
    WriteFileBytes(Path("g.dv2"), qCompress("<OVFile n=\"-7\" big=\"300\" neg=\"-1\" word=\"abc\" two=\"2\" "
                                      "zero=\"0\" white=\"16777215\" empty=\"\"/>"));
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(Path("g.dv2"), nullptr));

    struct IntCase { const char* name; int value; };
    // Text that is not a number, or is empty, reads as 0, and the getter still returns true.
    for (const IntCase& c : {IntCase{"n", -7}, {"big", 300}, {"word", 0}, {"empty", 0}}) {
        int v = 99;
        EXPECT_TRUE(xml.GetIntAttribute(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    struct ByteCase { const char* name; quint8 value; };
    // Byte reads keep the low 8 bits: 300 gives 300 - 256 = 44, and -1 gives 255.
    for (const ByteCase& c : {ByteCase{"big", 44}, {"neg", 255}, {"word", 0}}) {
        quint8 v = 99;
        EXPECT_TRUE(xml.GetByteAttribute(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    struct BoolCase { const char* name; bool value; };
    // Any non-zero number is true, including -1; a word reads as 0 and so false.
    for (const BoolCase& c : {BoolCase{"two", true}, {"neg", true}, {"zero", false}, {"word", false}}) {
        bool v = !c.value;
        EXPECT_TRUE(xml.GetBoolAttribute(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    QColor color;
    EXPECT_TRUE(xml.GetColorAttribute("white", color));
    // 16777215 sets all three bytes to 255.
    EXPECT_EQ(color, QColor(255, 255, 255));
    QString text;
    EXPECT_TRUE(xml.GetStringAttribute("word", text));
    EXPECT_EQ(text, "abc");
    // Values are copies of their own: they outlive the tree they came from.
    {
        CXmlFile gone;
        ASSERT_TRUE(gone.Open(Path("g.dv2"), nullptr));
        ASSERT_TRUE(gone.GetStringAttribute("word", text));
    }
    EXPECT_EQ(text, "abc");

    // A missing attribute leaves every kind of target as it was.
    int i = 5;
    quint8 b = 6;
    bool f = true;
    QString s = "keep";
    QColor col(1, 2, 3);
    // Each getter returns false for a missing attribute and leaves its target untouched.
    EXPECT_FALSE(xml.GetIntAttribute("missing", i));
    EXPECT_FALSE(xml.GetByteAttribute("missing", b));
    EXPECT_FALSE(xml.GetBoolAttribute("missing", f));
    EXPECT_FALSE(xml.GetStringAttribute("missing", s));
    EXPECT_FALSE(xml.GetColorAttribute("missing", col));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(b, 6);
    EXPECT_TRUE(f);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(col, QColor(1, 2, 3));
}

TEST_F(XmlFileTest, BuildersLayOutTheProjectTree)
{
    CProjectXmlFile xml;
    BuildShow(xml);
    const QString tree = Dump(xml.Root());
    // The expected dump, built with the same encoders the builders use. The activation buffer is 5
    // zeros, a '1', then 506 zeros: 512 characters.
    const QString expected =
        "OVFile Version=2.0\n"
        " OVParams OVSceneColorBack=1971210 OVSceneImageBack=" + QString::fromUtf8("plan \xc3\xa9t\xc3\xa9 <&\"'>\n.png") + " OVSceneRectX=800\n"
        " OVPatch OVNumber=3\n"
        "  OVFixtures \n"
        "   OVLibrary OVMatrixId=0 OVName=Par LED\n"
        "    OVMatrix OVMatrixSizeX=4 OVMatrixSizeY=2\n"
        "   OVFixture OVAddress=0 OVName=Par 1\n"
        "   OVFixture OVName=Par 2\n"
        "  OVFixtures \n"
        "   OVLibrary OVMatrixId=-1 OVName=Dimmer\n"
        "   OVFixture OVName=Dim 1\n"
        " OVScenes OVNumber=1\n"
        "  OVScene OVJump=-1 OVName=Intro\n"
        "   OVTrigger OVTButton=2 OVTSunday=1\n"
        "    OVTStartTime OVTHour=20 OVTMin=15\n"
        "    OVTStartDate OVTDay=17 OVTMonth=5 OVTYear=2024\n"
        "   OVSteps OVNumber=2\n"
        "    OVStep OVFade=2000 OVWait=4000\n"
        "     SData SIds=3|7|-1|0|12 SLvl=" + EncodeStepLevels(QByteArray("\x00\x10\xff\x80\x01\x02\x03\x04", 8)) + "\n"
        "    OVStep OVFade=0 OVWait=1000\n"
        "     SData SLvl=" + EncodeStepLevels(QByteArray(8, '\x7f')) + "\n"
        " OVPrograms OVNumber=1\n"
        "  OVScene OVName=Chase\n"
        "   OVActivUniverses OVNumber=2\n"
        "    OVActivUniverse OVActivBuffer=" + QString(5, '0') + "1" + QString(506, '0') + " OVUniverse=0\n"
        "   OVSteps OVNumber=0\n"
        " OVGroups OVNumber=1\n"
        "  OVGroup OVBeams=3;1;0|7;1 OVShortCut=F1\n";
    EXPECT_EQ(tree, expected);
}

TEST_F(XmlFileTest, SectionCacheAndSelectors)
{
    CProjectXmlFile fresh;
    // A fresh file has no cached sections, so every selector fails, and so does the bookmark.
    EXPECT_FALSE(fresh.GotoParams());
    EXPECT_FALSE(fresh.GotoPatch());
    EXPECT_FALSE(fresh.GotoFixtures());
    EXPECT_FALSE(fresh.GotoGroups());
    EXPECT_FALSE(fresh.GotoScenes(false));
    EXPECT_FALSE(fresh.GotoScenes(true));
    EXPECT_FALSE(fresh.GotoBookmark());

    // Sections in an unusual order, one missing, one repeated: the first of each counts.
    WriteFileBytes(Path("s.dv2"), qCompress("<OVFile><OVGroups n=\"g\"/><OVScenes n=\"s1\"/><OVScenes n=\"s2\"/>"
                                      "<OVParams n=\"p\"/><OVPatch n=\"f\"/></OVFile>"));
    CProjectXmlFile xml;
    ASSERT_TRUE(xml.Open(Path("s.dv2"), nullptr));
    // Caching leaves the current element at the root; the first OVScenes wins over the second, and
    // the missing OVPrograms leaves GotoScenes(true) failing without moving.
    xml.CacheProjectSections();
    EXPECT_EQ(xml.Current(), xml.Root());

    const struct {
        const char* what;
        std::function<bool()> go;
        QString n;
    } cases[] = {
        {"params", [&] { return xml.GotoParams(); }, "p"},
        {"patch", [&] { return xml.GotoPatch(); }, "f"},
        {"scenes", [&] { return xml.GotoScenes(false); }, "s1"},
        {"groups", [&] { return xml.GotoGroups(); }, "g"},
    };
    for (const auto& c : cases) {
        xml.SetCurrent(xml.Root());
        ASSERT_TRUE(c.go()) << c.what;
        EXPECT_EQ(xml.Current().Attribute("n"), c.n) << c.what;
    }
    xml.SetCurrent(xml.Root());
    EXPECT_FALSE(xml.GotoScenes(true));
    EXPECT_EQ(xml.Current(), xml.Root());

    ASSERT_TRUE(xml.GotoPatch());
    // The bookmark keeps the current element, OVPatch here, and GotoBookmark returns to it from
    // anywhere.
    xml.SetBookmark();
    xml.SetCurrent(xml.Root());
    ASSERT_TRUE(xml.GotoBookmark());
    EXPECT_EQ(xml.Current().TagName(), "OVPatch");

    // A second cache run after the sections vanished forgets them.
    WriteFileBytes(Path("e.dv2"), qCompress("<OVFile/>"));
    // After reopening a file without sections, a second cache run clears both the sections and the
    // bookmark.
    ASSERT_TRUE(xml.Open(Path("e.dv2"), nullptr));
    xml.CacheProjectSections();
    EXPECT_FALSE(xml.GotoParams());
    EXPECT_FALSE(xml.GotoScenes(false));
    EXPECT_FALSE(xml.GotoBookmark());
}

TEST_F(XmlFileTest, StepLevelsDecodeByFileVersion)
{
    const QByteArray levels("\x00\x01\x02\xfe\xff\x80", 6);
    // For a 1.0 file the compressed levels are packed two bytes per character, low byte first; an
    // odd length is padded with a zero byte, which sits past the end of the zlib stream.
    QByteArray raw = qCompress(levels, -1);
    if (raw.size() % 2)
        raw.append('\0');   // zlib ignores bytes after the end of its stream
    QString units;
    for (int i = 0; i < raw.size(); i += 2)
        units.append(QChar(ushort(quint8(raw[i]) | (quint8(raw[i + 1]) << 8))));

    WriteFileBytes(Path("old.dv2"), qCompress("<OVFile Version=\"1.0\"/>"));
    CXmlFile old;
    ASSERT_TRUE(old.Open(Path("old.dv2"), nullptr));
    QByteArray out;
    EXPECT_TRUE(old.ReadStepLevels(units, out));
    EXPECT_EQ(out, levels);
    // A 1.0 file refuses hex SLvl text, and a current file refuses the packed form, so the version
    // chooses the decoder.
    EXPECT_FALSE(old.ReadStepLevels(EncodeStepLevels(levels), out)) << "hex is not read in a 1.0 file";

    CXmlFile current;
    EXPECT_TRUE(current.ReadStepLevels(EncodeStepLevels(levels), out));
    EXPECT_EQ(out, levels);
    // Even empty levels encode to a non-empty text, which decodes back to nothing.
    EXPECT_TRUE(current.ReadStepLevels(EncodeStepLevels({}), out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(current.ReadStepLevels(units, out));

    // Garbled SLvl texts give no levels and never read past their input.
    const QString hex = EncodeStepLevels(QByteArray(300, '\x33'));
    // One hex digit short, six short, not hex, a header claiming about 4 GB, and an empty text:
    // each one fails and clears the output instead of keeping "stale".
    for (const QString& bad : {hex.left(hex.size() - 1), hex.left(hex.size() - 6), QString("zz"),
                               QString("ffffffff78"), QString()}) {
        out = "stale";
        EXPECT_FALSE(current.ReadStepLevels(bad, out)) << bad.toStdString();
        EXPECT_TRUE(out.isEmpty()) << bad.toStdString();
    }
}

// The file system allows names of up to 255 bytes: every one of them saves,
// over an earlier file too, and reopens, whatever the storage form.
TEST_F(XmlFileTest, NamesAsLongAsTheSystemAllowsSaveAndReopen)
{
    CProjectXmlFile written;
    BuildShow(written);
    const QString expected = Dump(written.Root());
    QStringList names;
    // Names of 249 to 255 bytes: bytes - 4 characters of 'n' plus a four-character suffix, for the
    // compressed, hex and shifted forms.
    for (int bytes = 249; bytes <= 255; ++bytes)
        for (const char* suffix : {".dv2", ".dvp", ".ovs"})
            names << QString(bytes - 4, 'n') + suffix;
    // "é" is two bytes in UTF-8, so 125 of them plus "x.dv2" is 250 + 5 = 255 bytes in 130
    // characters.
    names << QString::fromUtf8("\xc3\xa9").repeated(125) + "x.dv2";   // 255 bytes in 130 characters
    for (const QString& name : names) {
        const int bytes = QFile::encodeName(name).size();
        ASSERT_LE(bytes, 255);
        const QString path = Path(name);
        EXPECT_TRUE(written.Save(path)) << bytes;
        EXPECT_TRUE(written.Save(path)) << bytes << " over the earlier file";
        CXmlFile read;
        ASSERT_TRUE(read.Open(path, nullptr)) << bytes;
        EXPECT_EQ(Dump(read.Root()), expected) << bytes;
        // Hidden files are listed too, so a leftover dot-file would fail the check; the only entry
        // is the saved name.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}) << bytes;
        // The file is removed so that the next name's listing again sees only itself.
        QFile::remove(path);
    }
}

} // namespace
