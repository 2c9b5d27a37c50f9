/*
 * Shows the generator's colour tables as a grid with one cell per target, in row-major order, and
 * writes the same colours into the project's computed levels. Start maps each target to its
 * channels. Tick advances the step on the interval and blends the current and next steps.
 * PaintCells fills both the cached image and the levels, and paintEvent only copies the image.
 */
#include "TrichroPreviewWnd.h"

#include "EffectGenerator.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"

#include <QPainter>

#include <algorithm>

namespace {

const QRgb kIdle = qRgb(60, 60, 60);    // behind the cells, and the stopped picture

} // namespace

CTrichroPreviewWnd::CTrichroPreviewWnd(EffectGenerator* generator, bool intensityOnly,
                                       QWidget* parent)
    : QWidget(parent), m_generator(generator), m_intensityOnly(intensityOnly)
{
    setMinimumWidth(GridColumns() * kMinCell);
    setFixedHeight(20);
    // A tick may come before the first resize: it paints into this.
    Layout(GridColumns(), GridRows());
}

CTrichroPreviewWnd::~CTrichroPreviewWnd() = default;

int CTrichroPreviewWnd::GridColumns() const
{
    // Without a generator the grid has no columns, which makes PaintCells draw no cells.
    return m_generator ? m_generator->GetTargetCount() : 0;
}

void CTrichroPreviewWnd::Start(bool reset)
{
    if (m_running)
        return;
    const int steps = m_generator ? m_generator->GetStepCount() : 0;
    // Out-of-range steps are also reset, so a preview resumed after the tables shrank starts at 0
    // rather than reading past them.
    if (reset || m_current >= steps || m_next >= steps) {
        m_current = 0;
        m_next = steps > 1 ? 1 : 0;
        m_accumulated = 0;
    }
    // The channel map is rebuilt on every Start, so Restart picks up target changes made while
    // stopped.
    BuildLiveCells();
    m_running = true;
}

void CTrichroPreviewWnd::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    update();
}

void CTrichroPreviewWnd::BuildLiveCells()
{
    m_liveCells.clear();
    if (!m_generator)
        return;
    const auto& targets = m_generator->GetColorTargets();
    // One entry per target, so PaintCells indexes both by the same i; targets that cannot be
    // placed keep a default entry.
    m_liveCells.assign(targets.size(), SLiveCell());
    for (size_t i = 0; i < targets.size(); ++i) {
        const CFixture* f = targets[i]->m_fixture;
        const int cell = targets[i]->m_subIndex;
        if (!f || !f->m_profile || cell < 0)
            continue;
        const CProfile& p = *f->m_profile;
        SLiveCell& live = m_liveCells[i];
        // A channel outside the universe buffers is no place to write.
        auto place = [&](const CChannel* c) {
            if (!c || !f->IsChannelActive(c) || !g_project)
                return -1;
            // Example: address 10 and channel number 3 give channel 13 in the fixture's universe,
            // kept only if the project accepts it.
            const int channel = f->m_address + c->m_number;
            return g_project->IsValidChannel(f->m_universe, channel) ? channel : -1;
        };
        // Intensity-only previews drive the beam's dimmer; colour previews drive its red, green
        // and blue channels, plus white on profiles that have it.
        if (m_intensityOnly) {
            if (cell < p.m_beamDimmers.Count())
                live.dimmer = place(p.m_beamDimmers.m_channels[cell]);
        } else if (cell < p.m_beamColors.Count()) {
            live.red = place(p.m_beamColors.m_red[cell]);
            live.green = place(p.m_beamColors.m_green[cell]);
            live.blue = place(p.m_beamColors.m_blue[cell]);
            if (p.m_hasWhite)
                live.white = place(p.m_beamColors.m_white[cell]);
            live.subtractive = p.m_subtractive;
        }
        live.universe = f->m_universe;
    }
}

void CTrichroPreviewWnd::Layout(int columns, int rows)
{
    if (columns > 0 && rows > 0)
        m_cellSize = std::max(kMinCell, std::min(width() / columns, height() / rows));
    const int w = m_cellSize * std::max(0, columns);
    const int h = m_cellSize * std::max(0, rows);
    // A widget smaller than the grid shows its top left, never cells above or
    // left of the widget.
    m_drawRect = QRect(std::max(0, (width() - w) / 2), std::max(0, (height() - h) / 2), w, h);
    if (m_picture.size() != m_drawRect.size())
        m_picture = QImage(m_drawRect.size(), QImage::Format_RGB32);
    if (!m_running)
        m_picture.fill(kIdle);
}

