// A patched fixture: one instrument on a universe at a start address, bound to
// a profile, with its 2D plan place and the beams selected in it. Every editor,
// effect and renderer that writes a colour, a pan/tilt position or a dimmer
// level into a fixture, live or into a step, goes through these writers. The
// document owns the patch and the free-channel records (profile-less fixtures).
#pragma once

#include "PlanItem.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

class CChannel;
class CProfile;
class CStepFixture;

class CFixture
{
public:
    // As a project file describes it; no plan item yet.
    CFixture(int address, int universe, int id, int matrixIndex, const QString& name,
             CProfile* profile, bool invertPan, bool invertTilt, bool drawPicture, bool drawFull,
             const QPoint& position);
    // As the patch places it.
    CFixture(int address, int universe, int id, int matrixIndex, const QString& name,
             CProfile* profile, bool invertPan, bool invertTilt, CPlanItem* item);
    // The record of one unpatched channel: no profile, id -1.
    CFixture(int channel, int universe);
    CFixture(const CFixture&) = delete;
    CFixture& operator=(const CFixture&) = delete;
    ~CFixture();

    // Display colours of the colour groups, for the 2D view.
    void InitColorLists();
    // Another profile: the beam and colour lists follow it, so the plan and
    // the selection never index past them.
    void SetProfile(CProfile* profile);

    // Channel count of the profile's current mode; 1 for a free channel.
    int GetChannelCount() const;
    bool IsChannelActive(const CChannel* c) const;
    // Any beam selected.
    bool IsSelected() const;
    // A click on one beam: toggle inverts it; else, exclusive and not yet
    // selected, the other beams are cleared first. The beam's new flag.
    bool HitBeam(int beam, bool toggle, bool exclusive);
    int FirstActiveColorGroup(bool alt) const;
    int FirstActivePanTiltGroup(bool alt) const;
    int FirstActiveDimmer(bool alt) const;

    void SetMatrixCell(CPlanItem* item) { m_item = item; }
    CPlanItem* GetItem() const { return m_item; }
    // The plan item's rectangle (left, top, right, bottom, width, height); an
    // empty one at the stored position while the fixture has no item.
    QRect ItemRect() const { return PlanRect(m_item, m_position); }
    QPoint ItemTopLeft() const { return ItemRect().topLeft(); }
    // Keeps the size.
    void MoveItemTo(const QPoint& topLeft) { MovePlanRect(m_item, m_position, topLeft); }

    // Live writers into the document's computed levels. Inactive channels and
    // places outside the universe buffers are left alone.
    void WriteChannel(const CChannel* c, quint8 value);
    void WriteColor(quint8 r, quint8 g, quint8 b, quint8 w, bool alt);
    void WritePanTilt(quint8 pan, quint8 tilt, quint8 finePan, quint8 fineTilt, bool alt);

    // Writers into one step's record of this fixture; each touches only the
    // channels active in the beam selection. The bool ones tell whether they wrote.
    void SetChannelValue(CStepFixture* sf, const CChannel* c, int value);
    bool SetGroupColor(CStepFixture* sf, int group, int r, int g, int b, int w);
    void SetColor(CStepFixture* sf, int r, int g, int b, int w, bool alt);
    bool SetGroupPanTilt(CStepFixture* sf, int pair, int pan, int tilt, int finePan, int fineTilt);
    void SetPanTilt(CStepFixture* sf, int pan, int tilt, int finePan, int fineTilt, bool alt);
    bool SetDimmer(CStepFixture* sf, int dimmer, quint8 level);
    void SetAllDimmers(CStepFixture* sf, quint8 level);
    void SetDimmers(CStepFixture* sf, quint8 level, bool alt);

    int m_id = -1;                      // number shown to the user
    int m_matrixIndex = -1;             // number of the fixture's matrix, -1 for none
    int m_address = 0;                  // first channel in the universe, 0-based
    int m_universe = 0;                 // 0-based
    int m_spareIndex = -1;
    int m_matrixCell = -1;              // cell index in its matrix, set by the matrix's SortCells
    bool m_invertPan = false;           // applied by the output stage
    bool m_invertTilt = false;
    bool m_drawPicture = false;         // the 2D view draws the profile picture
    bool m_drawFull = false;            // the 2D view draws full colours
    QString m_name;
    QPoint m_position;                  // 2D position as saved
    CPlanItem* m_item = nullptr;        // not owned
    CProfile* m_profile = nullptr;      // not owned; null for a free channel
    QList<bool> m_selectedBeams;        // one per beam (one without beams)
    QList<QColor> m_sharedColors;       // per shared colour group
    QList<QColor> m_beamColors;         // per per-beam colour group
    QList<bool> m_beamColorSet;         // per per-beam colour group
    // This fixture's number in CSlotTable<CFixture>, by which step records name it.
    const quint32 m_slot;

private:
    void InitBeams();
    void WriteLevel(int channelNumber, quint8 value);
};

// level scaled into start..end; level itself for the full range 0..255.
quint8 ScaleToRange(int level, int start, int end);
