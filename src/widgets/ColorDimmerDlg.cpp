/*
 * Edits a pair of low and high colours with an RGB picker beside a two-swatch gradient control.
 * The picker's colorChanged recolours the gradient's selected swatch, and selecting a swatch
 * pushes its colour back into the picker. Edit runs the dialog modally through the controls' seams
 * and writes both colours back only when the dialog is accepted.
 */
#include "ColorDimmerDlg.h"

#include "AppSettings.h"
#include "ColorPicker.h"
#include "ControlLook.h"
#include "ControlSeams.h"
#include "FittedText.h"
#include "GradientColorCtrl.h"

#include <QBoxLayout>
#include <QDialogButtonBox>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 346;

} // namespace

CColorDimmerDlg::CColorDimmerDlg(const QColor& low, const QColor& high, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Color Dimmer"));
    // The main window's palette is made from the theme colour.
    setPalette(QPalette(g_settings ? g_settings->m_themeColor : kControlTopColor));
    setAutoFillBackground(true);

    m_picker = new CColorPicker(false, this);
    // A fixed horizontal policy keeps the picker at its own width while the gradient takes the
    // rest of the row.
    m_picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_picker, &CColorPicker::colorChanged, this, &CColorDimmerDlg::OnColorChanged);
    m_gradient = new CGradientColorCtrl(low, high, this);
    connect(m_gradient, &CGradientColorCtrl::selChanged, this, &CColorDimmerDlg::OnSelChanged);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_picker);
    row->addWidget(m_gradient);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addSpacing(4);
    column->addWidget(buttons);
    SetFixedSizeForFonts(this, kWidth, kHeight);

    m_picker->SetColor(high, true);   // swatch 1 is selected first
}

CColorDimmerDlg::~CColorDimmerDlg() = default;

bool CColorDimmerDlg::Edit(QColor& low, QColor& high, QWidget* parent)
{
    CColorDimmerDlg dialog(low, high, parent);
    // Any result other than Accepted, including closing the window, leaves low and high untouched
    // and returns false.
    if (ControlSeams().Exec(&dialog) != QDialog::Accepted)
        return false;
    // Swatch 0 was built from low and swatch 1 from high, in the order they were passed to the
    // gradient.
    low = dialog.m_gradient->Color(0);
    high = dialog.m_gradient->Color(1);
    return true;
}

void CColorDimmerDlg::OnColorChanged(uchar red, uchar green, uchar blue)
{
    m_gradient->SetSelectedColor(QColor(red, green, blue));
}

void CColorDimmerDlg::OnSelChanged(const QColor& color)
{
    m_picker->SetColor(color, true);
}
