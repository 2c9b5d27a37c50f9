#include "PanTiltWnd.h"

#include "AppSettings.h"
#include "ControlLook.h"
#include "EditShell.h"
#include "OVSlider.h"
#include "PresetModeCtrl.h"
#include "ProgramEditing.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

static void RegisterPanTiltPictures()
{
    Q_INIT_RESOURCE(pantilt_images);
}

namespace {
constexpr int kWidth = 372;
constexpr int kToggleWidth = 48;
constexpr int kSaveText = 7;   // "Save"
const QColor kMasterBackground(200, 200, 215);
const QColor kGridLine(200, 200, 200);
const QColor kCentreLine(160, 160, 160);

int Clamp(int v) { return std::clamp(v, 0, PanTiltMath::kMax); }

const QPixmap& CursorPicture()
{
    static const bool registered = (RegisterPanTiltPictures(), true);
    Q_UNUSED(registered)
    return ControlPicture(QStringLiteral(":/Orvane/Images/Icons/Cursor.png"));
}
}

namespace PanTiltMath {
int PanOfPixel(double x) { return Clamp(int(x) * kMax / kGrid); }
int TiltOfPixel(double y) { return kMax - Clamp(int(y) * kMax / kGrid); }
}

// --- grid ---

CPanTiltGrid::CPanTiltGrid(CPanTiltWnd* panel) : QWidget(panel), m_panel(panel)
{
    setFixedSize(PanTiltMath::kGrid, PanTiltMath::kGrid);
    setMouseTracking(false);
}

CPanTiltGrid::~CPanTiltGrid() = default;

void CPanTiltGrid::SetPosition(int pan, int tilt)
{
    m_pan = Clamp(pan);
    m_tilt = Clamp(tilt);
    update();
}

QPoint CPanTiltGrid::CursorPixel() const
{
    return QPoint(m_pan * PanTiltMath::kGrid / PanTiltMath::kMax,
                  PanTiltMath::kGrid - m_tilt * PanTiltMath::kGrid / PanTiltMath::kMax);
}

void CPanTiltGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int size = width();
    p.fillRect(rect(), Qt::white);
    const int step = size / 51;
    p.setPen(kGridLine);
    for (int i = 1; i <= 50; ++i) {
        p.drawLine(i * step, 0, i * step, size);
        p.drawLine(0, i * step, size, i * step);
    }
    const int centre = 25 * step + 3;
    p.fillRect(centre - 1, 0, 2, size, kCentreLine);
    p.fillRect(0, centre - 1, size, 2, kCentreLine);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    const QPoint c = CursorPixel();
    p.drawPixmap(c - QPoint(8, 8), CursorPicture());
}

void CPanTiltGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pointer = event->pos();
    m_grabOffset = event->button() != Qt::RightButton;
    m_offset = m_grabOffset ? CursorPixel() - pointer + QPoint(1, 1) : QPoint();
    m_pressPoint = pointer;
    m_dragOrigin = pointer;
    m_pressRect = rect();
    m_dragging = true;
    m_skipNextMove = false;
    setCursor(Qt::BlankCursor);
    Follow(pointer);
}

void CPanTiltGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return;
    }
    QPoint pointer = event->pos();
    if (Wrap(pointer)) {
        QCursor::setPos(mapToGlobal(pointer));
        m_skipNextMove = true;
    }
    Follow(pointer);
}

void CPanTiltGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    QCursor::setPos(mapToGlobal(CursorPixel()));
    unsetCursor();
}

bool CPanTiltGrid::Wrap(QPoint& pointer)
{
    const QRect& r = m_pressRect;
    bool moved = false;
    if (pointer.x() >= r.right() && m_pan < PanTiltMath::kMax) {
        pointer.rx() = r.left() + (pointer.x() - r.right());
        m_dragOrigin.rx() -= r.width();
        moved = true;
    } else if (pointer.x() <= r.left() && m_pan > 0) {
        pointer.rx() = r.right() - (r.left() - pointer.x());
        m_dragOrigin.rx() += r.width();
        moved = true;
    } else if (pointer.x() > r.right() || pointer.x() < r.left()) {
        pointer.rx() = std::clamp(pointer.x(), r.left(), r.right());
        moved = true;
    }
    if (pointer.y() >= r.bottom() && m_tilt > 0) {
        pointer.ry() = r.top() + (pointer.y() - r.bottom());
        m_dragOrigin.ry() -= r.height();
        moved = true;
    } else if (pointer.y() <= r.top() && m_tilt < PanTiltMath::kMax) {
        pointer.ry() = r.bottom() - (r.top() - pointer.y());
        m_dragOrigin.ry() += r.height();
        moved = true;
    } else if (pointer.y() > r.bottom() || pointer.y() < r.top()) {
        pointer.ry() = std::clamp(pointer.y(), r.top(), r.bottom());
        moved = true;
    }
    return moved;
}

