// The clock-time editor of the stand-alone schedules: hours and minutes side
// by side, each wrapping on its own.
#pragma once

#include <QTime>
#include <QWidget>

class QSpinBox;

class COVHourEdit : public QWidget
{
    Q_OBJECT

public:
    explicit COVHourEdit(QWidget* parent = nullptr);
    ~COVHourEdit() override;

    // Shows t's hour and minute (0 for an invalid time); each box that changes reports through timeChanged.
    void SetTime(const QTime& t);
    QTime GetTime() const;

signals:
    void timeChanged(const QTime& time);

public slots:
    void OnEditHourChanged(int v);
    void OnEditMinChanged(int v);

private:
    QSpinBox* m_hours = nullptr;     // child
    QSpinBox* m_minutes = nullptr;   // child
};
