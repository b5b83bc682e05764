#pragma once
// The player's answer as both consent screens share it: whichever screen answered last decides.
// Each answer is stored under both keys, so the next start reads the same answer whichever screen
// reads it, and reaches the three mediated networks at once. A refusal closes the analytics gate at
// once; an acceptance opens it at the next start of the consent screen.
class ConsentAnswer {
public:
  /// Stores the answer: kConsentValueKey 2 and kConsentAcceptedKey 1, or 1 and 0 (which also closes the
  /// analytics gate).
  static void Store(bool accepted);
  /// Makes the two keys agree before a screen reads them. Data written before the screens shared the
  /// answer may hold one screen's answer alone: a "yes" of the dialog alone is kept for both; an
  /// acceptance next to a dialog that never said yes, or a refusal next to a yes, leaves the answer
  /// unknown, so both keys are removed and the player is asked again. Each screen calls it at start.
  static void Reconcile();
  /// Passes `consent` to the consent setters of the three mediated networks, in their fixed order.
  static void TellNetworks(bool consent);
};