void CTrichroPreviewWnd::resizeEvent(QResizeEvent*)
{
    Layout(GridColumns(), GridRows());
}

void CTrichroPreviewWnd::paintEvent(QPaintEvent*)
{
    if (m_drawRect.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(m_drawRect.topLeft(), m_picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_drawRect.adjusted(0, 0, -1, -1));
}

void CTrichroPreviewWnd::Tick(int elapsedMs)
{
    const int steps = m_generator ? m_generator->GetStepCount() : 0;
    if (!m_running || steps < 1)
        return;
    // Tables shortened under a running preview: carry on from the start.
    if (m_current >= steps || m_next >= steps) {
        m_current = 0;
        m_next = steps > 1 ? 1 : 0;
    }
    const int interval = std::max(1, m_interval);
    m_accumulated += elapsedMs;
    // At most one step is advanced per tick and the remainder is dropped, so a tick late by
    // several intervals still moves only one step.
    if (m_accumulated >= interval) {
        m_current = (m_current + 1) % steps;
        m_next = (m_current + 1) % steps;
        m_accumulated = 0;
    }
    // t runs from 0 to just below 1 across an interval: with a 120 ms interval and 60 ms
    // accumulated, t is 0.5.
    PaintCells(double(m_accumulated) / interval);
    update();
}

void CTrichroPreviewWnd::FillCell(int column, int row, QRgb rgb)
{
    const int x0 = column * m_cellSize;
    const int y0 = row * m_cellSize;
    const int x1 = std::min(x0 + m_cellSize, m_picture.width());
    const int y1 = std::min(y0 + m_cellSize, m_picture.height());
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        std::fill(line + x0, line + x1, rgb);
    }
}

void CTrichroPreviewWnd::PaintCells(double t)
{
    m_picture.fill(kIdle);
    const auto& targets = m_generator->GetColorTargets();
    const int columns = GridColumns();
    const int rows = GridRows();
    // Targets beyond the grid are neither drawn nor sent; with zero columns count is 0, so i %
    // columns is never reached.
    const int count = std::min(int(targets.size()), columns * rows);
    const int steps = m_generator->GetStepCount();
    const bool white = m_generator->HasWhite();
    const bool live = g_project && m_liveCells.size() == targets.size();
    const int cur = m_current;
    const int nxt = m_next;
    auto mix = [t, cur, nxt](const ByteTable& table) {
        // Example: current 100, next 200 and t 0.25 give int(50 + 75) = 125.
        return int(table[size_t(nxt)] * t + table[size_t(cur)] * (1 - t));
    };
    for (int i = 0; i < count; ++i) {
        const CEffectTarget& target = *targets[size_t(i)];
        // Targets whose tables are shorter than the step count stay idle and send nothing.
        if (int(target.m_red.size()) < steps)
            continue;
        const int r = mix(target.m_red);
        const int g = mix(target.m_green);
        const int b = mix(target.m_blue);
        FillCell(i % columns, i / columns, qRgb(r, g, b));
        if (!live)
            continue;
        const SLiveCell& cell = m_liveCells[size_t(i)];
        if (cell.universe < 0 || cell.universe >= int(g_project->m_computedLevels.size()))
            continue;
        auto& levels = g_project->m_computedLevels[size_t(cell.universe)];
        auto put = [&levels](int channel, int value) {
            if (channel >= 0)
                levels[size_t(channel)] = quint8(value);
        };
        if (m_intensityOnly) {
            // Intensity-only channels get the plain average of the blended red, green and blue.
            put(cell.dimmer, (r + g + b) / 3);
            continue;
        }
        if (cell.subtractive) {
            // Subtractive profiles take each colour inverted: 255 becomes 0 and 0 becomes 255.
            put(cell.red, 255 - r);
            put(cell.green, 255 - g);
            put(cell.blue, 255 - b);
        } else {
            put(cell.red, r);
            put(cell.green, g);
            put(cell.blue, b);
        }
        if (white)
            put(cell.white, mix(target.m_white));
    }
}
