/*
 * Tests the profile file writer and reader, against files in a temporary folder and against
 * in-memory XML documents. RichProfile builds one profile that touches many writer branches. It
 * uses AddChannel and AddPreset, then resolves partner indices with LinkChannels and computes the
 * beam extent. Dump flattens every stored field to text, so a saved-and-loaded profile can be
 * compared with a freshly built expected one in a single string comparison. Find looks up elements
 * in the DOM that WriteProfile produced, so tests can check exact attributes. Other tests feed
 * hand-made or shifted files to check bounds, tolerance and the reset after a failed load.
 */
#include "FileBytes.h"
#include "Profile.h"
#include "ProfileData.h"
#include "XmlDom.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Packs the red, green and blue values into one decimal number and ignores alpha; QColor(255, 200,
// 150) gives 255 + 200*256 + 150*65536 = 9881855.
QString Color(const QColor& c)
{
    return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
}

// Writes each preset as one line of scalar fields plus a "self" line, in list order, so a
// reordered or dropped preset shows as a text difference.
QString DumpPresets(const CChannel::PresetList& presets)
{
    QString text;
    for (const auto& p : presets) {
        // The two-string arg fills the two lowest remaining placeholders, here %2 and %3, after %1
        // took the type.
        text += QStringLiteral("   preset %1 %2 %3 %4 %5 %6 %7 %8 %9").arg(p->m_type).arg(p->m_name, p->m_icon)
                    .arg(p->m_index).arg(p->m_dmxStart).arg(p->m_dmxEnd).arg(p->m_dmxDefault)
                    .arg(p->m_defaultPreset).arg(p->m_showDimmer);
        // Writes every entry of m_colors, unset ones included, so any change in a slot's value
        // moves the dump.
        for (const QColor& c : p->m_colors)
            text += " " + Color(c);
        text += QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n").arg(p->m_target).arg(p->m_paramMin)
                    .arg(p->m_paramMax).arg(p->m_levelMin).arg(p->m_levelMax).arg(p->m_effectType)
                    .arg(p->m_priority).arg(p->m_rotary).arg(p->m_shake).arg(p->m_indexed)
                + QStringLiteral("    self %1\n").arg(p->m_selfRotary);
    }
    return text;
}

// Every stored field of a profile as text, so two records compare as a whole
// and a difference shows where it is.
QString Dump(const CProfileData& p)
{
    // The first line holds the library and picture paths, which differ between files; tests
    // comparing two loaded files drop it with section('\n', 1).
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n").arg(p.m_libraryPath, p.m_picturePath)
                       .arg(p.m_currentMode).arg(p.m_pictureIndex).arg(p.m_beamOpening).arg(p.m_panAmplitude)
                       .arg(p.m_tiltAmplitude).arg(p.m_panTime).arg(p.m_tiltTime)
                   + QStringLiteral("%1 %2 %3 %4 %5 %6\n").arg(p.m_panCenter).arg(p.m_tiltCenter)
                       .arg(p.m_fixtureType).arg(p.m_shapeType).arg(p.m_beamExtentX).arg(p.m_beamExtentY);
    for (const auto& b : p.m_beams)
        text += QStringLiteral("beam %1 %2\n").arg(b->m_x).arg(b->m_y);
    for (const auto& mode : p.m_modes) {
        text += "mode\n";
        for (const auto& c : mode->m_channels) {
            // Partner links are dumped only as whether the pointer is set, because the targets are
            // different objects in each profile; the stored indices carry the rest.
            text += QStringLiteral("  channel %1 %2 %3 %4 %5 %6 %7 %8 %9").arg(c->m_type).arg(c->m_name)
                        .arg(c->m_number).arg(c->m_typeIndex).arg(c->m_msb).arg(c->m_lsb)
                        .arg(c->m_twoPresetSets).arg(c->m_partner16Index).arg(c->m_secondSetPartnerIndex)
                    + QStringLiteral(" %1 %2 %3 %4 %5 %6 links %7 %8\n").arg(c->m_rangeCount)
                        .arg(Color(c->m_colorMin), Color(c->m_colorMax), QString(c->m_beamIndexes.toHex()),
                             QString(c->m_rangeMin.toHex()), QString(c->m_rangeMax.toHex()))
                        .arg(c->m_partner16 != nullptr).arg(c->m_secondSetPartner != nullptr);
            text += DumpPresets(c->m_presets);
            // The second preset set is a separate CChannel, so its presets are dumped under a
            // marker line to keep them apart from the first set.
            if (c->m_secondPresetSet)
                text += "  second set\n" + DumpPresets(c->m_secondPresetSet->m_presets);
        }
    }
    return text;
}

