#pragma once
// The interface's keyboard and gamepad focus: one selected object per scene; "Submit" clicks its
// button. One UiFocus component per scene holds it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {

class UiFocus : public Component {
public:
  ObjectRef firstSelected;

  /// The focus of the loaded scenes, or null when there is none.
  static UiFocus* Current();
  ObjectRef selected() const { return selected_; }
  void Select(ObjectRef object) { selected_ = object; }

  void OnStarted() override;
  void OnFrame() override;

private:
  ObjectRef selected_;
};

}  // namespace platform::ui
