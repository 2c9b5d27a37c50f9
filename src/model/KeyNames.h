// The key-name table: the texts that keyboard shortcuts are stored and shown
// as ("0"-"9", "A"-"Z", "F1"-"F12", "Space") and their Qt key codes. Built once
// at start-up by the main window; live triggers, groups and the settings use it.
#pragma once

#include <QString>

// Builds the table; later calls change nothing.
void InitKeyNames();

// The key code of a key text, or -1 when the table has no such text. Case
// matters: "f1" is not a key text.
int FindKeyCode(const QString& text);

// The key text of a key code, or an empty text when the code has no name.
QString FindKeyName(int code);
