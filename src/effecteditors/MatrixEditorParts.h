// What the pixel-matrix editors (animation, text, GIF) build alike: the
// preview in its group, the labelled faders, the selection's colour flags and
// the stop, regenerate, restart round that follows every change.
#pragma once

#include "ColorChooser.h"
#include "Effect.h"

#include <QString>

#include <functional>

class CColorPresetCtrl;
class CMatrix;
class CMatrixColorEffect;
class CSliderCtrl;
class CTrichroPreviewWnd;
class EffectGenerator;
class QGroupBox;
class QWidget;

namespace MatrixEditorParts {

// Step time of a new matrix effect, ms.
constexpr int kStepTime = 120;
// UI texts shared by the editors.
constexpr int kTextSpeed = 110;         // "Speed"
constexpr int kTextParameters = 111;    // "Parameters"
constexpr int kTextColors = 112;        // "Colors"
constexpr int kTextDirection = 113;     // "Direction"
constexpr int kTextPreview = 215;       // "Preview"
constexpr int kTextIntensity = 284;     // "Intensity"
constexpr int kTextSaturation = 285;    // "Saturation"

// Cells down and across of the matrix (0 without one).
int Rows(const CMatrix* matrix);
int Columns(const CMatrix* matrix);
// The colour flags of the current selection (subtractive, white).
void SelectionColorFlags(bool& subtractive, bool& white);

// A "Preview" group whose resizable scroll area centres the preview.
QGroupBox* PreviewGroup(QWidget* preview, QWidget* parent);
// A fader from minimum to maximum showing value, its range on both parts.
CSliderCtrl* Slider(const QString& caption, int minimum, int maximum, int value,
                    const QString& name, QWidget* parent);
// Title of a group holding several faders: the texts joined by " / ".
QString JoinedTitle(std::initializer_list<int> texts);

// Speed v of a fader from 1 to maxSpeed: step time (maxSpeed + 1 - v) x 40 ms,
// for the record and the preview; nothing is rendered again.
void SetSpeed(CMatrixColorEffect* effect, CTrichroPreviewWnd* preview, int maxSpeed, int v);
// The fader showing a step time on that scale.
int SpeedOf(int stepTime, int maxSpeed);

CColorChooser::CellColor Cell(const SColor& c);
// The colour editor's new colour into every selected, shown cell; store(i)
// puts it into the record for cell i.
void ColorSelectedCells(CColorChooser* chooser, const SColor& color,
                        const std::function<void(int cell)>& store);
// Cell's colour on the colour editor, with the editor's guard raised so the
// echo is not taken for a change by the user.
void ShowCellOnEditor(CColorPresetCtrl* colorCtrl, const CColorChooser* chooser, int cell,
                      bool& guard);

// Stop the preview, render the effect again, restart (from step 0 with reset).
void Regenerate(EffectGenerator* generator, CTrichroPreviewWnd* preview, bool reset);
// Stop the preview, apply the record's intensity and saturation to the
// existing tables, restart.
void Reapply(EffectGenerator* generator, CTrichroPreviewWnd* preview);
// A new intensity for the record, re-applied; the fader reports one move
// twice (spin box and slider), the second changes nothing.
void SetIntensity(CMatrixColorEffect* effect, EffectGenerator* generator,
                  CTrichroPreviewWnd* preview, int value);

} // namespace MatrixEditorParts
