// When the user is editing a program's channel activation: the rule behind the
// on/off toggles of the faders and preset groups, shared with the channel
// fader and the pan/tilt panel that light those toggles themselves.
#pragma once

class CProject;

// True when the document has a current item that is a program, is not in the
// middle of rendering, and either an effect editor is open (editing blocked)
// or the program has at least one step. False without a document.
bool IsEditingProgram(const CProject* project);
