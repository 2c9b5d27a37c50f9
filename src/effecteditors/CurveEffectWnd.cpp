/*
 * Edits a curve effect: one table row per channel of the presets' first profile, each with its own
 * curve record, plus a shared duration and precision. The constructor offers a new CCurveEffect to
 * the generator and fills each row's channel and per-target fixture list. The slots write the
 * edited value into the current row's SCurveRecord and call Update, which regenerates and copies
 * the generator's tables into that row. m_busy is set while the editor sets its own controls, so
 * their signals return early in the slots. Checking a row saves the computed levels it drives and
 * unchecking restores them, and UpdateFromEffect writes interpolated table values of checked rows
 * on each tick.
 */
#include "CurveEffectWnd.h"

#include "CurveChannels.h"
#include "DrawCurveCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Matrix.h"
#include "OVSlider.h"
#include "OVTimeEdit.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum : int {
    kTextDuration = 37,
    kTextPhasing = 127,
    kTextPrecision = 188,
    kTextCurve = 210,
};

// Shape names in shape order: Sinus, Square, Triangle, Pulse.
constexpr int kShapeTexts[4] = {213, 211, 212, 214};
// In UpdateFromEffect each whole step moves the position by kSamples / stepCount. At precision 1
// (25 steps) that is 8 samples per step.
constexpr int kSamples = 200;               // entries of a generated curve
// Floor of the duration in ms applied by OnTimeChanged.
constexpr int kMinDuration = 40;
// OnDirectionChanged raises a smaller phase spread to this when a direction other than the centre
// is chosen.
constexpr int kDirectionPhi = 20;           // least spread that makes a direction show
// Property holding the row index on each row's checkbox, read back by OnCheckCurve through
// sender().
const char kRowProperty[] = "curveindex";

// Precision 1, 2 and 3 give 25, 50 and 100 steps. Every other value, 4 included, gives 200.
int StepCountOf(int precision)
{
    switch (precision) {
    case 1: return 25;
    case 2: return 50;
    case 3: return 100;
    default: return 200;
    }
}

} // namespace