// Numbers the channel by its position in the mode, so m_number equals its index. The returned
// pointer stays valid as more channels are added, because the vector holds unique_ptrs and the
// object itself never moves.
CChannel* AddChannel(CMode& mode, int type, const QString& name)
{
    auto channel = std::make_unique<CChannel>();
    channel->m_type = type;
    channel->m_name = name;
    channel->m_number = int(mode.m_channels.size());
    mode.m_channels.push_back(std::move(channel));
    return mode.m_channels.back().get();
}

// Same pattern as AddChannel: m_index is the preset's position in the channel's list.
CPreset* AddPreset(CChannel& channel, int type, const QString& name)
{
    auto preset = std::make_unique<CPreset>();
    preset->m_type = type;
    preset->m_name = name;
    preset->m_index = int(channel.m_presets.size());
    channel.m_presets.push_back(std::move(preset));
    return channel.m_presets.back().get();
}

// A profile that uses every branch of the writer: two modes (one empty
// between them), 16-bit pan, two preset sets with ranges, beams, and one
// preset of each attribute form.
std::unique_ptr<CProfileData> RichProfile()
{
    auto p = std::make_unique<CProfileData>(QStringLiteral(":/pictures/"));
    p->m_fixtureType = 3;
    p->m_shapeType = 2;
    p->m_pictureIndex = 4;
    p->m_beamOpening = 20;
    p->m_panAmplitude = 540;
    p->m_tiltAmplitude = 270;
    p->m_panTime = 3;
    p->m_tiltTime = 2;
    p->m_panCenter = 100;
    p->m_tiltCenter = 90;
    for (const auto& xy : {std::pair<float, float>{0.0f, 0.0f}, {0.29f, 0.57f}, {1.0f, 0.57f}})
        p->m_beams.push_back(std::make_unique<CBeam>(CBeam{xy.first, xy.second}));

    CMode& mode = *p->m_modes.front();
    // Pan (index 0) and Pan fine (index 1) name each other by index; LinkChannels at the end turns
    // these indices into partner pointers.
    CChannel* pan = AddChannel(mode, 1, QStringLiteral("Pan"));
    CChannel* fine = AddChannel(mode, 1, QStringLiteral("Pan fine"));
    pan->m_msb = true;
    pan->m_partner16Index = 1;
    fine->m_lsb = true;
    fine->m_partner16Index = 0;
    AddPreset(*pan, 0, QStringLiteral("Centre"));

    CChannel* gobo = AddChannel(mode, 8, QStringLiteral("Gobo"));
    gobo->m_twoPresetSets = true;
    gobo->m_secondSetPartnerIndex = 3;
    gobo->m_rangeCount = 2;
    // One byte per range in each array, matching m_rangeCount of 2; the writer emits one
    // OVChannelDmxRange per range.
    gobo->m_rangeMin = QByteArray("\x00\x80", 2);
    gobo->m_rangeMax = QByteArray("\x7f\xff", 2);
    CPreset* g = AddPreset(*gobo, 7, QStringLiteral("Stars"));
    g->m_rotary = true;
    g->m_selfRotary = true;
    g->m_indexed = true;
    g->m_paramMin = 5;
    g->m_paramMax = 50;
    g->m_levelMin = 10;
    g->m_levelMax = 200;
    g->m_effectType = 2;
    g->m_priority = true;
    g->m_colors[0] = QColor(1, 2, 3);
    AddPreset(*gobo, 7, QStringLiteral("Plain"));   // neither rotary nor shake
    // The second preset set is owned by the channel and only holds presets, filled here with a
    // type 19 preset.
    gobo->m_secondPresetSet = std::make_unique<CChannel>();
    AddPreset(*gobo->m_secondPresetSet, 19, QStringLiteral("Open"));
    AddChannel(mode, 9, QStringLiteral("Gobo rot"));

    CChannel* color = AddChannel(mode, 5, QStringLiteral("Colour"));
    color->m_beamIndexes = QByteArray("\x00\x02", 2);
    AddPreset(*color, 1, QStringLiteral("Red"))->m_colors[0] = QColor(255, 0, 0);
    CPreset* half = AddPreset(*color, 2, QStringLiteral("Half"));
    half->m_effectType = 3;
    half->m_colors = {{QColor(1, 0, 0), QColor(0, 1, 0), QColor(0, 0, 1), Qt::white}};
    CPreset* effect = AddPreset(*color, 3, QStringLiteral("Rotate"));
    effect->m_target = 3;
    effect->m_paramMin = -20;
    effect->m_paramMax = 20;
    CPreset* lamp = AddPreset(*color, 17, QStringLiteral("Lamp"));
    lamp->m_effectType = 1;
    lamp->m_paramMin = 7;
    CPreset* prism = AddPreset(*color, 31, QStringLiteral("Prism"));
    prism->m_effectType = 4;
    prism->m_rotary = true;
    CPreset* filter = AddPreset(*color, 35, QStringLiteral("Filter"));
    filter->m_paramMin = 12;
    filter->m_colors[0] = QColor(10, 20, 30);
    CPreset* dimmer = AddPreset(*color, 4, QStringLiteral("Range"));
    dimmer->m_paramMin = 1;
    dimmer->m_paramMax = 22;
    dimmer->m_dmxStart = 1;
    dimmer->m_dmxEnd = 250;
    dimmer->m_dmxDefault = 250;
    dimmer->m_defaultPreset = true;
    dimmer->m_showDimmer = true;
    AddPreset(*color, 6, QStringLiteral("Pulse"))->m_levelMax = 128;
    AddPreset(*color, 5, QStringLiteral("Level"))->m_paramMin = 33;

    CChannel* white = AddChannel(mode, 31, QStringLiteral("White"));
    white->m_colorMin = QColor(0, 0, 0);
    white->m_colorMax = QColor(255, 200, 150);

    // Left in place to check that the writer counts it in OVNbMode but writes no OVMode for it.
    p->m_modes.push_back(std::make_unique<CMode>());   // empty: written as no element
    auto second = std::make_unique<CMode>();
    AddChannel(*second, 7, QStringLiteral("Dimmer"));
    p->m_modes.push_back(std::move(second));
    // Must run after every channel exists, since partner indices resolve against the finished
    // mode; the second mode is linked too.
    p->LinkChannels();
    p->UpdateBeamExtent();
    return p;
}

