/*
 * Hands the type registry the thirteen component classes of the shop, menus, audio and effects by
 * calling each one's static Register. The classes shown here add themselves under a string name
 * with their fields, and some also add ops that can be called by name.
 */
#include "ui/MenuTypes.h"

#include "ui/AnimateColors.h"
#include "ui/AnimateUI.h"
#include "ui/AudioControl.h"
#include "ui/Loading.h"
#include "ui/MainMenuHandler.h"
#include "ui/VKGlobalMusic.h"
#include "ui/VKLoadLevel.h"
#include "ui/VKPlaySound.h"
#include "ui/VKSelectButton.h"
#include "ui/VKShop.h"
#include "ui/destroyMe.h"
#include "ui/instantiateEffectCaller.h"
#include "ui/particleColorChanger.h"

namespace Velkaro {

void RegisterMenuTypes() {
  VKShop::Register();
  VKSelectButton::Register();
  VKLoadLevel::Register();
  Loading::Register();
  MainMenuHandler::Register();
  VKGlobalMusic::Register();
  AudioControl::Register();
  VKPlaySound::Register();
  AnimateColors::Register();
  AnimateUI::Register();
  destroyMe::Register();
  instantiateEffectCaller::Register();
  particleColorChanger::Register();
}

}  // namespace Velkaro
