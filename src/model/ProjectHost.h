// What the show document needs to ask of, or tell, the main window, its
// editors, the 2D view and the live board. The main window implements it and
// hands it to the project; tests hand in a recording double. The project holds
// it without owning it, and a project without a host simply tells nobody.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

// The 2D plan's settings as the project file keeps them.
struct CViewParams
{
    quint8 m_moveLocked = 0;              // items cannot be dragged
    quint8 m_drawGrid = 0;                // the grid is drawn
    quint8 m_magnetGrid = 0;              // items snap to the grid
    quint8 m_drawImageBack = 0;           // the background image is drawn
    float m_scale = 1.0f;                 // zoom of the plan
    QRect m_sceneRect;                    // (0, 0, -1, -1): empty until a view or a file sets it
    QColor m_backColor = QColor(Qt::white);
    QString m_imageBack;                  // background image path
    int m_imageMode = 0;                  // how the background image is laid out
};

class CProjectHost
{
public:
    virtual ~CProjectHost() = default;

    // Copies the fixtures window's 2D view state into params; false (params
    // untouched) when the fixtures window has no view.
    virtual bool ReadViewParams(CViewParams& params) const = 0;
};