// The first element with that tag anywhere below root.
QDomElement Find(const QDomElement& root, const QString& tag, const QString& name = QString())
{
    // elementsByTagName walks all descendants in document order. An empty name takes the first
    // match; otherwise either the preset name or the channel name attribute may match. No match
    // gives a null element, whose attribute lookups return empty strings.
    const QDomNodeList list = root.elementsByTagName(tag);
    for (int i = 0; i < list.count(); ++i) {
        const QDomElement e = list.item(i).toElement();
        if (name.isEmpty() || e.attribute("OVPresetName") == name || e.attribute("OVChannelName") == name)
            return e;
    }
    return QDomElement();
}

// Each test gets a fresh QTemporaryDir, removed with the fixture, so file names can repeat across
// tests.
class ProfileFileTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(ProfileFileTest, RoundTripsInEveryStorageKind)
{
    const auto original = RichProfile();
    // The three suffixes select the storage kinds; each goes through its own save and load.
    for (const char* suffix : {"dvp", "ovp", "dv2"}) {
        const QString path = Path(QStringLiteral("Rich.%1").arg(suffix));
        ASSERT_TRUE(original->Save(path)) << suffix;
        CProfileData loaded(QStringLiteral(":/pictures/"));
        ASSERT_TRUE(loaded.Load(path, false)) << suffix;
        // The empty middle mode gets no element, so the file's modes close up.
        auto expected = RichProfile();
        // Drops the empty mode at index 1, since the file holds only the two modes with channels.
        expected->m_modes.erase(expected->m_modes.begin() + 1);
        // Load sets the library path and the derived picture path, and Dump includes both, so the
        // expected profile must match them.
        expected->SetLibraryPath(path);
        expected->UpdatePicturePath();
        EXPECT_EQ(Dump(loaded).toStdString(), Dump(*expected).toStdString()) << suffix;
    }
}

