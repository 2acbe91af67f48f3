#pragma once
// The built-in pictures of the account screens, drawn in code so that they stay flat, small
// and in the theme's colours: the avatars, the settings switch, the invite card and the road
// themes' thumbnails.
#include "tools/art/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace Korvane::Art {

struct Picture {
    std::string file;  ///< relative to the pictures folder
    std::function<Canvas()> paint;
};

/// Every picture, avatars first in the order of the avatar index.
std::vector<Picture> AllPictures();

}  // namespace Korvane::Art
