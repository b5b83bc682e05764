#pragma once
// The player's answer as both consent screens share it: whichever screen answered last decides.
// Each answer is stored under both keys, so the next start reads the same answer whichever screen
// reads it, and reaches the three mediated networks at once. A refusal closes the analytics gate at
// once; an acceptance opens it at the next start of the consent screen.
class ConsentAnswer {
public:
  /// Stores the answer: "ConsentValue" 2 and "ConsentAccepted" 1, or 1 and 0 (which also closes the
  /// analytics gate).
  static void Store(bool accepted);
  /// Passes `consent` to the consent setters of the three mediated networks, in their fixed order.
  static void TellNetworks(bool consent);
};
