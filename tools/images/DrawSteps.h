// The steps windows' tool-bar pictures, compiled in with the scene editors'
// set (DrawScenes).
#pragma once

#include "PictureSet.h"

std::vector<Picture> StepsPictures();
