// The large read-out of an elapsed time as minutes, seconds and hundredths
// (the play clock of the tool bars, the recording dialog and the media
// editor). Hours are not shown: 75 minutes read 75:00:00.
#pragma once

#include <QGlyphRun>
#include <QImage>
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
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
        std::array<QRectF, 11> inks;        // where each of them draws, from its pen position
        bool usable = false;
    };
    void LayOutGlyphs(QPainter& painter, const QString& text);
    // The clock draws no background of its own: it shows what its parent
    // paints beneath it, kept as a picture, so a new time repaints the clock
    // alone and not the tool bar under it 25 times a second.
    void KeepBeneath();
    void ForgetBeneath();
    void WatchParent();
    // The part of the clock where the texts of two times differ; all of it
    // when the glyphs are not laid out or the texts differ in length.
    QRect Changed(int beforeMs, int afterMs) const;
    // The text of a time into a buffer (longest: "-35791:-59:-99"); its length.
    using Chars = std::array<char, 24>;
    static int Format(int ms, Chars& out);
    qint32 m_time = 0;
    Glyphs m_glyphs;
    QImage m_beneath;
    QSize m_beneathParentSize;
    bool m_keepPending = false;
    QWidget* m_watched = nullptr;
};
