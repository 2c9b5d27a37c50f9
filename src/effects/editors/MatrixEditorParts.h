// What the pixel-matrix editors (animation, text, GIF) build alike: the
// preview in its group, the labelled faders, the selection's colour flags and
// the stop, regenerate, restart round that follows every change.
#pragma once

#include <QString>

class CMatrix;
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

// Stop the preview, render the effect again, restart (from step 0 with reset).
void Regenerate(EffectGenerator* generator, CTrichroPreviewWnd* preview, bool reset);
// Stop the preview, apply the record's intensity and saturation to the
// existing tables, restart.
void Reapply(EffectGenerator* generator, CTrichroPreviewWnd* preview);

} // namespace MatrixEditorParts