TEST_F(ProfileFileTest, HexKindHoldsOnlyHexDigitsAndShiftedKindDoesNot)
{
    const auto profile = RichProfile();
    ASSERT_TRUE(profile->Save(Path("A.dvp")));
    ASSERT_TRUE(profile->Save(Path("A.ovp")));
    const QByteArray hex = FileBytes(Path("A.dvp"));
    ASSERT_FALSE(hex.isEmpty());
    // Every byte must be a lowercase hex digit: no upper case, line ends or header.
    for (char c : hex)
        ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << int(c);
    const QByteArray shifted = FileBytes(Path("A.ovp"));
    EXPECT_TRUE(shifted.startsWith("@SZJmpi"));   // "<OVFile" shifted up by 4
    // Constructing a CProfile from a path loads that file.
    CProfile fromHex(Path("A.dvp"));
    CProfile fromShifted(Path("A.ovp"));
    // Skips the path line, which differs between the two files, and compares everything else.
    EXPECT_EQ(Dump(fromHex).section('\n', 1), Dump(fromShifted).section('\n', 1));
    EXPECT_EQ(fromHex.m_libraryPath, Path("A.dvp"));
}

// The exact attribute forms the readers of other programs rely on.
// A profile file passed through an editor or a mail program: CR LF line
// ends, spaces and tabs among the hex digits, a stray last digit.
TEST_F(ProfileFileTest, HexFileWithLineEndsAndSpacesLoads)
{
    const auto profile = RichProfile();
    ASSERT_TRUE(profile->Save(Path("A.dvp")));
    const QByteArray hex = FileBytes(Path("A.dvp"));
    QByteArray spaced;
    // Each 76 hex characters become 37 characters, a space and a tab, the other 39, then CR LF.
    // For example, the block at 0 splits into 0–36 and 37–75. The last block may be short.
    for (int i = 0; i < hex.size(); i += 76)
        spaced += hex.mid(i, 37) + " \t" + hex.mid(i + 37, 39) + "\r\n";
    // The lone trailing "a" leaves an odd digit count that the reader must drop.
    WriteFileBytes(Path("B.dvp"), spaced + "a\r\n");
    CProfile fromSpaced(Path("B.dvp"));
    CProfile fromPlain(Path("A.dvp"));
    EXPECT_EQ(Dump(fromSpaced).section('\n', 1), Dump(fromPlain).section('\n', 1));
    // More than one mode shows the reader went on past the first inserted whitespace rather than
    // stopping with a partial profile.
    EXPECT_GT(fromSpaced.m_modes.size(), 1u);
}

