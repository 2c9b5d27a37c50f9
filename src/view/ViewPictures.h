// The 2D plan's own pictures, compiled into this library and loaded once per
// process.
#pragma once

class QPixmap;

// The rubber band's fill.
const QPixmap& SelectPicture();

// Registers the fixtures window's command and group-key pictures (once).
void InitFixturesWndPictures();
