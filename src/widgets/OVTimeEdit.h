// The fade and hold time editor of the step-time dialog, the steps table and
// the effect editors: minutes, seconds and milliseconds side by side, the
// milliseconds in 40 ms steps (the playback quantum). Each box wraps on its
// own, without carrying into the next.
#pragma once

#include <QTime>
#include <QWidget>

class QSpinBox;

class COVTimeEdit : public QWidget
{
    Q_OBJECT

public:
    // range: minutes 0 to 43 (the longest step time), else 0 to 59.
    explicit COVTimeEdit(QWidget* parent = nullptr, bool range = false);
    ~COVTimeEdit() override;

    // Shows t's minutes, seconds and milliseconds, each held within its box's
    // range (an invalid time shows 0); the hour is dropped. Each box that
    // changes reports through timeChanged.
    void SetTime(const QTime& t);
    QTime GetTime() const;

signals:
    void timeChanged(const QTime& time);

public slots:
    void OnEditMinChanged(int v);
    void OnEditSecChanged(int v);
    // Reports the time cut down to 40 ms; the box keeps what was typed
    // until it is left.
    void OnEditMsChanged(int v);
    void OnEditMsFinished();

private:
    QSpinBox* m_minutes = nullptr;        // child
    QSpinBox* m_seconds = nullptr;        // child
    QSpinBox* m_milliseconds = nullptr;   // child
};