TEST_F(ProfileFileTest, WritesTheConditionalAttributes)
{
    const auto profile = RichProfile();
    CXmlFile xml;
    xml.CreateRoot();
    // true writes all modes; the embedded test passes false for the current mode only.
    WriteProfile(xml, *profile, true);
    // The writer must leave the cursor back at the root.
    EXPECT_EQ(xml.Current(), xml.Root());
    const QDomDocument dom = DomOf(xml);
    const QDomElement root = dom.documentElement();
    EXPECT_EQ(Find(root, "OVModes").attribute("OVNbMode"), "3");   // the empty mode counts
    EXPECT_EQ(root.elementsByTagName("OVMode").count(), 2);

    const QDomElement beams = Find(root, "OVProperties").firstChildElement("OVBeams");
    EXPECT_EQ(beams.attribute("OVNbBeam"), "3");
    // 0.29 is stored as hundredths, written as 29, not 28.
    EXPECT_EQ(beams.elementsByTagName("OVBeam").item(1).toElement().attribute("OVBeamPosX"), "29");

    const QDomElement pan = Find(root, "OVChannel", "Pan");
    EXPECT_EQ(pan.attribute("OVChannelMSB"), "1");
    EXPECT_EQ(pan.attribute("OVChannelLSB"), "0");
    // The MSB channel carries its LSB partner's index 1; the LSB side is checked for its flag
    // only.
    EXPECT_EQ(pan.attribute("OVChannel16BitsIndex"), "1");
    const QDomElement fine = Find(root, "OVChannel", "Pan fine");
    EXPECT_EQ(fine.attribute("OVChannelLSB"), "1");
    // An LSB channel gets no presets element, but a channel with no presets, such as "Gobo rot",
    // still gets an empty one.
    EXPECT_TRUE(fine.firstChildElement("OVPresets").isNull());
    EXPECT_FALSE(Find(root, "OVChannel", "Gobo rot").firstChildElement("OVPresets").isNull());
    const QDomElement gobo = Find(root, "OVChannel", "Gobo");
    EXPECT_EQ(gobo.firstChildElement("OVChannelDmxRanges").elementsByTagName("OVChannelDmxRange").count(), 2);
    EXPECT_EQ(gobo.firstChildElement("OVPresets2").elementsByTagName("OVPreset").count(), 1);
    // The colour is written in the same packed form as Color, here 9881855.
    EXPECT_EQ(Find(root, "OVChannel", "White").attribute("OVChannelColorMax"), Color(QColor(255, 200, 150)));
    // The Colour channel never set m_colorMin, so no attribute is written, while White's explicit
    // black is kept.
    EXPECT_FALSE(Find(root, "OVChannel", "Colour").hasAttribute("OVChannelColorMin"));

    const QDomElement half = Find(root, "OVPreset", "Half");
    // Half fills four colours; the writer is expected to produce OVPresetColor3 but not
    // OVPresetColor4.
    EXPECT_TRUE(half.hasAttribute("OVPresetColor3"));
    EXPECT_FALSE(half.hasAttribute("OVPresetColor4"));
    const QDomElement plain = Find(root, "OVPreset", "Plain");
    EXPECT_FALSE(plain.hasAttribute("OVPresetSelfRotary"));
    // Plain has neither rotary nor shake set, so the rotary-only attributes are left out.
    EXPECT_FALSE(plain.hasAttribute("OVPresetIndex"));
    EXPECT_EQ(Find(root, "OVPreset", "Open").attributes().count(), 8);   // type 19: the common eight
    EXPECT_EQ(Find(root, "OVPreset", "Range").attribute("OVPresetDefaultPreset"), "1");
}

