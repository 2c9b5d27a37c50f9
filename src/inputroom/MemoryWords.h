// What a program tells its user when memory is short, and how: each program
// installs its words (its name, what the user should do, the box it shows
// them in) as its main window starts. Every box of a shortage is shown on
// the word's room (MemoryRoom::CWord), so a refusal is told even with no
// room left; a box that finds no memory at all leaves the user untold,
// never the program ended.
#pragma once

#include <QString>

#include <functional>

constexpr int kTextInputRefusedClick = 452;    // "Not enough memory to answer this click: ..."
constexpr int kTextInputRefusedKey = 453;      // "Not enough memory to answer this key: ..."

struct MemoryWords
{
    QString title;      // the program's name, over boxes no action names
    int lowText = 0;    // memory is low, and what to do: once per shortage
    int clickText = 0;  // a click refused
    int keyText = 0;    // a key refused
    // The program's box with one button; modal.
    std::function<void(const QString& title, const QString& text)> box;
};

namespace MemoryTelling {

// From now on the program speaks with these words; empty words: nothing is
// said (a window's end, tests).
void Install(const MemoryWords& words);

// A box of a shortage, on the word's room.
void Tell(const QString& title, const QString& text);
// text, and below it, the first time in a shortage, that memory is low.
QString WithLowNotice(const QString& text);
// An action refused for lack of memory, named as its menu, button or
// window names it (text 409): the reserve goes back for the box.
void Refused(const QString& action);
// That memory is low, once per shortage, when nothing else said it.
void TellLowIfDue();

enum class Input
{
    kClick,   // a press, a double click, a drop, a context menu from the mouse
    kKey,     // a key or a shortcut
};
// An input refused for lack of room: the first of a shortage says that
// memory is low, each one after it that it was refused.
void InputRefused(Input input);

} // namespace MemoryTelling
