// The frames of a pixel-matrix animation: for R rows and C columns of cells a
// list of frames, one colour per cell, row-major. The generator calls one of
// the eight pattern entries and copies frame f, cell i into target i, step f;
// the pattern knows no fixtures, steps or times.
#pragma once

#include "Effect.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <vector>

class CMatrixPattern
{
public:
    // Each entry returns the frame count (doubled with come-back); 0 or less
    // means nothing to generate.
    int MakeCircles(int rows, int columns, int size, int number, int repeat, bool direction,
                    bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeRhombus(int rows, int columns, int size, int number, int repeat, bool direction,
                    bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeFountain(int rows, int columns, int size, int drops, int repeat, bool direction,
                     bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeHeadlight(int rows, int columns, float halfAngle, bool direction, bool fade,
                      bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeBorderLines(int rows, int columns, int size, int number, bool direction, bool fade,
                        bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeRainbow(int rows, int columns, int size, int number, int repeat, bool direction,
                    bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeWave(int rows, int columns, int size, int number, int repeat, bool direction,
                 bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);
    int MakeWave2(int rows, int columns, int size, int number, int repeat, bool direction,
                  bool fade, bool comeBack, bool vertical, const std::vector<SColor>& colors);

    // The text entry: direction 0 still, 1 left and 2 right (horizontal
    // scroll), 3 up and 4 down (one word per line, vertical scroll).
    int MakeText(int rows, int columns, const QString& text, const QFont& font, int hOffset,
                 int vOffset, int direction, const SColor& textColor, const SColor& backColor);
    // The text drawn left-aligned and vertically centred on backColor into a
    // 5-6-5 image at least columns wide (and rows high unless tight).
    static QImage RenderText(int rows, int columns, const QString& text, const QFont& font,
                             const SColor& textColor, const SColor& backColor, bool tight);

    int GetFrameCount() const { return m_frameCount; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    // Frame f: rows x columns cells of 4 bytes (red, green, blue, white).
    const quint8* GetFrame(int f) const { return m_frames.data() + size_t(f) * m_cells * 4; }
    SColor GetCell(int f, int row, int column) const;

private:
    // Replaces the colours, frees the old frames and makes F (2F with
    // come-back) zero-filled ones; false when F is 0 or less.
    bool Begin(int rows, int columns, int size, int number, int repeat, int frames,
               bool comeBack, const std::vector<SColor>& colors);
    // Mirrors the first half into the second when come-back is on.
    void Finish(bool comeBack, int frames);
    quint8* Slot(int cursor, int frames, bool reverse);
    SColor Color(int i) const;
    SColor Band(float t, bool fade) const;
    SColor Band2(float t, bool fade) const;
    static SColor Blend(const SColor& x, const SColor& y, float f);
    static void Put(quint8* frame, int cell, const SColor& c);
    static SColor At(const quint8* frame, int cell);
    // Frame slot's row r from image line y (backColor outside the image),
    // the image's x = c + shift for cell c.
    void SampleRow(quint8* frame, int r, const QImage& image, int y, int shift,
                   const SColor& backColor) const;
    // The shared body of Wave and Wave 2: stripes across one axis.
    int Stripes(bool second, int rows, int columns, int size, int number, int repeat,
                bool direction, bool fade, bool comeBack, bool vertical,
                const std::vector<SColor>& colors);

    std::vector<quint8> m_frames;   // frame count x cells x 4 bytes
    int m_cursor = 0;
    int m_frameCount = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_cells = 0;
    int m_size = 0;
    int m_number = 0;
    int m_repeat = 0;
    std::vector<SColor> m_colors;
};
