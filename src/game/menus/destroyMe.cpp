/*
 * Adds each frame's clock delta to timer and destroys the object in the first frame that reaches
 * deathtimer.
 */
#include "game/menus/destroyMe.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

void destroyMe::OnFrame() {
  timer += platform::GetClock().delta();
  if (timer >= deathtimer) platform::GetWorld().Destroy(object());
}

void destroyMe::Register() {
  platform::types()
      .Add<destroyMe>("destroyMe")
      .Field("timer", &destroyMe::timer)
      .Field("deathtimer", &destroyMe::deathtimer);
}
