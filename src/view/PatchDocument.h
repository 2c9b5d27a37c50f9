// The document side of patching from the fixtures window: the list of
// fixtures whose pan and tilt the output stage inverts, and the profiles the
// add-fixtures dialog brought in or edited, which are analysed only when the
// patch is accepted. The dialog's write-back and the window share them.
#pragma once

class CFixture;
class CProject;

// Appends the fixture (once) and sets the any-inverted flag.
void AddInvertedFixture(CProject& project, CFixture* fixture);
// The flag then says exactly whether the list holds any fixture.
void RemoveInvertedFixture(CProject& project, CFixture* fixture);
// Links and analyses every profile the dialog touched, then forgets them.
void AnalysePendingProfiles(CProject& project);
// Cancel: the profiles stay in the project as they are, only the list goes.
void ClearPendingProfiles(CProject& project);
