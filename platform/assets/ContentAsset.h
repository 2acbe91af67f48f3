#pragma once
// One asset loaded by key: a template (any .json entry) or the bytes of any other file (a
// picture). It keeps its pack open for as long as it is held.
#include "platform/prefabs/Prefab.h"

#include <memory>
#include <string>

namespace platform {

struct ContentAsset {
    std::string key;   ///< the asset's own key: its path in the content ("vehicles/Car.json")
    std::string pack;  ///< empty for an asset built into data/
    std::shared_ptr<const Prefab> prefab;      ///< set for a template
    std::shared_ptr<const std::string> bytes;  ///< set for any other file
    std::shared_ptr<const void> hold;          ///< the open pack, kept while the asset lives
};

}  // namespace platform
