/*
 * Derives a profile's working data from its current mode: AnalyseChannels resets every derived
 * list, numbers the channels, trims beam indexes to the beam count and sorts each non-LSB channel
 * into pan/tilt pairs, RGB or CMY groups, whites, or the other channels with their dimmers, colour
 * dimmers and preset pictures. Pairs and groups are gathered as their members arrive and added
 * once all are held; whites are attached and the 16-bit flag decided only after the walk. Each
 * constructor and Load ends in AnalyseChannels, and Relink links before it, so the lists follow
 * the current mode.
 */
#include "Profile.h"

#include "ChannelTypes.h"
#include "PresetColors.h"
#include "UserPicture.h"

#include <QFile>
#include <QPainter>

namespace {

constexpr int kSwatchSize = 24;                      // preset pictures are 24 x 24
// The corner points are inclusive, so (0, 0) to (23, 23) covers the whole 24 x 24 picture.
const QRect kSwatchRect(QPoint(0, 0), QPoint(23, 23));
const QColor kSwatchFrame(160, 160, 160);

// Built once and kept for the whole run; reached through a static pointer so
// they are never destroyed after the application object.
const QPixmap* Overlay(const char* path)
{
    // A file that fails to load gives a null pixmap, which draws nothing.
    return new QPixmap(QString::fromLatin1(path));
}

const QPixmap* RotaryOverlay()
{
    // A function-local static, so the file is read on the first call only and the same pointer is
    // returned after that.
    static const QPixmap* picture = Overlay(":/Orvane/Images/Channels/Rotary.png");
    return picture;
}

const QPixmap* ShakeOverlay()
{
    static const QPixmap* picture = Overlay(":/Orvane/Images/Channels/Shake.png");
    return picture;
}

// The preset's own icon file, or the undefined-preset picture.
QPixmap IconOrUndefined(const CPreset& p)
{
    // The icon is used only when it names a file that exists; otherwise a copy of the shared
    // undefined picture is returned.
    if (!p.m_icon.isEmpty() && QFile::exists(p.m_icon))
        return QPixmap::fromImage(ReadUserPicture(p.m_icon).image);
    return *CProfile::GetUndefinedPresetPixmap();
}

QPixmap ColorSwatch(const CPreset& p, bool half)
{
    // Not filled first: each branch below paints the whole 24 x 24 area before the frame.
    QPixmap picture(kSwatchSize, kSwatchSize);
    QPainter painter(&picture);
    // For a Half Color preset m_effectType holds the colour count, which PaintPresetColors clamps
    // to one to four.
    if (half)
        PaintPresetColors(painter, kSwatchRect, p.m_effectType, p.m_colors);
    else
        painter.fillRect(kSwatchRect, p.m_colors[0]);
    painter.setPen(QPen(kSwatchFrame, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel rectangle covers one pixel more than its size, so the frame
    // lands on the picture's outer edge.
    painter.drawRect(kSwatchRect.adjusted(0, 0, -1, -1));
    return picture;
}

QPixmap GoboComposite(const CPreset& p)
{
    QPixmap picture(kSwatchSize, kSwatchSize);
    // Cleared to transparent so the icon's and overlays' transparent parts do not show the
    // pixmap's unset contents.
    picture.fill(QColor(0, 0, 0, 0));
    QPainter painter(&picture);
    // The icon and overlays are scaled into the 24 x 24 area, so smooth scaling keeps them from
    // looking blocky.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(kSwatchRect, IconOrUndefined(p));
    if (p.m_rotary)
        painter.drawPixmap(kSwatchRect, *RotaryOverlay());
    if (p.m_shake)
        painter.drawPixmap(kSwatchRect, *ShakeOverlay());
    return picture;
}

QPixmap PresetPicture(const CPreset& p)
{
    switch (p.m_type) {
    case PresetType::Color:
        return ColorSwatch(p, false);
    case PresetType::HalfColor:
        return ColorSwatch(p, true);
    case PresetType::Gobo:
        // A gobo with neither flag needs no overlay and falls through to its plain icon.
        if (p.m_rotary || p.m_shake)
            return GoboComposite(p);
        break;
    default:
        break;
    }
    return IconOrUndefined(p);
}

int NumberOf(const CChannel* c)
{
    // -1 stands for no channel, the same value GetColorPartners reports for a missing member.
    return c ? c->m_number : -1;
}

} // namespace

CProfile::CProfile()
    : CProfileData(QString::fromLatin1(kFixturePictureFolder))
{
    // Even an empty profile is analysed, so the derived lists and pictures exist from
    // construction.
    AnalyseChannels();
}

CProfile::CProfile(const CProfileData& data)
    : CProfileData(data)
{
    AnalyseChannels();
}

bool CProfile::Load(const QString& path, bool flag)
{
    // Analysed whether or not the load succeeded, so the derived lists match whatever the stored
    // part holds afterwards.
    const bool ok = CProfileData::Load(path, flag);
    AnalyseChannels();
    return ok;
}

int CProfile::GetChannelCount() const
{
    const CMode* mode = GetCurrentMode();
    return mode ? int(mode->m_channels.size()) : 0;
}

CProfile::~CProfile() = default;

const QPixmap* CProfile::GetUndefinedPresetPixmap()
{
    static const QPixmap* picture = Overlay("System/Presets/Undef.png");
    return picture;
}

void CProfile::Relink()
{
    // Links come first so the analysis sees the channels as linked.
    LinkChannels();
    UpdateBeamExtent();
    AnalyseChannels();
}

void CProfile::AnalyseChannels()
{
    // A second run must not append the groups twice.
    m_subtractive = m_hasWhite = m_panTilt16Bit = false;
    m_beamColors = m_sharedColors = CColorGroups();
    m_beamPanTilt = m_sharedPanTilt = CPanTiltPairs();
    m_beamDimmers = m_sharedDimmers = CDimmers();
    m_otherChannels.clear();
    m_otherPartners.clear();
    m_colorDimmers.clear();
    // Clearing the unique_ptr records frees the pictures of the previous analysis.
    m_presetPictures.clear();

    const CMode* mode = GetCurrentMode();
    const int channelCount = mode ? int(mode->m_channels.size()) : 0;
    // Never below 1, so a fixture without beams keeps beam index 0.
    const int beamCount = GetBeamCount();

    CChannel* pan = nullptr;
    CChannel* tilt = nullptr;
    CChannel* rgb[3] = {};
    CChannel* cmy[3] = {};
    QList<CChannel*> beamWhites;
    QList<CChannel*> sharedWhites;

    for (int i = 0; i < channelCount; ++i) {
        CChannel* c = mode->m_channels[size_t(i)].get();
        // Each channel's number becomes its position in the mode, which NumberOf and
        // GetColorPartners report.
        c->m_number = i;
        // Walked backwards so a removal does not shift the indexes still to visit: with 2 beams,
        // {0, 3, 1} becomes {0, 1}.
        for (int k = c->m_beamIndexes.size() - 1; k >= 0; --k) {
            if (qint8(c->m_beamIndexes[k]) >= beamCount)
                c->m_beamIndexes.remove(k, 1);
        }
        // LSB channels join no group or list of their own; pairs and other channels carry them as
        // the partner of their coarse channel.
        if (c->m_lsb)
            continue;

        switch (c->m_type) {
        case ChannelType::Pan:
        case ChannelType::Tilt:
            (c->m_type == ChannelType::Pan ? pan : tilt) = c;
            if (AddPanTiltPair(pan, tilt))
                pan = tilt = nullptr;
            break;
        case ChannelType::Red:
        case ChannelType::Green:
        case ChannelType::Blue:
            // The slot is the offset from Red, which relies on Red, Green and Blue being
            // consecutive in ChannelType; Cyan below relies on the same.
            rgb[c->m_type - ChannelType::Red] = c;
            if (AddRgbGroup(rgb[0], rgb[1], rgb[2]))
                rgb[0] = rgb[1] = rgb[2] = nullptr;
            break;
        case ChannelType::Cyan:
        case ChannelType::Magenta:
        case ChannelType::Yellow:
            cmy[c->m_type - ChannelType::Cyan] = c;
            if (AddCmyGroup(cmy[0], cmy[1], cmy[2]))
                cmy[0] = cmy[1] = cmy[2] = nullptr;
            break;
        case ChannelType::White:
            (SpansBeams(c) ? sharedWhites : beamWhites).append(c);
            break;
        default:
            AddChannel(c);
            break;
        }
    }

    // Run after the walk, once every pair is known.
    Check16BitPanTilt();
    AssignWhites(beamWhites, sharedWhites);

    // The picture is reloaded on each analysis; an empty path keeps the previous one.
    if (!m_picturePath.isEmpty())
        m_picture = QPixmap(m_picturePath);
}

bool CProfile::AddPanTiltPair(CChannel* pan, CChannel* tilt)
{
    if (!pan || !tilt)
        return false;
    // A pair is shared only when both channels span beams; a mixed pair is filed as per-beam.
    CPanTiltPairs& pairs = (SpansBeams(pan) && SpansBeams(tilt)) ? m_sharedPanTilt : m_beamPanTilt;
    pairs.m_pan.append(pan);
    // The fine partner may be null; Check16BitPanTilt reads these lists to decide the 16-bit flag.
    pairs.m_finePan.append(pan->m_partner16);
    pairs.m_tilt.append(tilt);
    pairs.m_fineTilt.append(tilt->m_partner16);
    return true;
}

bool CProfile::AddRgbGroup(CChannel* r, CChannel* g, CChannel* b)
{
    return AddColorGroup(r, g, b, false);
}

bool CProfile::AddCmyGroup(CChannel* c, CChannel* m, CChannel* y)
{
    return AddColorGroup(c, m, y, true);
}

// The first kind of colour group found in the mode wins; the other is ignored.
bool CProfile::AddColorGroup(CChannel* a, CChannel* b, CChannel* c, bool subtractive)
{
    if (!a || !b || !c)
        return false;
    // Once any group exists, only groups of the same kind are added: with an RGB group in place a
    // CMY group returns false, and the caller keeps its CMY slots filled.
    if ((HasColorGroups(false) || HasColorGroups(true)) && m_subtractive != subtractive)
        return false;
    CColorGroups& groups = (SpansBeams(a) && SpansBeams(b) && SpansBeams(c)) ? m_sharedColors
                                                                              : m_beamColors;
    groups.m_red.append(a);
    groups.m_green.append(b);
    groups.m_blue.append(c);
    // A null white keeps the four lists the same length, so index i stays group i.
    groups.m_white.append(nullptr);
    if (subtractive)
        m_subtractive = true;
    return true;
}

void CProfile::AddChannel(CChannel* c)
{
    if (!c)
        return;
    m_otherChannels.append(c);
    m_otherPartners.append(c->m_partner16);
    // Every other channel gets a picture record, even one with no presets, in the order of
    // m_otherChannels.
    m_presetPictures.push_back(BuildPresetPicture(c));
    // Each preset's m_index is set to its current position in the channel's list.
    for (size_t k = 0; k < c->m_presets.size(); ++k)
        c->m_presets[k]->m_index = int(k);

    if (c->m_type == ChannelType::Dimmer) {
        CPreset* range = nullptr;
        for (const auto& p : c->m_presets) {
            // The first Dimmer preset gives the range; a dimmer channel without one stays among
            // the other channels but joins no dimmer set.
            if (p->m_type == PresetType::Dimmer) {
                range = p.get();
                break;
            }
        }
        if (!range)
            return;
        CDimmers& dimmers = SpansBeams(c) ? m_sharedDimmers : m_beamDimmers;
        dimmers.m_channels.append(c);
        dimmers.m_presets.append(range);
    } else if (c->m_type == ChannelType::ColorDimmer) {
        m_colorDimmers.append(c);
    }
}

std::unique_ptr<CPresetPicture> CProfile::BuildPresetPicture(CChannel* c) const
{
    auto record = std::make_unique<CPresetPicture>();
    record->m_channel = c;
    record->m_presetCount = int(c->m_presets.size());
    record->m_pictures.reserve(c->m_presets.size());
    for (const auto& p : c->m_presets)
        record->m_pictures.push_back(PresetPicture(*p));
    return record;
}

void CProfile::AssignWhites(const QList<CChannel*>& perBeam, const QList<CChannel*>& shared)
{
    // Shared whites are paired with shared groups by order and only when the counts are equal.
    if (!shared.isEmpty() && shared.size() == m_sharedColors.Count()) {
        // A shared white must drive exactly the beams of its group's red.
        for (int i = 0; i < shared.size(); ++i) {
            const QByteArray& whiteBeams = shared[i]->m_beamIndexes;
            const QByteArray& redBeams = m_sharedColors.m_red[i]->m_beamIndexes;
            // The white must name as many beams as the red and each of them must be among the
            // red's: white {0, 1} with red {1, 0} matches.
            bool match = whiteBeams.size() == redBeams.size();
            for (int k = 0; match && k < whiteBeams.size(); ++k)
                match = redBeams.contains(whiteBeams[k]);
            if (!match) {
                m_hasWhite = false;
                return;
            }
        }
        for (int i = 0; i < shared.size(); ++i)
            m_sharedColors.m_white[i] = shared[i];
        m_hasWhite = true;
    }
    // Per-beam whites are paired by order when the counts are equal, with no beam check.
    if (!perBeam.isEmpty() && perBeam.size() == m_beamColors.Count()) {
        for (int i = 0; i < perBeam.size(); ++i)
            m_beamColors.m_white[i] = perBeam[i];
        m_hasWhite = true;
    }
}

void CProfile::Check16BitPanTilt()
{
    // Shared pairs are checked first; a set with no pairs leaves the flag as it is, so with both
    // empty it stays false from the reset.
    for (const CPanTiltPairs* pairs : {&m_sharedPanTilt, &m_beamPanTilt}) {
        if (pairs->Count() == 0)
            continue;
        m_panTilt16Bit = true;
        for (int i = 0; i < pairs->Count(); ++i) {
            // One pair missing either fine channel turns the flag off for the profile, even when
            // the other set is complete.
            if (!pairs->m_finePan[i] || !pairs->m_fineTilt[i]) {
                m_panTilt16Bit = false;
                return;
            }
        }
    }
}

bool CProfile::SpansBeams(const CChannel* c) const
{
    // A null channel spans nothing.
    return c && c->SpansBeams(GetBeamCount());
}

const QPixmap* CProfile::GetPresetPixmap(const CChannel* c, const CPreset* p) const
{
    // A linear search for c's record; pictures are matched to presets by position, bounded by both
    // list sizes.
    for (const auto& record : m_presetPictures) {
        if (record->m_channel != c)
            continue;
        for (size_t k = 0; k < c->m_presets.size() && k < record->m_pictures.size(); ++k) {
            if (c->m_presets[k].get() == p)
                return &record->m_pictures[k];
        }
        // Only the first record for c is searched.
        break;
    }
    return GetUndefinedPresetPixmap();
}

void CProfile::GetColorPartners(const CChannel* c, int& a, int& b, int& d) const
{
    // All three outputs read -1 until a member is found, including for a null channel.
    a = b = d = -1;
    if (!c)
        return;
    // Only per-beam groups are consulted, so a channel of a shared group gets -1 for all three.
    const CColorGroups& groups = m_beamColors;
    // The white is reported only once AssignWhites has given the groups their whites.
    auto white = [&](int i) { return m_hasWhite ? NumberOf(groups.m_white[i]) : -1; };
    int i = -1;
    switch (c->m_type) {
    case ChannelType::Red:
    case ChannelType::Cyan:
        // The const_cast only matches the lists' element type for the lookup. Cyan is looked up in
        // m_red because CMY groups are stored in the red, green and blue lists.
        if ((i = groups.m_red.indexOf(const_cast<CChannel*>(c))) >= 0) {
            a = NumberOf(groups.m_green[i]);
            b = NumberOf(groups.m_blue[i]);
            d = white(i);
        }
        break;
    case ChannelType::Green:
    case ChannelType::Magenta:
        if ((i = groups.m_green.indexOf(const_cast<CChannel*>(c))) >= 0) {
            a = NumberOf(groups.m_red[i]);
            b = NumberOf(groups.m_blue[i]);
            d = white(i);
        }
        break;
    case ChannelType::Blue:
    case ChannelType::Yellow:
        if ((i = groups.m_blue.indexOf(const_cast<CChannel*>(c))) >= 0) {
            a = NumberOf(groups.m_red[i]);
            b = NumberOf(groups.m_green[i]);
            d = white(i);
        }
        break;
    case ChannelType::White:
        // For a white channel the three outputs are the group's red, green and blue numbers.
        if (m_hasWhite && (i = groups.m_white.indexOf(const_cast<CChannel*>(c))) >= 0) {
            a = NumberOf(groups.m_red[i]);
            b = NumberOf(groups.m_green[i]);
            d = NumberOf(groups.m_blue[i]);
        }
        break;
    default:
        break;
    }
}

CChannel* CProfile::GetChannel(int index) const
{
    const CMode* mode = GetCurrentMode();
    if (!mode || index < 0 || index >= int(mode->m_channels.size()))
        return nullptr;
    return mode->m_channels[size_t(index)].get();
}

int CProfile::GetBeamCount() const
{
    // A profile without beams counts as one beam.
    return m_beams.empty() ? 1 : int(m_beams.size());
}

bool CProfile::IsSameProfile(const CProfile* other) const
{
    // Two profiles read from the same file but set to different modes are not the same.
    return other && other->m_libraryPath == m_libraryPath && other->m_currentMode == m_currentMode;
}

QRect CProfile::GetSymbolRect(int width, int height) const
{
    // With an extent of 1.0 and a width of 20, right is 2 * 20 - 1 = 39, a symbol 40 pixels wide;
    // an extent of 0 gives a single cell.
    const int right = int((m_beamExtentX + 1.0f) * float(width)) - 1;
    const int bottom = int((m_beamExtentY + 1.0f) * float(height)) - 1;
    return QRect(QPoint(0, 0), QPoint(right, bottom));
}