void CPanTiltGrid::Follow(const QPoint& pointer)
{
    const double scale = m_precisionScale;
    const QPoint offset = m_grabOffset ? m_offset : QPoint();
    const int pan = PanTiltMath::PanOfPixel((pointer.x() - m_dragOrigin.x()) * scale + m_pressPoint.x() + offset.x());
    const int tilt = PanTiltMath::TiltOfPixel((pointer.y() - m_dragOrigin.y()) * scale + m_pressPoint.y() + offset.y());
    SetPosition(pan, tilt);
    m_panel->ShowPos(pan >> 8, tilt >> 8, pan & 255, tilt & 255);
}

// --- saved positions ---

CPosPreset::CPosPreset(CPanTiltWnd* panel) : QWidget(panel), m_panel(panel)
{
    setFixedHeight(22);
    setMinimumWidth(kCount * 25 + 5);
    for (int i = 0; i < kCount; ++i)
        m_positions << (g_settings ? g_settings->m_storedPositions[size_t(i)]
                                   : QPoint(kEmptyPosition, kEmptyPosition));
}

CPosPreset::~CPosPreset() = default;

QRect CPosPreset::Square(int i) const
{
    const int gap = (width() - kCount * kSquare) / (kCount + 1);
    return QRect(gap + i * (gap + kSquare), (height() - kSquare) / 2, kSquare, kSquare);
}

void CPosPreset::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < kCount; ++i) {
        const QRect r = Square(i);
        p.fillRect(r, Qt::white);
        p.fillRect(r.left() + 9, r.top(), 2, kSquare, kCentreLine);
        p.fillRect(r.left(), r.top() + 9, kSquare, 2, kCentreLine);
        p.setPen(kCentreLine);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QPoint pos = m_positions[i];
        const int x = r.left() + pos.x() * kSquare / PanTiltMath::kMax - 2;
        const int y = r.top() + 18 - pos.y() * kSquare / PanTiltMath::kMax;
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawEllipse(QRect(QPoint(x, y), QPoint(x + 2, y + 2)));
        p.setBrush(Qt::NoBrush);
    }
}

void CPosPreset::mousePressEvent(QMouseEvent* event)
{
    int index = -1;
    for (int i = 0; i < kCount; ++i)
        if (Square(i).contains(event->pos()))
            index = i;
    if (index < 0)
        return;
    if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        QAction* save = menu.addAction(QIcon(QStringLiteral(":/Orvane/Images/Icons/Save.png")), GetText(kSaveText));
        connect(save, &QAction::triggered, this, &CPosPreset::OnSavePos);
        m_menuIndex = index;
        EditShell().ExecMenu(&menu, event->globalPos());
        m_menuIndex = -1;
        return;
    }
    const QPoint pos = m_positions[index];
    m_panel->Grid()->SetPosition(pos.x(), pos.y());
    m_panel->ShowPos(pos.x() >> 8, pos.y() >> 8, pos.x() & 255, pos.y() & 255);
    update();
}

void CPosPreset::OnSavePos()
{
    if (m_menuIndex < 0 || m_menuIndex >= kCount)
        return;
    const QPoint pos(m_panel->Grid()->Pan(), m_panel->Grid()->Tilt());
    m_positions[m_menuIndex] = pos;
    if (g_settings && m_menuIndex < kStoredPositionCount)
        g_settings->m_storedPositions[size_t(m_menuIndex)] = pos;
    update();
}

// --- panel ---

