// The gradient editor's strip of colour stops (pegs): a time ruler, a row of
// round markers and a bar painted with the gradient the pegs make. Pegs are
// selected by a click, middle ones dragged between their neighbours, new ones
// added by a double click. It knows only its pegs and the duration its ruler
// shows; the gradient editor copies them to and from the effect record.
#pragma once

#include "Effect.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>

class CGradientEffect;

class CGradientCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinDurationMs = 40;   // the ruler divides by the duration

    explicit CGradientCtrl(QWidget* parent = nullptr);
    ~CGradientCtrl() override;

    void SetFromEffect(const CGradientEffect& effect);
    void ApplyToEffect(CGradientEffect& effect) const;
    // At least kMinDurationMs; rescales the ruler.
    void SetDuration(int ms);
    int GetDuration() const { return m_duration; }

    int PegCount() const { return m_positions.size(); }
    int SelectedPeg() const { return m_selected; }
    double PegPosition(int i) const { return m_positions.value(i); }
    QRect PegRect(int i) const { return m_pegRects.value(i); }
    // All bytes 0 outside the pegs.
    SColor GetPegColor(int i) const;
    SColor GetSelColor() const { return GetPegColor(m_selected); }
    void SetPegColor(int i, const SColor& colour);
    void SetSelColor(const SColor& colour) { SetPegColor(m_selected, colour); }
    // Middle pegs only.
    void RemovePeg(int i);
    void RemoveSelPeg();
    void InsertPeg(double position, const SColor& colour);

    // The ruler's scale: ms between labels, intervals per label, the label text.
    int RulerStep() const { return m_rulerStep; }
    int MinorTicks() const { return m_minorTicks; }
    QString RulerLabel(int i) const;
    QRect PegBand() const { return m_pegBand; }

signals:
    void pegChanged(int peg);
    void pegMoved(int peg);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect MarkerAt(int centreX) const;
    QRect MarkerFor(double position) const;
    void UpdateScale();
    void DrawRuler();

    int m_selected = 0;
    int m_duration = 60000;             // ms
    int m_rulerStep = 200;              // ms between labelled ticks
    int m_minorTicks = 5;               // intervals per labelled step
    float m_pixelsPerStep = 5.0f;
    float m_pixelsPerTick = 1.0f;
    bool m_dragging = false;
    int m_dragMin = -1;
    int m_dragMax = -1;
    QRect m_rulerBand, m_pegBand, m_barBand;
    QPixmap m_ruler;                    // null: drawn again at the next paint
    QList<QRect> m_pegRects;
    QList<SColor> m_colors;
    QList<double> m_positions;
    QColor m_background;
};
