/*
 * Adds up scaled frame time in `timer` and destroys the owning object in the frame where the sum
 * reaches `deathtimer`.
 */
#include "ui/destroyMe.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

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
