/*
 * Registers the loser's result screen as a component; the rematch and home buttons it inherits
 * become fields beside the base UI ones.
 */
#include "race/RaceLoserScreen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "ui/Popup.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::RaceLoserScreen, RaceLoserScreen, UISystem::BaseUI::Fields(f),
                         f.Field("playAgainButton", &Korvane::UI::RaceLoserScreen::playAgainButton),
                         f.Field("homeButton", &Korvane::UI::RaceLoserScreen::homeButton));
