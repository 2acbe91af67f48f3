#pragma once
// Makes every component type of platform/ available to template files. Call once at start,
// before loading any template (the game calls its own list's function too).
namespace platform {

void RegisterPlatformComponents();

}  // namespace platform
