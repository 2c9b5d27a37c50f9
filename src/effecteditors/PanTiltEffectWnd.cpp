/*
 * Builds and drives the pan/tilt effect editor: a tool bar of play, direction and grid-mode
 * actions, a path panel, shape buttons, step and total times, and phase and precision faders. The
 * constructor hands a new CPanTiltEffect to the generator; if it is refused, m_effect stays null
 * and most handlers return at once. Each parameter change goes through Apply, which regenerates at
 * once while the preview runs and otherwise sets m_pending so Play regenerates before starting.
 * m_busy keeps the handlers from reacting to values the code itself writes into its widgets.
 */
#include "PanTiltEffectWnd.h"

#include "EditShell.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "OVSlider.h"
#include "OVTimeEdit.h"
#include "PanTiltWnd.h"
#include "Project.h"
#include "ScenePictures.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stands outside the anonymous
// one below.
static void RegisterPanTiltEffectPictures()
{
    Q_INIT_RESOURCE(pantilt_effect_images);
}

namespace {

// Indices passed to GetText for the captions and tool tips of the editor's controls.
enum : int {
    kTextStep = 29,
    kTextDuration = 37,
    kTextAdd = 38,
    kTextRemove = 42,
    kTextPlay = 50,
    kTextDefault = 57,
    kTextRandom = 121,
    kTextLines = 122,
    kTextCurves = 123,
    kTextType = 124,
    kTextPhasing = 127,
    kTextTotal = 128,
    kTextMove = 129,
    kTextSwitchDirection = 130,
    kTextSelectStart = 131,
    kTextPrecision = 188,
};

// Step length put in place when the step edit is set to zero.
constexpr int kMinStepMs = 40;
// The time edit has no hour field: a longer cycle shows as its largest value.
const QTime kLongestShown(0, 59, 59, 960);

QIcon Icon(const QString& path)
{
    // The function-local static runs the registration once, on the first icon asked for, before
    // any resource path is resolved; the comma expression exists only to give it a value.
    static const bool registered = (RegisterPanTiltEffectPictures(), ScenePicture(QStringLiteral("Icons/Play.png")), true);
    Q_UNUSED(registered)
    return QIcon(QStringLiteral(":/Orvane/Images/") + path);
}

// Clamps long times to kLongestShown. For example, 1500 ms gives 00:00:01.500, while 3,600,000 ms
// is past 3,599,960 and shows 59:59.960. The int cast therefore only ever sees values below that
// limit.
QTime TimeOfMs(qint64 ms)
{
    if (ms >= QTime(0, 0).msecsTo(kLongestShown))
        return kLongestShown;
    return QTime(0, 0).addMSecs(int(ms));
}

} // namespace