CCurveEffectWnd::CCurveEffectWnd(EffectGenerator* generator, CMatrix* matrix, QWidget* parent)
    : CEffectWnd(generator, parent)
{
    m_busy = true;
    ResetPreview();
    // Snapshot of the computed levels. When there is no project it stays empty, and
    // SaveOrRestore's universe check then skips every channel.
    if (g_project)
        m_saved = g_project->m_computedLevels;

    m_table = new QTableWidget(0, 2, this);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are built before the effect because m_rowCount sizes the CCurveEffect record.
    BuildRows();

    auto* record = new CCurveEffect(m_generator->GetTargetCount(), false, m_rowCount, 10000);
    // When the generator refuses the record, m_effect stays null. Every slot and Update then
    // returns early, while the controls are still shown.
    m_effect = m_generator->SetEffect(record, EffectGenerator::kModeCurve) ? record : nullptr;
    if (m_effect && matrix) {
        m_effect->m_matrixLayout = true;
        // A curve drives whole fixtures (every beam alike): its targets are
        // the fixture grid, not the cells of their beams.
        m_generator->SetMatrixSize(matrix->m_rows, matrix->m_columns);
    }
    if (m_effect) {
        const auto& fixtures = m_generator->GetTargetFixtures();
        const auto& subs = m_generator->GetTargetSubIndices();
        for (int row = 0; row < m_rowCount; ++row) {
            CChannel* channel = m_rowChannels[size_t(row)];
            m_effect->m_channels[size_t(row)] = channel;
            auto& targets = m_effect->m_rowTargets[size_t(row)];
            targets.resize(size_t(m_generator->GetTargetCount()));
            for (size_t t = 0; t < targets.size(); ++t) {
                // Targets beyond the generator's fixture list get a null fixture, which
                // SaveOrRestore and UpdateFromEffect skip.
                targets[t].fixture = t < fixtures.size() ? fixtures[t] : nullptr;
                targets[t].subIndex = t < subs.size() ? subs[t] : 0;
            }
            // A row counts as fine only when its channel is the coarse half with a 16-bit partner.
            // Update then also copies the fine tables for it.
            m_effect->m_curves[size_t(row)].fine = channel->m_msb && channel->m_partner16;
        }
    }

    m_shape = new QComboBox(this);
    for (int text : kShapeTexts)
        m_shape->addItem(GetText(text));
    m_curve = new CDrawCurveCtrl(this);
    auto makeFader = [this](const char* caption, int lo, int hi) {
        auto* fader = new CSliderCtrl(QString::fromLatin1(caption), this);
        fader->SetRange(lo, hi);
        return fader;
    };
    m_phi = makeFader("Phi", 0, 100);
    m_precision = makeFader("Prec.", 1, 4);
    m_amplitude = makeFader("Ampli", 0, 510);
    m_phase = makeFader("Phase", 0, 100);
    m_ratio = makeFader("Ratio", 1, 100);
    m_offset = makeFader("Offset", 0, 255);
    if (m_effect) {
        m_precision->SetValue(m_effect->m_precision);
        m_curve->SetStepCount(m_effect->m_stepCount);
    }

    auto* curveGroup = new QGroupBox(GetText(kTextCurve), this);
    auto* curveColumn = new QVBoxLayout(curveGroup);
    curveColumn->addWidget(m_shape);
    curveColumn->addWidget(m_curve);
    auto* curveFaders = new QHBoxLayout;
    for (CSliderCtrl* fader : {m_amplitude, m_phase, m_ratio, m_offset})
        curveFaders->addWidget(fader);
    curveColumn->addLayout(curveFaders, 1);

    auto* durationGroup = new QGroupBox(GetText(kTextDuration), this);
    m_time = new COVTimeEdit(durationGroup);
    if (m_effect)
        m_time->SetTime(QTime(0, 0).addMSecs(m_effect->m_duration));
    (new QVBoxLayout(durationGroup))->addWidget(m_time);

    auto* phasingGroup = new QGroupBox(GetText(kTextPhasing), this);
    auto* phasingRow = new QHBoxLayout(phasingGroup);
    phasingRow->addWidget(m_phi);
    if (m_effect && m_effect->m_matrixLayout) {
        // With no rows the control starts from direction 0.
        m_direction = new CFullDirectionCtrl(m_rowCount > 0 ? m_effect->m_curves[0].direction : 0, phasingGroup);
        phasingRow->addWidget(m_direction, 0, Qt::AlignTop);
        connect(m_direction, &CFullDirectionCtrl::dirChanged, this, &CCurveEffectWnd::OnDirectionChanged);
    }
    auto* precisionGroup = new QGroupBox(GetText(kTextPrecision), this);
    (new QVBoxLayout(precisionGroup))->addWidget(m_precision, 0, Qt::AlignHCenter);

    m_table->setColumnWidth(0, matrix ? 115 : 155);
    m_table->setColumnWidth(1, 24);
    m_table->setFixedWidth(m_table->columnWidth(0) + m_table->columnWidth(1) + 2 * m_table->frameWidth());

    // Two rows, so the editor fits the effects window's width.
    auto* channels = new QVBoxLayout;
    channels->addWidget(m_table, 1);
    channels->addWidget(durationGroup);
    auto* upper = new QHBoxLayout;
    upper->addLayout(channels);
    upper->addWidget(curveGroup);
    upper->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(phasingGroup);
    lower->addWidget(precisionGroup);
    lower->addStretch();
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(upper, 1);
    rows->addLayout(lower);

    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CCurveEffectWnd::OnSelChanged);
    connect(m_shape, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CCurveEffectWnd::OnCurveChanged);
    connect(m_phi, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnPhiChanged);
    connect(m_precision, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnPrecChanged);
    connect(m_amplitude, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnAmpliChanged);
    connect(m_phase, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnPhaseChanged);
    connect(m_ratio, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnRatioChanged);
    connect(m_offset, &CSliderCtrl::valueChanged, this, &CCurveEffectWnd::OnOffsetChanged);
    connect(m_time, &COVTimeEdit::timeChanged, this, &CCurveEffectWnd::OnTimeChanged);
    if (m_rowCount > 0)
        m_table->setCurrentCell(0, 0);
    m_busy = false;
    // The first row is shown (and its curve generated) as a click would.
    OnSelChanged();
}

