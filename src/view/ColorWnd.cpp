/*
 * Keeps the live project's colour override in step with a check box and a colour editor, reporting
 * each change through colorChanged. Ticking copies the editor's colour into the render parameters;
 * unticking clears the override. A colour picked on an open live board ticks an unticked box
 * first, so that path reports twice: once from SetLiveColor with the editor's colour, then with
 * the picked one.
 */
#include "ColorWnd.h"

#include "ColorCircleCtrl.h"
#include "ColorPresetCtrl.h"
#include "LiveHost.h"
#include "LivePanel.h"
#include "Project.h"
#include "TextList.h"
#include "TitleWnd.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kTextColor = 31;
constexpr int kTextLiveColor = 243;
} // namespace

CColorWnd::CColorWnd(CLiveHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    m_title = new CTitleWnd(GetText(kTextColor), this);
    m_check = new QCheckBox(GetText(kTextLiveColor), this);
    // Ticked when the override is any nonzero value.
    m_check->setChecked(m_host.LiveProject().m_render.m_colorOverride != 0);
    m_editor = new CColorPresetCtrl(false, false, true, false, this);
    m_column = new QVBoxLayout(this);
    m_column->addWidget(m_title);
    m_column->addWidget(m_check);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_editor);
    m_column->addLayout(row);
    connect(m_check, &QCheckBox::stateChanged, this, &CColorWnd::OnCheckColor);
    connect(m_editor, &CColorPresetCtrl::colorChanged, this, &CColorWnd::OnColorChanged);
}

void CColorWnd::SetWhiteShown(bool shown)
{
    m_whiteShown = shown;
    m_editor->SetWhiteVisible(shown);
}

void CColorWnd::OnCheckColor(int state)
{
    SetLiveColor(state == Qt::Checked);
}

void CColorWnd::SetLiveColor(bool on)
{
    CRenderParams& render = m_host.LiveProject().m_render;
    render.m_colorOverride = on ? 1 : 0;
    if (!on) {
        // Reports zeros with on false; the stored RGBW values stay as they were.
        emit colorChanged(0, 0, 0, 0, m_whiteShown, false);
        return;
    }
    quint8 r = 0, g = 0, b = 0, w = 0;
    m_editor->GetColor(r, g, b, w);
    render.m_red = r;
    render.m_green = g;
    render.m_blue = b;
    render.m_white = w;
    emit colorChanged(r, g, b, w, m_whiteShown, true);
}

void CColorWnd::OnColorChanged(uchar red, uchar green, uchar blue, uchar white)
{
    // With no live board open, a picked colour changes neither the project nor the box.
    if (!m_host.IsLiveBoardOpen())
        return;
    CRenderParams& render = m_host.LiveProject().m_render;
    if (!render.m_colorOverride)
        m_check->setChecked(true);   // runs SetLiveColor(true)
    render.m_colorOverride = 1;
    render.m_red = red;
    render.m_green = green;
    render.m_blue = blue;
    render.m_white = white;
    emit colorChanged(red, green, blue, white, m_whiteShown, true);
}

void CColorWnd::UncheckSilently()
{
    // The blocker keeps stateChanged from running SetLiveColor, so the project's override is left
    // unchanged.
    const QSignalBlocker blocker(m_check);
    m_check->setChecked(false);
}

void CColorWnd::UpdateTexts()
{
    auto* title = new CTitleWnd(GetText(kTextColor), this);
    // Deleting the returned layout item does not delete the old title widget, hence the next line.
    delete m_column->replaceWidget(m_title, title);
    delete m_title;
    m_title = title;
    m_check->setText(GetText(kTextLiveColor));
    m_editor->UpdateTexts();
}

void CColorWnd::paintEvent(QPaintEvent*)
{
    PaintLivePanel(this);
}
