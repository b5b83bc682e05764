/*
 * Gathers the registration of the menu components in one call, through which their names, fields
 * and callable operations reach the engine's type registry.
 */
#include "game/menus/MenuTypes.h"

#include "game/menus/AnimateColors.h"
#include "game/menus/AnimateUI.h"
#include "game/menus/AudioControl.h"
#include "game/menus/DeveloperOnly.h"
#include "game/menus/FullScreenButton.h"
#include "game/menus/Loading.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/VKGlobalMusic.h"
#include "game/menus/VKLoadLevel.h"
#include "game/menus/VKPlaySound.h"
#include "game/menus/VKSelectButton.h"
#include "game/menus/VKShop.h"
#include "game/menus/destroyMe.h"
#include "game/menus/instantiateEffectCaller.h"
#include "game/menus/particleColorChanger.h"
#include "game/menus/SettingsPanel.h"

namespace Velkaro {

// A new menu component needs its header included above and its Register called here; defining the
// class alone does not make it known to the registry.
void RegisterMenuTypes() {
  VKShop::Register();
  VKSelectButton::Register();
  DeveloperOnly::Register();
  FullScreenButton::Register();
  VKLoadLevel::Register();
  Loading::Register();
  MainMenuHandler::Register();
  VKGlobalMusic::Register();
  AudioControl::Register();
  SettingsPanel::Register();
  // SettingsOpener is defined together with SettingsPanel but is a type of its own, so it needs
  // its own call.
  SettingsOpener::Register();
  VKPlaySound::Register();
  AnimateColors::Register();
  AnimateUI::Register();
  destroyMe::Register();
  instantiateEffectCaller::Register();
  particleColorChanger::Register();
}

}  // namespace Velkaro
