// Writes the tables the generator rendered as new steps of a scene or
// program: one step per generated step (one for a static gradient), made
// aside and inserted one after the other. The effects window calls it on
// Generate; it only reads the generator, so it serves every effect kind.
#pragma once

#include <memory>
#include <vector>

class CMatrix;
class CProject;
class CScene;
class CStep;
class EffectGenerator;

// The steps of the generator's bound record, made for scene but not in its
// list, in order. matrix: the selected matrix, whose members make the steps
// of the matrix kinds. In a program, making them activates the channels they
// set (a CStepsEdit on the scene, made first, takes that back with them).
std::vector<std::unique_ptr<CStep>> MakeEffectSteps(CProject& project, CScene* scene,
                                                    const EffectGenerator& generator, CMatrix* matrix);

// Makes the steps and inserts them into scene from index insertAt on, as one
// change: all of them, or none when memory runs out (std::bad_alloc goes on,
// the scene as it was). Returns the index after the last step written
// (insertAt when nothing was written).
int WriteEffectSteps(CProject& project, CScene* scene, const EffectGenerator& generator, CMatrix* matrix,
                     int insertAt);
