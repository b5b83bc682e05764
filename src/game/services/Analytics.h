#pragma once
// A placeholder that scene objects may carry and controls may bind to; it sends nothing.
#include "engine/core/Component.h"

class Analytics : public platform::Component {
public:
  /// Does nothing.
  void CallAna() {}

  static void Register();
};