CPanTiltEffectWnd::CPanTiltEffectWnd(EffectGenerator* generator, QWidget* parent)
    : CEffectWnd(generator, parent)
{
    // Held true while the faders and edits get their first values, so their change signals do not
    // reach Apply.
    m_busy = true;
    const bool fine = g_project && g_project->m_presets.m_panTilt16Bit;
    auto* record = new CPanTiltEffect(m_generator->GetTargetCount(), fine);
    if (m_generator->SetEffect(record, EffectGenerator::kModePanTilt))
        m_effect = record;
    else   // refused records are deleted: work on a stand-alone one
        m_effect = nullptr;

    // The panel gets the generator only when the record was accepted; otherwise it works without
    // one.
    m_panel = new CPanTiltWnd(fine, false, m_effect ? m_generator : nullptr, this);
    if (m_effect)
        m_panel->SetPreviewStepTime(m_effect->m_stepTime);
    connect(m_panel, &CPanTiltWnd::posChanged, this, &CPanTiltEffectWnd::OnPanTiltChanged);
    // Points added, removed or moved in a box change the tables as a
    // parameter does (the steps written from them too).
    connect(m_panel, &CPanTiltWnd::pathEdited, this, [this] { Apply(); });

    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_playAct = m_toolBar->addAction(Icon(QStringLiteral("Icons/Play.png")), GetText(kTextPlay), this,
                                     &CPanTiltEffectWnd::Play);
    // A true m_direction shows the right-pointing icon; SwitchDirection keeps the same mapping.
    const bool backwards = m_effect && m_effect->m_direction;
    m_directionAct = m_toolBar->addAction(
        Icon(backwards ? QStringLiteral("Icons/DirRight.png") : QStringLiteral("Icons/DirLeft.png")),
        GetText(kTextSwitchDirection), this, &CPanTiltEffectWnd::SwitchDirection);
    m_toolBar->addSeparator();
    struct Mode { int text; const char* icon; void (CPanTiltEffectWnd::*slot)(); };
    const Mode modes[5] = {
        {kTextDefault, "DefaultMode.png", &CPanTiltEffectWnd::DefaultMode},
        {kTextSelectStart, "StartMode.png", &CPanTiltEffectWnd::StartMode},
        {kTextMove, "MoveMode.png", &CPanTiltEffectWnd::MoveMode},
        {kTextAdd, "AddMode.png", &CPanTiltEffectWnd::AddMode},
        {kTextRemove, "RemoveMode.png", &CPanTiltEffectWnd::RemoveMode},
    };
    // ChooseMode checks action i when the mode equals i, so this order must match the grid's mode
    // values.
    for (int i = 0; i < 5; ++i) {
        m_modeActs[i] = m_toolBar->addAction(Icon(QStringLiteral("Icons/") + QLatin1String(modes[i].icon)),
                                             GetText(modes[i].text), this, modes[i].slot);
        m_modeActs[i]->setCheckable(true);
    }
    m_modeActs[0]->setChecked(true);
    m_toolBar->addSeparator();
    // Sets only the panel's grid precision. The effect record and its steps are not touched.
    m_gridPrecision = new COVSlider(Qt::Horizontal, m_toolBar);
    m_gridPrecision->setRange(1, 10);
    m_gridPrecision->setValue(m_panel->GetPrecision());
    m_gridPrecision->setFixedWidth(100);
    m_toolBar->addWidget(m_gridPrecision);
    connect(m_gridPrecision, &QSlider::valueChanged, this, &CPanTiltEffectWnd::OnPanTiltPrecValueChanged);

    auto* duration = new QGroupBox(GetText(kTextDuration), this);
    duration->setFixedHeight(100);
    m_stepEdit = new COVTimeEdit(duration);
    m_totalEdit = new COVTimeEdit(duration);
    // Read-only display; ShowTotal writes it.
    m_totalEdit->setEnabled(false);
    auto* durationGrid = new QGridLayout(duration);
    durationGrid->addWidget(new QLabel(GetText(kTextStep), duration), 0, 0);
    durationGrid->addWidget(m_stepEdit, 0, 1);
    durationGrid->addWidget(new QLabel(GetText(kTextTotal), duration), 1, 0);
    durationGrid->addWidget(m_totalEdit, 1, 1);
    if (m_effect)
        m_stepEdit->SetTime(TimeOfMs(m_effect->m_stepTime));
    connect(m_stepEdit, &COVTimeEdit::timeChanged, this, &CPanTiltEffectWnd::OnTimeChanged);

    auto* type = new QGroupBox(GetText(kTextType), this);
    auto* typeColumn = new QVBoxLayout(type);
    struct Shape { int shape; int text; const char* icon; void (CPanTiltEffectWnd::*slot)(bool); };
    const Shape shapes[3] = {
        {1, kTextLines, "PTLine.png", &CPanTiltEffectWnd::OnClickedLines},
        {2, kTextCurves, "PTCurve.png", &CPanTiltEffectWnd::OnClickedCurves},
        {0, kTextRandom, "PTRandom.png", &CPanTiltEffectWnd::OnClickedRandom},
    };
    for (const Shape& s : shapes) {
        auto* button = new QPushButton(Icon(QStringLiteral("Effects/") + QLatin1String(s.icon)),
                                       GetText(s.text), type);
        button->setIconSize(QSize(32, 32));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setChecked(m_effect && m_effect->m_shape == s.shape);
        typeColumn->addWidget(button);
        connect(button, &QPushButton::clicked, this, s.slot);
        // The buttons are indexed by shape value (0 random, 1 lines, 2 curves), not by their order
        // in the column. Auto-exclusive buttons in the same group box uncheck each other.
        m_shapeButtons[s.shape] = button;
    }

    auto makeFader = [this](const char* caption, int lo, int hi, int value) {
        auto* fader = new CSliderCtrl(QString::fromLatin1(caption), this);
        fader->SetRange(lo, hi);
        fader->SetValue(value);
        return fader;
    };
    auto* phasing = new QGroupBox(GetText(kTextPhasing), this);
    // Without a record, the faders start at 0 for phase and 2 for precision.
    m_phi = makeFader("Phi", 0, 100, m_effect ? m_effect->m_phase : 0);
    (new QVBoxLayout(phasing))->addWidget(m_phi, 0, Qt::AlignHCenter);
    auto* precision = new QGroupBox(GetText(kTextPrecision), this);
    m_precision = makeFader("Prec.", 1, 10, m_effect ? m_effect->m_precision : 2);
    (new QVBoxLayout(precision))->addWidget(m_precision, 0, Qt::AlignHCenter);
    connect(m_phi, &CSliderCtrl::valueChanged, this, &CPanTiltEffectWnd::OnPhiSliderMoved);
    connect(m_precision, &CSliderCtrl::valueChanged, this, &CPanTiltEffectWnd::OnPrecValueChanged);

    // The type at the left of the tool bar and the panel, the times and the
    // faders below: side by side they would not fit the effects window.
    auto* right = new QVBoxLayout;
    right->addWidget(m_toolBar);
    right->addWidget(m_panel);
    right->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addWidget(type, 0, Qt::AlignTop);
    upper->addLayout(right);
    upper->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(duration, 0, Qt::AlignTop);
    lower->addWidget(phasing);
    lower->addWidget(precision);
    lower->addStretch();
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(upper);
    rows->addLayout(lower, 1);
    // Called while m_busy is still set, so filling the total edit triggers no handler.
    ShowTotal();
    m_busy = false;
}