TEST_F(ProfileFileTest, WriterEdgeCases)
{
    // One beam: no OVBeams, and it reads back as none. An MSB without its
    // partner link is plain.
    CProfileData p(QStringLiteral(":/"));
    p.m_beams.push_back(std::make_unique<CBeam>(CBeam{0.5f, 0.5f}));
    CChannel* msb = AddChannel(*p.m_modes.front(), 2, "Tilt");
    msb->m_msb = true;
    // LinkChannels leaves m_partner16 unset, so the writer must not emit the MSB flag or the
    // index.
    msb->m_partner16Index = 9;   // outside the mode: no link
    p.LinkChannels();
    CXmlFile xml;
    xml.CreateRoot();
    WriteProfile(xml, p, true);
    const QDomDocument dom = DomOf(xml);
    EXPECT_TRUE(Find(dom.documentElement(), "OVBeams").isNull());
    const QDomElement tilt = Find(dom.documentElement(), "OVChannel", "Tilt");
    EXPECT_EQ(tilt.attribute("OVChannelMSB"), "0");
    EXPECT_EQ(tilt.attribute("OVChannelLSB"), "0");
    EXPECT_FALSE(tilt.hasAttribute("OVChannel16BitsIndex"));
    CProfileData back(QStringLiteral(":/"));
    // Reads back from the same in-memory document, with no file involved.
    ASSERT_TRUE(ReadProfileAll(xml, back));
    // A single beam is not written, so the read profile has none, not one.
    EXPECT_TRUE(back.m_beams.empty());
}

TEST_F(ProfileFileTest, ReaderIgnoresWhatTheFormDoesNotAllow)
{
    // An LSB channel's presets and a type 7 preset's default flag are not
    // read; the replacement character leaves channel names; a missing beam
    // coordinate repeats the previous one.
    const QByteArray text =
        "<OVFile Version=\"2.0\"><OVProfile><OVProperties OVFixtType=\"2\">"
        "<OVBeams><OVBeam OVBeamPosX=\"50\" OVBeamPosY=\"20\"/><OVBeam OVBeamPosY=\"70\"/></OVBeams>"
        "</OVProperties><OVModes><OVMode>"
        "<OVChannel OVChannelType=\"1\" OVChannelName=\"Pa\xef\xbf\xbdn\" OVChannelMSB=\"0\" OVChannelLSB=\"1\" "
        "OVChannel16BitsIndex=\"1\"><OVPresets><OVPreset OVPresetType=\"1\"/></OVPresets></OVChannel>"
        "<OVChannel OVChannelType=\"8\"><OVPresets><OVPreset OVPresetType=\"7\" OVPresetDefaultPreset=\"1\"/>"
        "</OVPresets></OVChannel>"
        "</OVMode></OVModes></OVProfile></OVFile>";
    // Shifts every byte up by 4, wrapping through quint8, to produce the shifted storage kind; the
    // lambda runs at once.
    WriteFileBytes(Path("Odd.ovs"), [&] {
        QByteArray shifted = text;
        for (char& c : shifted)
            c = char(quint8(c) + 4);
        return shifted;
    }());
    CProfileData p(QStringLiteral(":/"));
    ASSERT_TRUE(p.Load(Path("Odd.ovs"), false));
    ASSERT_EQ(p.m_modes.size(), 1u);
    const CMode& mode = *p.m_modes.front();
    ASSERT_EQ(mode.m_channels.size(), 2u);
    // The replacement character is removed and the letters on both sides are kept.
    EXPECT_EQ(mode.m_channels[0]->m_name, "Pan");
    // The LSB flag is still read, but the presets under it are not.
    EXPECT_TRUE(mode.m_channels[0]->m_lsb);
    EXPECT_TRUE(mode.m_channels[0]->m_presets.empty());
    ASSERT_EQ(mode.m_channels[1]->m_presets.size(), 1u);
    EXPECT_FALSE(mode.m_channels[1]->m_presets[0]->m_defaultPreset);
    ASSERT_EQ(p.m_beams.size(), 2u);
    // The second beam has no X, so it takes the first beam's 50 hundredths, 0.5.
    EXPECT_FLOAT_EQ(p.m_beams[1]->m_x, 0.5f);
    EXPECT_FLOAT_EQ(p.m_beams[1]->m_y, 0.7f);
    // The extent follows the largest Y, 70 hundredths.
    EXPECT_FLOAT_EQ(p.m_beamExtentY, 0.7f);
    EXPECT_EQ(p.m_fixtureType, 2);
    EXPECT_EQ(p.m_beamOpening, 16);   // missing: the reset value
}