CPanTiltWnd::CPanTiltWnd(bool fine, bool master, void* generator, QWidget* parent)
    : QWidget(parent), m_fine(fine), m_master(master)
{
    m_grid = new CPanTiltGrid(this);
    m_grid->SetPrecisionScale(float(11 - (g_settings ? g_settings->m_panTiltPrecision : 8)) / 10.0f);

    auto makeFader = [this](const char* caption) {
        auto* fader = new CSliderCtrl(QString::fromLatin1(caption), this);
        fader->SpinBox()->setRange(0, 255);
        fader->Slider()->setRange(0, 255);
        return fader;
    };
    m_pan = makeFader("X");
    m_tilt = makeFader("Y");
    m_pan->Slider()->SetLeftRightPartner(m_tilt->Slider());
    m_tilt->Slider()->SetLeftRightPartner(m_pan->Slider());
    if (m_fine) {
        m_finePan = makeFader("uX");
        m_fineTilt = makeFader("uY");
    }
    m_panMode = new CPresetModeCtrl(this);
    m_tiltMode = new CPresetModeCtrl(this);
    m_panMode->setFixedWidth(kToggleWidth);
    m_tiltMode->setFixedWidth(kToggleWidth);

    auto* faders = new QHBoxLayout;
    faders->setSpacing(2);
    auto* panColumn = new QVBoxLayout;
    auto* tiltColumn = new QVBoxLayout;
    panColumn->setSpacing(2);
    tiltColumn->setSpacing(2);
    panColumn->addWidget(m_pan);
    tiltColumn->addWidget(m_tilt);
    if (m_fine) {
        panColumn->addWidget(m_finePan);
        tiltColumn->addWidget(m_fineTilt);
    }
    panColumn->addWidget(m_panMode);
    tiltColumn->addWidget(m_tiltMode);
    faders->addLayout(panColumn);
    faders->addLayout(tiltColumn);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    top->addWidget(m_grid, 0, Qt::AlignTop);
    top->addLayout(faders);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    column->addLayout(top);
    if (!generator) {
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        m_positions = new CPosPreset(this);
        m_precision = new COVSlider(Qt::Horizontal, this);
        m_precision->setRange(1, 10);
        m_precision->setValue(GetPrecision());
        m_center = new QPushButton(QStringLiteral("Center"), this);
        m_center->setFixedSize(98, 24);
        bottom->addWidget(m_positions);
        bottom->addWidget(m_precision);
        bottom->addWidget(m_center);
        column->addLayout(bottom);
        connect(m_precision, &QSlider::valueChanged, this, &CPanTiltWnd::OnPrecValueChanged);
        connect(m_center, &QPushButton::pressed, this, &CPanTiltWnd::OnCenter);
    }
    column->addStretch();
    HideModeCtrls();
    setFixedWidth(kWidth);
    setMinimumHeight(generator ? 266 : 300);

    connect(m_pan, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnPanValueChanged);
    connect(m_tilt, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnTiltValueChanged);
    if (m_fine) {
        connect(m_finePan, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnMPanValueChanged);
        connect(m_fineTilt, &CSliderCtrl::valueChanged, this, &CPanTiltWnd::OnMTiltValueChanged);
    }
    connect(m_panMode, &CPresetModeCtrl::modeChanged, this, &CPanTiltWnd::OnPanModeChanged);
    connect(m_tiltMode, &CPresetModeCtrl::modeChanged, this, &CPanTiltWnd::OnTiltModeChanged);
}

CPanTiltWnd::~CPanTiltWnd() = default;

int CPanTiltWnd::PanByte() const { return m_grid->Pan() >> 8; }
int CPanTiltWnd::TiltByte() const { return m_grid->Tilt() >> 8; }

void CPanTiltWnd::SetPos(int pan, int tilt, int panFine, int tiltFine, bool silent)
{
    const int p = (pan & 255) * 256 + (panFine & 255);
    const int t = (tilt & 255) * 256 + (tiltFine & 255);
    m_silent = silent;
    m_grid->SetPosition(p, t);
    ShowPos(pan & 255, tilt & 255, panFine & 255, tiltFine & 255);
    m_silent = false;
}

