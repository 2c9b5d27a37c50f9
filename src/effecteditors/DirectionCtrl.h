// Direction pickers of the effect editors: a 100 x 100 picture of the
// choices, a click picks one. CDirectionCtrl offers the centre and the four
// sides (the text effect); CFullDirectionCtrl adds the corners (the curve
// effect on a matrix). CDirectionPad is what both share.
#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <vector>

enum eDirection {
    eDirCenter = 0,
    eDirLeft = 1,
    eDirRight = 2,
    eDirUp = 3,
    eDirDown = 4,
};

enum eFullDirection {
    eFullCenter = 0,
    eFullLeft = 1,
    eFullLeftUp = 2,
    eFullUp = 3,
    eFullRightUp = 4,
    eFullRight = 5,
    eFullRightDown = 6,
    eFullDown = 7,
    eFullLeftDown = 8,
};

Q_DECLARE_METATYPE(eDirection)
Q_DECLARE_METATYPE(eFullDirection)

class CDirectionPad : public QWidget
{
    Q_OBJECT

public:
    // One click area: edges included; the first hit of the list wins.
    struct SArea
    {
        QRect rect;
        int direction;
    };

    // A click rectangle from left, top, right, bottom, edges included.
    static QRect Area(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

    int Direction() const { return m_direction; }
    void SetDirection(int direction);

protected:
    // pictures: one per direction value, in value order.
    CDirectionPad(int direction, std::vector<SArea> areas, const std::vector<QPixmap>* pictures,
                  QWidget* parent);
    virtual void EmitChanged(int direction) = 0;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_direction;
    std::vector<SArea> m_areas;
    const std::vector<QPixmap>* m_pictures;   // shared by every control of a kind
};

class CDirectionCtrl : public CDirectionPad
{
    Q_OBJECT

public:
    explicit CDirectionCtrl(int direction, QWidget* parent = nullptr);

signals:
    void dirChanged(eDirection direction);

protected:
    void EmitChanged(int direction) override { emit dirChanged(eDirection(direction)); }
};

// Loads the pictures of the given names below ":/Orvane/Images/Directions/".
const std::vector<QPixmap>& DirectionPictures(const std::vector<const char*>& names);