CCurveEffectWnd::~CCurveEffectWnd() = default;

// Rows come in this order: the first red, green and blue of the colour groups and the first
// non-null white; then the first pan/tilt pair; then every non-LSB channel of the profile. None of
// these steps checks the rows already added, so a channel can appear in more than one row.
void CCurveEffectWnd::BuildRows()
{
    if (!g_project)
        return;
    const CPresetsState& state = g_project->m_presets;
    CProfile* profile = const_cast<CProfile*>(state.m_firstProfile);
    if (!profile)
        return;
    if (state.m_perBeamColor) {
        const CColorGroups& colors = profile->GetColorGroups(false);
        if (colors.Count() > 0) {
            AddRow(colors.m_red[0]);
            AddRow(colors.m_green[0]);
            AddRow(colors.m_blue[0]);
        }
        for (CChannel* white : colors.m_white)
            if (white) {
                AddRow(white);
                break;
            }
    }
    if (state.m_perBeamPanTilt) {
        const CPanTiltPairs& pairs = profile->GetPanTiltPairs(false);
        if (pairs.Count() > 0) {
            AddRow(pairs.m_pan[0]);
            AddRow(pairs.m_tilt[0]);
        }
    }
    if (state.m_sameProfile)
        for (int i = 0; i < profile->GetChannelCount(); ++i) {
            CChannel* c = profile->GetChannel(i);
            if (c && !c->m_lsb)
                AddRow(c);
        }
}

void CCurveEffectWnd::AddRow(CChannel* channel)
{
    if (!channel)
        return;
    // The row index is the count before the increment, so the table row, m_rowChannels and the
    // checkbox property all share one index.
    const int row = m_rowCount++;
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(channel->m_name));
    auto* check = new QCheckBox(m_table);
    check->setProperty(kRowProperty, row);
    m_table->setCellWidget(row, 1, check);
    connect(check, &QCheckBox::stateChanged, this, &CCurveEffectWnd::OnCheckCurve);
    m_rowChannels.push_back(channel);
}

QCheckBox* CCurveEffectWnd::RowCheck(int row) const
{
    return qobject_cast<QCheckBox*>(m_table->cellWidget(row, 1));
}

void CCurveEffectWnd::ResetPreview()
{
    m_current = 0;
    m_next = 1;
    m_position = 0;
    m_elapsed = 0;
}

// Regenerates, then copies the generator's coarse tables (and fine tables for a fine row) into the
// current row's targets, only as far as both lists reach. With redraw set it also redraws the
// curve. The preview restarts when asked to or when m_next lies past the new step count.
void CCurveEffectWnd::Update(bool redraw, bool reset)
{
    if (!m_effect)
        return;
    const int row = m_effect->m_currentRow;
    if (row < 0 || row >= m_rowCount)
        return;
    m_generator->Regenerate();
    const bool fine = m_effect->m_curves[size_t(row)].fine;
    auto& rowTargets = m_effect->m_rowTargets[size_t(row)];
    const auto& targets = m_generator->GetCurveTargets();
    for (size_t t = 0; t < rowTargets.size() && t < targets.size(); ++t) {
        rowTargets[t].coarse = targets[t]->coarse;
        if (fine)
            rowTargets[t].fine = targets[t]->fine;
    }
    if (!redraw)
        return;
    m_curve->Redraw();
    if (reset || m_next >= m_generator->GetStepCount())
        ResetPreview();
}

