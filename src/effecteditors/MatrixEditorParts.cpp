/*
 * Implements the helpers the matrix editors share: matrix sizes that are zero without a matrix,
 * the selection's colour flags read from the project presets, the preview group and labelled
 * faders, the 40 ms speed scale, and the colour hand-off between the cell chooser and the colour
 * editor. SetSpeed and SpeedOf are inverses on the same scale, so the record's step time and the
 * fader stay in step. Every round that touches the generator stops the preview first and restarts
 * it after, with a full render in Regenerate and only the level tables in Reapply.
 */
#include "MatrixEditorParts.h"

#include "ColorPresetCtrl.h"
#include "EffectGenerator.h"
#include "Matrix.h"
#include "OVSlider.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"
#include "TrichroPreviewWnd.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>

namespace MatrixEditorParts {

int Rows(const CMatrix* matrix)
{
    return matrix ? matrix->CellRows() : 0;
}

int Columns(const CMatrix* matrix)
{
    return matrix ? matrix->CellColumns() : 0;
}

void SelectionColorFlags(bool& subtractive, bool& white)
{
    // Both flags are false when no project is loaded; otherwise the project's presets decide.
    subtractive = g_project && g_project->m_presets.m_subtractive;
    white = g_project && g_project->m_presets.m_white;
}

QGroupBox* PreviewGroup(QWidget* preview, QWidget* parent)
{
    auto* group = new QGroupBox(GetText(kTextPreview), parent);
    auto* area = new QScrollArea(group);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    area->setWidget(preview);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(area);
    return group;
}

CSliderCtrl* Slider(const QString& caption, int minimum, int maximum, int value,
                    const QString& name, QWidget* parent)
{
    auto* slider = new CSliderCtrl(caption, parent);
    slider->setObjectName(name);
    slider->SetRange(minimum, maximum);
    slider->SetValue(value);
    return slider;
}

QString JoinedTitle(std::initializer_list<int> texts)
{
    QStringList parts;
    for (int n : texts)
        parts << GetText(n);
    return parts.join(QStringLiteral(" / "));
}

namespace {
constexpr int kStepUnit = 40;   // ms of one speed notch
}

void SetSpeed(CMatrixColorEffect* effect, CTrichroPreviewWnd* preview, int maxSpeed, int v)
{
    // With maxSpeed 20, v 20 gives 40 ms and v 1 gives 840 ms; the preview interval follows, so
    // the frames already rendered replay at the new rate.
    effect->m_stepTime = (maxSpeed + 1 - v) * kStepUnit;
    preview->m_interval = effect->m_stepTime;
}

int SpeedOf(int stepTime, int maxSpeed)
{
    // Inverse of SetSpeed: 120 ms with maxSpeed 20 gives 21 - 3 = 18; a step time that is not a
    // multiple of 40 is truncated by the integer division.
    return maxSpeed + 1 - stepTime / kStepUnit;
}

CColorChooser::CellColor Cell(const SColor& c)
{
    return {c.r, c.g, c.b, c.w};
}

void ColorSelectedCells(CColorChooser* chooser, const SColor& color,
                        const std::function<void(int cell)>& store)
{
    for (int i : chooser->Selection()) {
        // Indices outside the shown cells are skipped, so they are neither stored in the record
        // nor painted.
        if (i < 0 || i >= chooser->NumColors())
            continue;
        store(i);
        chooser->SetColor(i, Cell(color));
    }
}

void ShowCellOnEditor(CColorPresetCtrl* colorCtrl, const CColorChooser* chooser, int cell,
                      bool& guard)
{
    if (!colorCtrl)
        return;
    // The caller's colour slot returns early while this flag is raised, so the colour shown here
    // is not written back into the selected cells.
    guard = true;
    const CColorChooser::CellColor c = chooser->Color(cell);
    colorCtrl->SetColor(c.red, c.green, c.blue, c.white, true);
    guard = false;
}

void Regenerate(EffectGenerator* generator, CTrichroPreviewWnd* preview, bool reset)
{
    // The preview is stopped before the generator renders again and restarted only afterwards, so
    // it does not tick during the render.
    preview->Stop();
    generator->Regenerate();
    preview->Start(reset);
}

void Reapply(EffectGenerator* generator, CTrichroPreviewWnd* preview)
{
    preview->Stop();
    generator->ApplyIntensity();
    preview->Start(false);
}

void SetIntensity(CMatrixColorEffect* effect, EffectGenerator* generator,
                  CTrichroPreviewWnd* preview, int value)
{
    if (effect->m_intensity == value)
        return;
    effect->m_intensity = value;
    Reapply(generator, preview);
}

} // namespace MatrixEditorParts