// Numbers that reach arithmetic are held to their range where the file is
// read: the picture index once overflowed building the picture's name.
TEST_F(ProfileFileTest, NumbersAreBoundedWhereTheyAreRead)
{
    // Each case gives the raw attributes, the picture index expected after clamping, and the first
    // beam's expected position. For example, 2147483647 becomes 999, and a Y of 10001 hundredths
    // becomes 100.0.
    struct Case { const char* attributes; int picture; float beamX; float beamY; };
    const Case cases[] = {
        {"OVPictureIndex=\"2147483647\" X=\"2147483647\" Y=\"-2147483648\"", 999, 100.0f, 0.0f},
        {"OVPictureIndex=\"-2147483648\" X=\"-1\" Y=\"10001\"", 0, 0.0f, 100.0f},
        {"OVPictureIndex=\"4\" X=\"250\" Y=\"50\"", 4, 2.5f, 0.5f},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("<OVFile Version=\"2.0\"><OVProfile><OVProperties OVFixtType=\"1\" %1>"
                                      "<OVBeams><OVBeam %2/><OVBeam OVBeamPosX=\"0\" OVBeamPosY=\"0\"/></OVBeams>"
                                      "</OVProperties></OVProfile></OVFile>");
        QString attributes = QString::fromLatin1(c.attributes);
        // Splits the case text at " X=": the picture attribute goes into OVProperties and the rest
        // goes into the first OVBeam. For the third case this yields OVPictureIndex="4" and
        // OVBeamPosX="250" OVBeamPosY="50".
        const int beam = attributes.indexOf(QLatin1String(" X="));
        // Renaming X= before Y= is safe, as "OVBeamPosX=" contains no "Y=".
        text = text.arg(attributes.left(beam),
                        attributes.mid(beam + 1).replace("X=", "OVBeamPosX=").replace("Y=", "OVBeamPosY="));
        WriteFileBytes(Path("Bounds.ovs"), [&] {
            QByteArray shifted = text.toUtf8();
            for (char& ch : shifted)
                ch = char(quint8(ch) + 4);
            return shifted;
        }());
        CProfileData p(QStringLiteral(":/"));
        ASSERT_TRUE(p.Load(Path("Bounds.ovs"), false)) << c.attributes;
        EXPECT_EQ(p.m_pictureIndex, c.picture) << c.attributes;
        // The picture file number is the index plus one, e.g. 4 gives "5.png" and 999 gives
        // "1000.png", with no overflow at the clamped bound.
        EXPECT_TRUE(p.m_picturePath.endsWith(QStringLiteral("%1.png").arg(c.picture + 1))) << c.attributes;
        ASSERT_EQ(p.m_beams.size(), 2u) << c.attributes;
        EXPECT_FLOAT_EQ(p.m_beams[0]->m_x, c.beamX) << c.attributes;
        EXPECT_FLOAT_EQ(p.m_beams[0]->m_y, c.beamY) << c.attributes;
    }
}

// A beam at 0.29 is 28.999998 hundredths as a float; truncating lost one
// hundredth on every save.
TEST_F(ProfileFileTest, BeamPositionsDoNotDriftOverSaves)
{
    CProfileData p(QStringLiteral(":/"));
    for (float x : {0.0f, 0.29f, 0.57f})
        p.m_beams.push_back(std::make_unique<CBeam>(CBeam{x, x}));
    AddChannel(*p.m_modes.front(), 7, "Dimmer");
    // Loading into the same object replaces its beams rather than adding to them, so three rounds
    // still leave three beams whose values would show any rounding loss.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(p.Save(Path("Beams.dvp")));
        ASSERT_TRUE(p.Load(Path("Beams.dvp"), false));
    }
    ASSERT_EQ(p.m_beams.size(), 3u);
    EXPECT_FLOAT_EQ(p.m_beams[1]->m_x, 0.29f);
    EXPECT_FLOAT_EQ(p.m_beams[2]->m_y, 0.57f);
}

