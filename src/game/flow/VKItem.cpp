/*
 * Handles a pickup from contact to removal. Items share the controller through a static reference,
 * which OnStarted looks up only when it is empty. A contact counts only if it comes from the
 * controller's player car; the item is then tallied, its message delivered, its effect, value and
 * sound presented, and its object destroyed.
 */
#include "game/flow/VKItem.h"

#include "game/flow/ValuePop.h"
#include "game/flow/RunSounds.h"
#include "game/flow/RunStats.h"

#include "game/flow/GameController.h"
#include "game/flow/Placement.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/Car.h"

#include <string>

namespace Velkaro {

platform::Ref<GameController> VKItem::gameController;

void VKItem::OnStarted() {
  TurnRandomly(transform(), randomRotation);
  if (!gameController) gameController = platform::GetWorld().FindFirst<GameController>();
}

// An item already taken in this frame is gone for every later contact.
void VKItem::OnTriggerEntered(platform::Collider& other) {
  if (object().isDestroyed() || !gameController) return;
  Car* player = gameController->playerObject.get();
  if (!player || &other.object() != &player->object()) return;
  ++RunStats::Current().items;
  // An item without an operation is still counted, presented and removed.
  if (!touchFunction.empty()) Deliver();
  if (pickupEffect) {
    platform::GetWorld().PlayEffect(pickupEffect->object(), transform().position(), transform().rotation());
  }
  if (functionParameter != 0) ShowValuePop(valuePop, transform().position(), functionParameter);
  PlayRunSound(pickupSound, 1, transform().position());
  // This comes last because the steps above still read the item's transform; from here on the
  // check at the top turns further contacts away.
  platform::GetWorld().Destroy(object());
}

// An undeliverable message is a scene error: said once per item kind (copies share a name).
void VKItem::Deliver() {
  platform::SceneObject* target = platform::GetWorld().FindByTag(functionTarget);
  // A missing target and a target that takes no such message both fall through to the same log
  // call; `why` tells them apart.
  if (target && target->Message(touchFunction, functionParameter)) return;
  std::string why = target ? "reaches no receiver on " + target->path() : "finds no object tagged `" + functionTarget + "`";
  platform::GetWorld().LogOnce("item " + object().name() + ": message `" + touchFunction + "` " + why);
}

void VKItem::Register() {
  platform::types()
      .Add<VKItem>("VKItem")
      .Field("touchFunction", &VKItem::touchFunction)
      .Field("functionParameter", &VKItem::functionParameter)
      .Field("functionTarget", &VKItem::functionTarget)
      .Field("pickupEffect", &VKItem::pickupEffect)
      .Field("pickupSound", &VKItem::pickupSound)
      .Field("valuePop", &VKItem::valuePop)
      .Field("randomRotation", &VKItem::randomRotation);
}

}  // namespace Velkaro