CPanTiltEffectWnd::~CPanTiltEffectWnd() = default;

void CPanTiltEffectWnd::UpdateFromEffect(int elapsedMs)
{
    if (m_running)
        m_panel->OnPreviewTick(elapsedMs);
}

void CPanTiltEffectWnd::Apply()
{
    if (m_running) {
        // Cleared during Regenerate so an UpdateFromEffect call arriving meanwhile does not tick
        // the panel.
        m_running = false;
        m_generator->Regenerate();
        m_running = true;
    } else {
        // Stopped: the regeneration waits until Play.
        m_pending = true;
    }
    ShowTotal();
}

void CPanTiltEffectWnd::ShowTotal()
{
    if (!m_effect)
        return;
    const bool was = m_busy;
    m_busy = true;
    // Total is step time times sample count, computed in 64 bits. For example, 120 ms × 50 samples
    // gives 6000 ms, shown as 00:00:06.000.
    m_totalEdit->SetTime(TimeOfMs(qint64(m_effect->m_stepTime) * m_effect->m_sampleCount));
    // Restores the earlier value rather than clearing it, so the call can run inside the
    // constructor's busy section.
    m_busy = was;
}

void CPanTiltEffectWnd::Play()
{
    if (!m_effect)
        return;
    // Play toggles: while running it stops the preview and puts back the Play icon.
    if (m_running) {
        m_panel->StopPreview();
        m_running = false;
        m_playAct->setIcon(Icon(QStringLiteral("Icons/Play.png")));
        return;
    }
    if (m_pending) {
        // Applies changes made while stopped before the preview starts.
        m_generator->Regenerate();
        m_pending = false;
    }
    m_panel->StartPreview(true);
    m_running = true;
    m_playAct->setIcon(Icon(QStringLiteral("Icons/Stop.png")));
}

void CPanTiltEffectWnd::SwitchDirection()
{
    if (!m_effect)
        return;
    m_effect->m_direction = !m_effect->m_direction;
    m_directionAct->setIcon(Icon(m_effect->m_direction ? QStringLiteral("Icons/DirRight.png")
                                                       : QStringLiteral("Icons/DirLeft.png")));
    Apply();
}