TEST_F(ProfileFileTest, EmbeddedProfileKeepsOnlyTheCurrentMode)
{
    auto p = RichProfile();
    // Mode 2 is the one holding only "Dimmer"; it is the only mode written.
    p->m_currentMode = 2;
    CXmlFile xml;
    xml.CreateRoot();
    WriteProfile(xml, *p, false);
    EXPECT_EQ(Find(DomOf(xml).documentElement(), "OVModes").attribute("OVNbMode"), "1");
    CProfile embedded;
    ASSERT_TRUE(ReadProfileAll(xml, embedded));
    // The single embedded mode is read back as mode 0.
    EXPECT_EQ(embedded.m_currentMode, 0);
    ASSERT_EQ(embedded.m_modes.size(), 1u);
    ASSERT_EQ(embedded.m_modes[0]->m_channels.size(), 1u);
    EXPECT_EQ(embedded.m_modes[0]->m_channels[0]->m_name, "Dimmer");
}

TEST_F(ProfileFileTest, FailedLoadLeavesAResetProfile)
{
    WriteFileBytes(Path("garbage.dvp"), "zz not hex");
    // Five failure kinds follow: non-hex text, a truncated shifted file, a profile with no
    // properties, a compressed file with the wrong root element, and a missing file.
    WriteFileBytes(Path("noprofile.ovs"), QByteArray("@Cxqp"));   // a truncated shifted file
    CXmlFile noProperties;
    noProperties.CreateRoot();
    noProperties.AddElement(noProperties.Root(), "OVProfile");
    // The cursor is put back at the root before saving, as WriteProfile also leaves it.
    noProperties.SetCurrent(noProperties.Root());
    ASSERT_TRUE(noProperties.Save(Path("noproperties.dv2")));
    WriteFileBytes(Path("wrongroot.dv2"), qCompress("<Other Version=\"2.0\"/>"));

    for (const char* name : {"garbage.dvp", "noprofile.ovs", "noproperties.dv2", "wrongroot.dv2", "missing.dvp"}) {
        // Starts from the rich profile so any field surviving a failed load shows up in the dump.
        auto p = RichProfile();
        EXPECT_FALSE(p->Load(Path(name), false)) << name;
        const CProfileData reset(QStringLiteral(":/pictures/"));
        // The whole dump, paths included, must equal a newly constructed profile's.
        EXPECT_EQ(Dump(*p), Dump(reset)) << name;
    }
    EXPECT_FALSE(RichProfile()->Save(Path("no/such/folder/x.dvp")));
}

// Profiles go through the show's writer: a name of 255 bytes saves and loads.
TEST_F(ProfileFileTest, AProfileNamedAsLongAsTheSystemAllowsSavesAndLoads)
{
    const auto original = RichProfile();
    // 251 characters plus ".dvp" make a 255-byte name, which the next line checks after encoding.
    const QString path = Path(QString(251, 'p') + QStringLiteral(".dvp"));
    ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 255);
    ASSERT_TRUE(original->Save(path));
    // A second save must replace the existing long-named file.
    ASSERT_TRUE(original->Save(path)) << "over the earlier file";
    CProfileData loaded(QStringLiteral(":/pictures/"));
    ASSERT_TRUE(loaded.Load(path, false));
    auto expected = RichProfile();
    expected->m_modes.erase(expected->m_modes.begin() + 1);
    expected->SetLibraryPath(path);
    expected->UpdatePicturePath();
    EXPECT_EQ(Dump(loaded).toStdString(), Dump(*expected).toStdString());
}

} // namespace
