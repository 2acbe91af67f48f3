#pragma once
// The leaderboards' pictures: the three medals, the rank posters of ranks 1 to 3 and the
// badges of the periods a poster names.
#include "tools/art/Pictures.h"

#include <vector>

namespace Korvane::Art {

std::vector<Picture> BoardPictures();

}  // namespace Korvane::Art