// Each checked row is made current in turn, because Update only copies the current row's tables.
// The original row is restored last and is the only one redrawn, honouring reset.
void CCurveEffectWnd::UpdateAll(bool reset)
{
    if (!m_effect)
        return;
    const int current = m_effect->m_currentRow;
    for (int row = 0; row < m_rowCount; ++row) {
        if (!m_effect->m_checked[size_t(row)])
            continue;
        m_effect->m_currentRow = row;
        Update(false, false);
    }
    m_effect->m_currentRow = current;
    Update(true, reset);
}

void CCurveEffectWnd::OnCurveChanged(int shape)
{
    if (m_busy || !m_effect || m_rowCount == 0)
        return;
    SCurveRecord& c = m_effect->m_curves[size_t(m_effect->m_currentRow)];
    c.shape = shape;
    // The ratio fader's value is stored along with the shape.
    c.ratio = float(m_ratio->Value());
    Update(true, false);
}

void CCurveEffectWnd::OnTimeChanged(const QTime& t)
{
    if (m_busy || !m_effect)
        return;
    // Hours are ignored: 1:02:03.004 counts as 123004 ms. The step time is the duration divided by
    // the step count, so 10000 ms over 200 steps gives 50 ms per step.
    const int ms = (t.minute() * 60 + t.second()) * 1000 + t.msec();
    m_effect->m_duration = qMax(kMinDuration, ms);
    m_effect->m_stepTime = float(m_effect->m_duration) / float(m_effect->m_stepCount);
}

void CCurveEffectWnd::OnSelChanged()
{
    if (m_busy || !m_effect || m_rowCount == 0)
        return;
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_rowCount)
        return;
    // The row's values are pushed into the controls under m_busy, so their change signals neither
    // write back nor regenerate.
    m_busy = true;
    m_effect->m_currentRow = row;
    const SCurveRecord& c = m_effect->m_curves[size_t(row)];
    m_shape->setCurrentIndex(c.shape);
    m_phi->SetValue(c.phaseSpread);
    m_amplitude->SetValue(c.amplitude);
    m_phase->SetValue(c.phase);
    m_ratio->SetValue(int(c.ratio));
    m_offset->SetValue(c.offset);
    if (m_direction)
        m_direction->SetDirection(c.direction);
    m_curve->SetSamples(m_effect->m_samples[size_t(row)].data());
    const auto& targets = m_effect->m_rowTargets[size_t(row)];
    // A row whose first target already has a coarse table is only redrawn; otherwise its tables
    // are generated now and the preview restarts.
    const bool generated = !targets.empty() && !targets[0].coarse.empty();
    m_busy = false;
    if (generated)
        m_curve->Redraw();
    else
        Update(true, true);
    m_curve->ShowMarker(m_effect->m_checked[size_t(row)]);
}

// For each fixture of the row, every channel ForEachCurveChannel yields is addressed at fixture
// address plus channel number. The copy is skipped when that address is invalid or its universe
// lies beyond the snapshot.
void CCurveEffectWnd::SaveOrRestore(int row, bool save)
{
    if (!g_project || row < 0 || row >= m_rowCount)
        return;
    const CChannel* channel = m_rowChannels[size_t(row)];
    auto& levels = g_project->m_computedLevels;
    for (const SCurveTarget& target : m_effect->m_rowTargets[size_t(row)]) {
        if (!target.fixture)
            continue;
        const CFixture& fixture = *target.fixture;
        auto copy = [&](const CChannel* c) {
            if (!c)
                return;
            const int u = fixture.m_universe;
            const int a = fixture.m_address + c->m_number;
            if (!g_project->IsValidChannel(u, a) || size_t(u) >= m_saved.size())
                return;
            if (save)
                m_saved[size_t(u)][size_t(a)] = levels[size_t(u)][size_t(a)];
            else
                levels[size_t(u)][size_t(a)] = m_saved[size_t(u)][size_t(a)];
        };
        ForEachCurveChannel(fixture, *channel, [&](const CChannel* coarse, const CChannel* fine) {
            copy(coarse);
            copy(fine);
        });
    }
}

