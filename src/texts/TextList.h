// Visible texts by number in the current language. Every window, dialog and
// the document's own texts ("Loops", "Always loop") fetch their texts through
// GetText, so a language change reaches all of them; the settings reader and
// the options dialog choose the language. The lists are process-wide and live
// until the program ends; each is read at most once, on first use.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Text number id in the current language; an empty or missing entry of a
// translation falls back to English, a number English lacks gives "".
QString GetText(int id);

// The current language index (0 English, 1 to 11 the translations; any int
// is stored, and one outside 1 to 11 reads English).
int GetLanguage();

// Makes index current and reads the lists it needs (its own and English),
// each only once per run.
void SetLanguage(int index);

// The language index of the texts for a system locale: its language where
// the lists have it, else English.
int LanguageOfLocale(const QLocale& locale);

// Display name of language index, from "languages.trad"; "" outside the list.
QString GetLanguageName(int index);

// Folder the list files are read from, joined to the file name as it stands
// (so it ends with a slash). The program sets ":/Orvane/Resources/", which is
// also the folder until then.
void SetTextFolder(const QString& folder);

// Appends every line of a UTF-16 (or UTF-8) list file to list, line ends
// removed; an unreadable file leaves list unchanged.
void ReadTextFile(const QString& path, QStringList& list);

// Registers the compiled-in lists under ":/Orvane/Resources/". The text
// functions call it themselves; harmless to call again.
void InitTextResources();

// Forgets every loaded list and goes back to English and the compiled-in
// folder, so tests can read lists of their own.
void ResetTextLists();
