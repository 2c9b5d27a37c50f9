// Writes the tables the generator rendered as new steps of a scene or
// program: one step per generated step (one for a static gradient), inserted
// one after the other. The effects window calls it on Generate; it only reads
// the generator, so it serves every effect kind.
#pragma once

class CMatrix;
class CProject;
class CScene;
class EffectGenerator;

// Inserts the steps of the generator's bound record into scene from index
// insertAt on. matrix: the selected matrix, whose members make the steps of
// the matrix kinds. Returns the index after the last step written (insertAt
// when nothing was written).
int WriteEffectSteps(CProject& project, CScene* scene, const EffectGenerator& generator, CMatrix* matrix,
                     int insertAt);
