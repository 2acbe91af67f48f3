#pragma once
// Where a UIButton's press stands.
namespace UISystem {

enum class PointerState { None = 0, Down = 1, Up = 2 };

}  // namespace UISystem