void CPanTiltEffectWnd::ChooseMode(int mode)
{
    // Mode actions are not in an action group; exclusivity is kept here by checking only the
    // chosen one.
    m_panel->Grid()->SetMode(mode);
    for (int i = 0; i < 5; ++i)
        m_modeActs[i]->setChecked(i == mode);
}

void CPanTiltEffectWnd::DefaultMode() { ChooseMode(CPanTiltGrid::kModeDefault); }
void CPanTiltEffectWnd::StartMode() { ChooseMode(CPanTiltGrid::kModeStart); }
void CPanTiltEffectWnd::MoveMode() { ChooseMode(CPanTiltGrid::kModeMove); }
void CPanTiltEffectWnd::AddMode() { ChooseMode(CPanTiltGrid::kModeAdd); }
void CPanTiltEffectWnd::RemoveMode() { ChooseMode(CPanTiltGrid::kModeRemove); }

void CPanTiltEffectWnd::OnPanTiltPrecValueChanged(int v)
{
    m_panel->SetPrecision(v);
}

void CPanTiltEffectWnd::OnClickedLines(bool) { ChoosePoints(1); }
void CPanTiltEffectWnd::OnClickedCurves(bool) { ChoosePoints(2); }
void CPanTiltEffectWnd::OnClickedRandom(bool) { ChoosePoints(0); }

void CPanTiltEffectWnd::ChoosePoints(int shape)
{
    if (!m_effect)
        return;
    // The shape is stored before the dialog. A cancelled dialog keeps it in the record, with no
    // path reset or Apply.
    m_effect->m_shape = shape;
    const int title = shape == 1 ? kTextLines : (shape == 2 ? kTextCurves : kTextRandom);
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setWindowTitle(GetText(title));
    dialog.setLabelText(tr("Nb pts :"));
    // Point count from 2 to 10, offered at 4.
    dialog.setIntRange(2, 10);
    dialog.setIntStep(1);
    dialog.setIntValue(4);
    if (EditShell().Exec(&dialog) != QDialog::Accepted)
        return;
    m_effect->m_pointCount = dialog.intValue();
    // The path is rebuilt from the new shape and count before the steps are regenerated.
    m_panel->ResetPath();
    Apply();
}

void CPanTiltEffectWnd::OnPhiSliderMoved(int v)
{
    // Equal values, including those echoed back from programmatic SetValue, cause no regeneration.
    if (m_busy || !m_effect || v == m_effect->m_phase)
        return;
    m_effect->m_phase = v;
    Apply();
}

void CPanTiltEffectWnd::OnPrecValueChanged(int v)
{
    if (m_busy || !m_effect || v == m_effect->m_precision)
        return;
    m_effect->m_precision = v;
    // The panel redraws its path at the new precision before Apply regenerates.
    m_panel->UpdatePath(false);
    Apply();
}

void CPanTiltEffectWnd::OnTimeChanged(const QTime& t)
{
    if (m_busy || !m_effect)
        return;
    // Hours are ignored because the edit has no hour field. For example, 01:02.500 gives (60 + 2)
    // × 1000 + 500 = 62500 ms.
    int ms = (t.minute() * 60 + t.second()) * 1000 + t.msec();
    if (ms < 1) {
        ms = kMinStepMs;
        m_busy = true;
        // Writes the 40 ms back under m_busy so the edit's own timeChanged does not re-enter this
        // handler.
        m_stepEdit->SetTime(TimeOfMs(ms));
        m_busy = false;
    }
    m_effect->m_stepTime = ms;
    m_panel->SetPreviewStepTime(ms);
    Apply();
}

void CPanTiltEffectWnd::OnPanTiltChanged(uchar, uchar, uchar, uchar)
{
    if (!m_effect)
        return;
    if (m_panel->Grid()->Mode() == CPanTiltGrid::kModeStart)
        m_effect->m_startSample = m_effect->m_precision * m_panel->Grid()->CurrentPoint();
    Apply();
}
