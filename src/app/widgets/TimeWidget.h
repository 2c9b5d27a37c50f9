// The large read-out of an elapsed time as minutes, seconds and hundredths
// (the play clock of the tool bars, the recording dialog and the media
// editor). Hours are not shown: 75 minutes read 75:00:00.
#pragma once

#include <QGlyphRun>
#include <QWidget>

#include <array>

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
    // The read-out's glyphs laid out once per font, size and text length: the
    // digits share one advance, so a new time only swaps glyphs (the play
    // clock repaints on every tick, and laying its text out again cost more
    // than the tick). Empty when the font's digits differ in width.
    struct Glyphs
    {
        QFont font;
        QRect rect;
        int length = -1;
        QPointF origin;
        QGlyphRun run;
        QVector<quint32> indexes;           // per character of the text now drawn
        std::array<quint32, 11> glyphs{};   // '0' to '9', then ':'
        bool usable = false;
    };
    void LayOutGlyphs(QPainter& painter, const QString& text);
    qint32 m_time = 0;
    Glyphs m_glyphs;
};