void CCurveEffectWnd::OnCheckCurve(int state)
{
    if (m_busy || !m_effect || !sender())
        return;
    const int row = sender()->property(kRowProperty).toInt();
    if (row < 0 || row >= m_rowCount)
        return;
    const bool changed = row != m_effect->m_currentRow;
    if (changed)
        m_effect->m_currentRow = row;
    const bool on = state == Qt::Checked;
    // Checking saves the levels about to be overwritten, and unchecking writes them back.
    SaveOrRestore(row, on);
    // Set before the cell is selected, so OnSelChanged's ShowMarker sees the new state.
    m_effect->m_checked[size_t(row)] = on;
    if (!changed) {
        // On the current row the marker goes back to the start and is shown or hidden directly.
        m_curve->SetMarker(0);
        m_curve->ShowMarker(on);
    } else {
        m_table->setCurrentCell(row, 0);
    }
}

void CCurveEffectWnd::OnDirectionChanged(eFullDirection d)
{
    if (m_busy || !m_effect || m_rowCount == 0)
        return;
    SCurveRecord& c = m_effect->m_curves[size_t(m_effect->m_currentRow)];
    c.direction = d;
    // The fader is set under m_busy so that OnPhiChanged does not regenerate a second time before
    // the Update below.
    if (d != eFullCenter && c.phaseSpread < kDirectionPhi) {
        c.phaseSpread = kDirectionPhi;
        m_busy = true;
        m_phi->SetValue(kDirectionPhi);
        m_busy = false;
    }
    Update(true, false);
}

void CCurveEffectWnd::OnPhiChanged(int v) { SetCurveField(&SCurveRecord::phaseSpread, v); }

// OnPhiChanged, OnAmpliChanged, OnPhaseChanged and OnOffsetChanged pass the int member they edit.
// A value equal to the stored one returns without regenerating.
void CCurveEffectWnd::SetCurveField(int SCurveRecord::*field, int v)
{
    // Spin box and slider both report one change: regenerate once.
    if (m_busy || !m_effect || m_rowCount == 0)
        return;
    SCurveRecord& c = m_effect->m_curves[size_t(m_effect->m_currentRow)];
    if (c.*field == v)
        return;
    c.*field = v;
    Update(true, false);
}

void CCurveEffectWnd::OnPrecChanged(int p)
{
    if (m_busy || !m_effect || p == m_effect->m_precision)
        return;
    m_effect->m_precision = p;
    // Worked example: precision 2 gives 50 steps, so a 10000 ms duration makes 200 ms per step.
    m_effect->m_stepCount = StepCountOf(p);
    m_effect->m_stepTime = float(m_effect->m_duration) / float(m_effect->m_stepCount);
    m_curve->SetStepCount(m_effect->m_stepCount);
    // Every checked row's tables depend on the step count, so all of them are regenerated and the
    // preview restarts.
    UpdateAll(true);
}

void CCurveEffectWnd::OnAmpliChanged(int v) { SetCurveField(&SCurveRecord::amplitude, v); }

void CCurveEffectWnd::OnPhaseChanged(int v) { SetCurveField(&SCurveRecord::phase, v); }

// Kept apart from SetCurveField because the ratio is stored as a float.
void CCurveEffectWnd::OnRatioChanged(int v)
{
    if (m_busy || !m_effect || m_rowCount == 0)
        return;
    SCurveRecord& c = m_effect->m_curves[size_t(m_effect->m_currentRow)];
    if (c.ratio == float(v))
        return;
    c.ratio = float(v);
    Update(true, false);
}