void CPanTiltWnd::ShowPos(int pan, int tilt, int panFine, int tiltFine)
{
    // The faders' own reports come back through the value slots: hold them.
    const bool wasSilent = m_silent;
    m_silent = true;
    if (m_pan->Value() != pan)
        m_pan->SetValue(pan);
    if (m_tilt->Value() != tilt)
        m_tilt->SetValue(tilt);
    if (m_fine) {
        m_panFineValue = panFine;
        m_tiltFineValue = tiltFine;
        if (m_finePan->Value() != panFine)
            m_finePan->SetValue(panFine);
        if (m_fineTilt->Value() != tiltFine)
            m_fineTilt->SetValue(tiltFine);
    }
    m_silent = wasSilent;
    if (m_silent)
        return;
    if (IsEditingProgram(g_project)) {
        m_panMode->SetState(CPresetModeCtrl::kOn);
        m_tiltMode->SetState(CPresetModeCtrl::kOn);
    }
    emit posChanged(uchar(pan), uchar(tilt), uchar(panFine), uchar(tiltFine));
}

void CPanTiltWnd::SetModes(int panMode, int tiltMode)
{
    m_panMode->SetState(panMode);
    m_tiltMode->SetState(tiltMode);
}

void CPanTiltWnd::SetFaderHeights(int coarse, int fine)
{
    m_pan->setFixedHeight(coarse);
    m_tilt->setFixedHeight(coarse);
    if (m_fine) {
        m_finePan->setFixedHeight(fine);
        m_fineTilt->setFixedHeight(fine);
    }
}

void CPanTiltWnd::ShowModeCtrls()
{
    m_panMode->show();
    m_tiltMode->show();
    if (m_fine)
        SetFaderHeights(119, 118);
    else
        SetFaderHeights(239, 239);
}

void CPanTiltWnd::HideModeCtrls()
{
    m_panMode->hide();
    m_tiltMode->hide();
    if (m_fine)
        SetFaderHeights(127, 127);
    else
        SetFaderHeights(256, 256);
}

void CPanTiltWnd::FocusPan() { m_pan->Slider()->setFocus(); }
void CPanTiltWnd::FocusTilt() { m_tilt->Slider()->setFocus(); }

int CPanTiltWnd::GetPrecision() const
{
    return 11 - int(m_grid->PrecisionScale() * 10.0f + 0.5f);
}

void CPanTiltWnd::SetPrecision(int p)
{
    p = std::clamp(p, 1, 10);
    if (g_settings)
        g_settings->m_panTiltPrecision = p;
    m_grid->SetPrecisionScale(float(11 - p) / 10.0f);
}

void CPanTiltWnd::OnCenter() { SetPos(127, 127, 127, 127, false); }

void CPanTiltWnd::OnPrecValueChanged(int p) { SetPrecision(p); }

void CPanTiltWnd::OnPanValueChanged(int v)
{
    // The spin box and the slider both report one change: act once.
    if (!m_silent && v != PanByte())
        SetPos(v, TiltByte(), m_panFineValue, m_tiltFineValue, false);
}

void CPanTiltWnd::OnTiltValueChanged(int v)
{
    if (!m_silent && v != TiltByte())
        SetPos(PanByte(), v, m_panFineValue, m_tiltFineValue, false);
}

void CPanTiltWnd::OnMPanValueChanged(int v)
{
    if (!m_silent && v != m_panFineValue)
        SetPos(PanByte(), TiltByte(), v, m_tiltFineValue, false);
}

void CPanTiltWnd::OnMTiltValueChanged(int v)
{
    if (!m_silent && v != m_tiltFineValue)
        SetPos(PanByte(), TiltByte(), m_panFineValue, v, false);
}

void CPanTiltWnd::OnPanModeChanged(bool on)
{
    if (!on)
        SetPos(0, TiltByte(), 0, m_tiltFineValue, true);
    emit modeChanged(0, on);
}

void CPanTiltWnd::OnTiltModeChanged(bool on)
{
    if (!on)
        SetPos(PanByte(), 0, m_panFineValue, 0, true);
    emit modeChanged(1, on);
}

void CPanTiltWnd::paintEvent(QPaintEvent* event)
{
    if (m_master) {
        QPainter p(this);
        p.fillRect(rect(), kMasterBackground);
    }
    QWidget::paintEvent(event);
}
