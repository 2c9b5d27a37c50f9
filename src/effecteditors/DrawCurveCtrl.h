// The curve editor's picture of one row's curve: 200 x 82, the period drawn
// in green over a grey gradient, with a marker that follows the preview.
#pragma once

#include <QPixmap>
#include <QWidget>

class CDrawCurveCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CDrawCurveCtrl(QWidget* parent = nullptr);

    // The 200 samples (0 .. 65535) drawn; null draws no curve. Not owned.
    void SetSamples(const quint32* samples) { m_samples = samples; }
    void SetStepCount(int steps) { m_stepCount = steps > 0 ? steps : 200; }
    int StepCount() const { return m_stepCount; }
    void ShowMarker(bool shown);
    bool IsMarkerShown() const { return m_markerShown; }
    void SetMarker(int x);
    int Marker() const { return m_marker; }
    // Rebuilds the cached picture from the samples, then repaints.
    void Redraw();
    // The pixel row of a sample value.
    int YOf(quint32 v) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_minimum = 0;
    int m_maximum = 65535;
    int m_top = 4;
    int m_bottom = 78;
    int m_stepCount = 200;
    int m_marker = 0;
    float m_scale = 74.0f / 65535.0f;
    bool m_markerShown = false;
    const quint32* m_samples = nullptr;   // the effect's, not owned
    QPixmap m_picture;
};