void CCurveEffectWnd::OnOffsetChanged(int v) { SetCurveField(&SCurveRecord::offset, v); }

void CCurveEffectWnd::UpdateFromEffect(int elapsedMs)
{
    // Runs on the 25 ms tick: reads the row tables and writes levels only.
    if (m_busy || !m_effect || !g_project)
        return;
    const int steps = m_generator->GetStepCount();
    const float stepTime = m_effect->m_stepTime;
    if (steps < 1 || stepTime <= 0)
        return;
    // Whole elapsed steps are taken off and the remainder kept. With 50 ms steps and 130 ms
    // accumulated, k is 2 and 30 ms remain. At 200 steps the position moves 2 samples; at 25 steps
    // it moves 16.
    m_elapsed += float(elapsedMs);
    if (m_elapsed >= stepTime) {
        const int k = int(m_elapsed / stepTime);
        m_elapsed -= float(k) * stepTime;
        const float advance = float(k) * (float(kSamples) / float(m_effect->m_stepCount));
        m_position += advance;
        // Wraps to the start when the position reaches the generator's step count. m_next also
        // wraps to 0 when one more advance would pass it.
        if (m_position >= float(steps))
            m_position = 0;
        m_current = int(m_position);
        m_next = int(m_position + advance);
        if (m_next >= steps)
            m_next = 0;
    }
    // Weight of the next entry in the interpolation: the fraction of the current step already
    // elapsed.
    const float f = m_elapsed / stepTime;
    const size_t cur = size_t(m_current);
    const size_t nxt = size_t(m_next);
    auto& levels = g_project->m_computedLevels;
    for (int row = 0; row < m_rowCount; ++row) {
        if (!m_effect->m_checked[size_t(row)])
            continue;
        const CChannel* channel = m_rowChannels[size_t(row)];
        const bool fineRow = m_effect->m_curves[size_t(row)].fine;
        for (const SCurveTarget& target : m_effect->m_rowTargets[size_t(row)]) {
            // Fixtures that are null, not selected, or whose table is too short for both indexes
            // are left untouched.
            if (!target.fixture || !target.fixture->IsSelected() || target.coarse.size() <= qMax(cur, nxt))
                continue;
            const CFixture& fixture = *target.fixture;
            const bool fineTable = fineRow && target.fine.size() > qMax(cur, nxt);
            auto put = [&](const CChannel* c, int value) {
                const int u = fixture.m_universe;
                const int a = fixture.m_address + c->m_number;
                if (g_project->IsValidChannel(u, a))
                    levels[size_t(u)][size_t(a)] = quint8(value);
            };
            ForEachCurveChannel(fixture, *channel, [&](const CChannel* coarse, const CChannel* fine) {
                if (fine && fineTable) {
                    // Coarse and fine are joined into one 16-bit value, interpolated, then split.
                    // Entries (18,0) and (20,0), values 4608 and 5120, at f 0.5 give 4864, written
                    // as coarse 19 and fine 0.
                    const int v0 = target.coarse[cur] * 256 + target.fine[cur];
                    const int v1 = target.coarse[nxt] * 256 + target.fine[nxt];
                    const int v = int(float(v1) * f + float(v0) * (1 - f));
                    put(coarse, v >> 8);
                    put(fine, v & 255);
                } else {
                    // Without fine tables only the coarse channel is written, and any fine channel
                    // keeps its level.
                    put(coarse, int(float(target.coarse[cur]) * (1 - f) + float(target.coarse[nxt]) * f));
                }
            });
        }
    }
    if (m_curve->IsMarkerShown()) {
        // After m_next wraps to 0, kSamples is used as the end, so the marker keeps moving right.
        // With current 192, next 0 and f 0.5 it lands at 196.
        const int x = int(float((m_next > 0 ? m_next : kSamples) - m_current) * f + float(m_current));
        m_curve->SetMarker(x);
    }
}
