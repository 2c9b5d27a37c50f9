// What Nimbra Remote sets up so that memory running short never ends it, as
// Orvane does (MemoryRoom.h, InputRoom.h): the room its start asks for, the
// spare reserve for what follows a refusal, what the toolkit makes once, and
// the words it tells the user with. main calls the start's steps in order;
// the window installs the words.
#pragma once

#include "MemoryWords.h"

#include <QString>

#include <cstddef>
#include <functional>

class CRoomApplication;
class QWidget;

namespace nimbra {

class Nimbra;

constexpr int kTextRemoteMemoryLow = 454;       // "Memory is running low: close the programs you do not need."
constexpr int kTextRemoteClickRefused = 455;    // "Not enough memory to answer this click: ..."
constexpr int kTextRemoteKeyRefused = 456;      // "Not enough memory to answer this key: ..."
constexpr int kTextFullStateRefused = 457;      // "Not enough memory to read the scenes and programs from %1: ..."

// The title of its boxes of a shortage and of a refused start.
QString ProgramTitle();

// The reserve: room for one more input's menu or dialog, and the window drawn
// again. Asks the toolkit for the window's size and the screens' scale.
size_t ReserveBytes();
// True while the system has room for the window, the reserve and the word's
// room beside it: short of it the start is refused before the window is built.
bool RoomToStart();
// Takes the reserve and the word's room and has an allocation that finds no
// memory give them back and try again. False without room for them.
bool TakeReserve();
// What the toolkit and the window's pages make once, made now while memory
// is plenty: made for the first time short of memory, it would stay half
// made for the rest of the run.
void PrepareToolkit(QWidget& window);

// The window's words: its name, what the user should do, its box.
MemoryWords Words(QWidget* window);

// The start, for main and the tools that run the remote as main does: the
// process set up and the language chosen before the toolkit, the room asked
// before the application object, the window and the reserve, the window
// shown and what the toolkit makes once made; then run, whose status is the
// program's. A start short of memory is refused with a word and status 1.
int Start(int& argc, char** argv, const std::function<int(CRoomApplication& app, Nimbra& window)>& run);

} // namespace nimbra
