#pragma once
// Makes every component type of the game available to template and scene files. Call once at
// start, after platform::RegisterPlatformComponents() and before loading any template.
namespace Korvane {

void RegisterGameComponents();

}  // namespace Korvane
