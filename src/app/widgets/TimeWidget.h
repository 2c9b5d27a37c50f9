// The large read-out of an elapsed time as minutes, seconds and hundredths
// (the play clock of the tool bars, the recording dialog and the media
// editor). Hours are not shown: 75 minutes read 75:00:00.
#pragma once

#include <QWidget>

class CTimeWidget : public QWidget
{
    Q_OBJECT

public:
    // Drawn in "Arial" 26 points unless the owner sets another font.
    explicit CTimeWidget(QWidget* parent = nullptr);
    ~CTimeWidget() override;

    // Milliseconds; repaints when the time changes.
    void SetTime(int ms);
    int Time() const { return m_time; }
    // What is drawn for a time.
    static QString Text(int ms);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 m_time = 0;
};
