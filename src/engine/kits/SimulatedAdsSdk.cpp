/*
 * Plays the part of an ads SDK on the desktop: loads, shows and taps change state under one mutex,
 * and the resulting events are posted to a worker thread. The SDK object and its ads share one
 * core, which holds the random generator, the banner list, the single full-screen card and the
 * worker. A load draws its outcome at once and reports it after a delay; a show uses up a loaded
 * full-screen ad and opens a numbered session, which later tasks check before they act. Handlers
 * run with the core's mutex released, because they may call back into the ads. The renderer reads
 * the state through overlay snapshots.
 */
#include "engine/kits/SimulatedAdsSdk.h"

#include "engine/kits/TimedWorker.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace platform::kits {
namespace {

using Clock = std::chrono::steady_clock;

// Load state of one simulated ad; guarded by the core's mutex.
using Extras = std::map<std::string, std::string, std::less<>>;

// Only the exact value "1" counts; a missing key or another value means personalised.
bool NonPersonalised(const Extras& extras) {
  auto npa = extras.find("npa");
  return npa != extras.end() && npa->second == "1";
}

struct SimAdState {
  std::string adUnitId;
  Extras extras;   // of the latest load
  std::uint64_t generation = 0;   // bumped by every load, so only the latest load reports
  bool loaded = false;
  bool destroyed = false;
};

}  // namespace

// Declared ahead because the core lists banners, while the banner's own code needs the complete
// core.
class SimBanner;

// State shared by the SDK object and every ad it made; ads keep it alive after the SDK is gone.
class AdsSimulatorCore {
public:
  // The seed fixes the sequence of draws, so the same loads in the same order fill and fail alike.
  AdsSimulatorCore(const AdsSimulatorSettings& s, AdCallLog* log) : settings(s), rng(s.seed), calls(log) {}

  // The full-screen ad now up. The unit and the personalisation flag are copies, because a new
  // load of the same ad may change its state while the card is still showing.
  struct Card {
    CardKind kind;
    std::shared_ptr<Ad> ad;
    std::string adUnitId;
    std::uint64_t session;
    Clock::time_point shownAt;
    bool nonPersonalised = false;
    bool rewardEarned = false;
  };

  // Draws the fill at load time, so the outcome depends only on the order of the loads.
  void StartLoad(const std::shared_ptr<Ad>& ad, SimAdState& state, const AdRequest& request, AdFormat format,
                 AdSize size = {}) {
    std::uint64_t generation;
    bool fill;
    AdCall call;
    call.format = format;
    call.size = size;
    {
      // The lock covers the draw as well, since all ads share one generator.
      std::lock_guard lock(mutex);
      if (state.destroyed) return;
      state.extras = request.Extras();
      call.adUnitId = state.adUnitId;
      call.extras = state.extras;
      generation = ++state.generation;
      state.loaded = false;
      // The draw lies in [0, 1), so a rate of 1 fills and a rate of 0 fails. At 0.7, a draw of 0.4
      // fills and one of 0.8 does not.
      fill = std::uniform_real_distribution<double>(0, 1)(rng) < settings.fillRate;
    }
    Record(call);
    // Holding `ad` keeps alive both the object that contains `state` and, through it, the core
    // behind `this`.
    worker.Post(settings.loadSeconds, [this, ad, &state, generation, fill] {
      {
        std::lock_guard lock(mutex);
        // A newer load silences this one: after two quick loads the generation is 2, so the task
        // carrying 1 returns without an event.
        if (state.destroyed || state.generation != generation) return;
        state.loaded = fill;
      }
      // Fired after the lock is released: a handler that asks IsLoaded or loads again takes the
      // same non-recursive mutex.
      if (fill) {
        ad->events.loaded.Fire();
      } else {
        ad->events.failedToLoad.Fire(AdError{settings.failureMessage});
      }
    });
  }

  // A show of `format` that put an ad on screen or not, with the extras of the load it showed.
  void RecordShow(AdFormat format, const SimAdState& state, bool shown) {
    AdCall call;
    call.kind = AdCall::Kind::Show;
    call.format = format;
    {
      std::lock_guard lock(mutex);
      call.adUnitId = state.adUnitId;
      call.extras = state.extras;
    }
    call.shown = shown;
    Record(call);
  }

  // Uses its own mutex so that the log runs without the state lock, and so that the SDK's
  // destructor waits for a record in progress before it clears the pointer.
  void Record(const AdCall& call) {
    std::lock_guard lock(callsMutex);
    if (calls) calls->Record(call);
  }

  bool IsLoaded(const SimAdState& state) const {
    std::lock_guard lock(mutex);
    return state.loaded && !state.destroyed;
  }

  // Puts the loaded ad on screen (it is used up); 0 when nothing is loaded or a card is already up.
  std::uint64_t OpenCard(CardKind kind, const std::shared_ptr<Ad>& ad, SimAdState& state) {
    std::uint64_t session;
    {
      std::lock_guard lock(mutex);
      // Only one card can be up, so a second show is refused and the refused ad stays loaded.
      if (!state.loaded || state.destroyed || card) return 0;
      state.loaded = false;
      session = nextSession++;
      card = Card{kind, ad, state.adUnitId, session, Clock::now(), NonPersonalised(state.extras)};
    }
    // Posted before the caller posts its own tasks, so `opening` precedes `started` and the timed
    // close at equal due times.
    worker.Post(0, [ad] { ad->events.opening.Fire(); });
    return session;
  }

  // Takes the card off screen if it is still the one of `session` (any card when empty).
  std::shared_ptr<Ad> TakeCard(std::optional<std::uint64_t> session) {
    // The ad is handed back rather than notified here, so that the caller raises `closed` without
    // the lock. Whoever takes the card first gets the ad; later takers get null, which keeps
    // `closed` from firing twice for one session.
    std::lock_guard lock(mutex);
    if (!card || (session && card->session != *session)) return nullptr;
    std::shared_ptr<Ad> ad = std::move(card->ad);
    card.reset();
    return ad;
  }

  // The session keeps a late timer off another card: if session 1 was closed by a tap and session
  // 2 is up, the timer for 1 finds no match and does nothing.
  void CloseCardAfter(double seconds, std::uint64_t session) {
    worker.Post(seconds, [this, session] {
      if (auto ad = TakeCard(session)) ad->events.closed.Fire();
    });
  }

  // Marks the rewarded video of `session` as watched; false when it was closed before.
  bool EarnReward(std::uint64_t session) {
    // The card stays up after the reward; closing it is a separate step.
    std::lock_guard lock(mutex);
    if (!card || card->session != session) return false;
    card->rewardEarned = true;
    return true;
  }

  // Constant after construction, so any thread reads them without the lock.
  const AdsSimulatorSettings settings;
  mutable std::mutex mutex;   // guards the members below and every SimAdState
  std::mt19937 rng;
  ScreenMetrics screen;
  // In creation order. Weak, because a banner holds the core and strong pointers back would keep
  // both alive forever.
  std::vector<std::weak_ptr<SimBanner>> banners;
  std::optional<Card> card;
  std::uint64_t nextSession = 1;
  std::mutex callsMutex;    // guards `calls`, cleared when the SDK goes
  AdCallLog* calls;         // may be null
  TimedWorker worker;   // last: its thread stops before the state above goes away
};

namespace {

// The player sees on the ad itself whether its request asked for non-personalised ads: on a second
// line of a full-screen card, after the name on a banner.
std::string TestLabel(const char* what, bool nonPersonalised, const char* separator) {
  // For example "Test Ad: banner, non-personalised", or just "Test Ad: banner" without the flag.
  return std::string("Test Ad: ") + what + (nonPersonalised ? std::string(separator) + "non-personalised" : "");
}

}  // namespace

// Must be owned by a shared_ptr, as CreateBanner makes it, because Load passes shared_from_this to
// the worker.
class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
  SimBanner(std::shared_ptr<AdsSimulatorCore> core, const std::string& adUnitId, AdSize size, BannerPlacement placement)
      : core_(std::move(core)), size_(size), placement_(placement) {
    state_.adUnitId = adUnitId;
  }

  void Load(const AdRequest& request) override {
    core_->StartLoad(shared_from_this(), state_, request, AdFormat::Banner, size_);
  }
  bool IsLoaded() const override { return core_->IsLoaded(state_); }
  void Show() override {
    // A show before the load has finished is recorded as not shown, yet it still unhides the
    // banner, which then appears once the load fills.
    core_->RecordShow(AdFormat::Banner, state_, IsLoaded());
    SetHidden(false);
  }
  void Hide() override { SetHidden(true); }
  void Destroy() override {
    std::lock_guard lock(core_->mutex);
    // Nothing clears this flag: the overlay disappears, pending loads end without an event and new
    // ones are ignored.
    state_.destroyed = true;
  }

  // The banner's overlay while it is visible; called with the core's mutex held.
  std::optional<BannerOverlay> OverlayLocked() const {
    if (!state_.loaded || state_.destroyed || hidden_) return std::nullopt;
    // The rectangle is worked out on each call, so the banner follows a window resize.
    return BannerOverlay{state_.adUnitId, PlaceBanner(size_, placement_, core_->screen),
                         TestLabel("banner", NonPersonalised(state_.extras), ", ")};
  }

private:
  void SetHidden(bool hidden) {
    std::lock_guard lock(core_->mutex);
    hidden_ = hidden;
  }

  std::shared_ptr<AdsSimulatorCore> core_;
  SimAdState state_;
  AdSize size_;
  BannerPlacement placement_;
  bool hidden_ = false;
};

namespace {

class SimInterstitial final : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
public:
  SimInterstitial(std::shared_ptr<AdsSimulatorCore> core, const std::string& adUnitId) : core_(std::move(core)) {
    state_.adUnitId = adUnitId;
  }

  void Load(const AdRequest& request) override {
    core_->StartLoad(shared_from_this(), state_, request, AdFormat::Interstitial);
  }
  bool IsLoaded() const override { return core_->IsLoaded(state_); }
  void Destroy() override {
    std::lock_guard lock(core_->mutex);
    state_.destroyed = true;
  }

  void Show() override {
    std::uint64_t session = core_->OpenCard(CardKind::Interstitial, shared_from_this(), state_);
    core_->RecordShow(AdFormat::Interstitial, state_, session != 0);
    if (session == 0) return;
    // Under Manual the card stays up until TapClose. In the other cases a tap may still come
    // first, and the timed close then does nothing.
    switch (core_->settings.autoWatch) {
      case AutoWatch::Manual: break;
      case AutoWatch::WatchToEnd: core_->CloseCardAfter(core_->settings.interstitialSeconds, session); break;
      case AutoWatch::CloseEarly: core_->CloseCardAfter(0, session); break;
    }
  }

private:
  std::shared_ptr<AdsSimulatorCore> core_;
  SimAdState state_;
};

class SimRewarded final : public RewardedVideoAd, public std::enable_shared_from_this<SimRewarded> {
public:
  explicit SimRewarded(std::shared_ptr<AdsSimulatorCore> core) : core_(std::move(core)) {}

  void Load(const AdRequest& request, const std::string& adUnitId) override {
    {
      // Released before StartLoad, which locks the same mutex itself.
      std::lock_guard lock(core_->mutex);
      state_.adUnitId = adUnitId;
    }
    core_->StartLoad(shared_from_this(), state_, request, AdFormat::RewardedVideo);
  }
  bool IsLoaded() const override { return core_->IsLoaded(state_); }

  void Show() override {
    auto self = shared_from_this();
    std::uint64_t session = core_->OpenCard(CardKind::RewardedVideo, self, state_);
    core_->RecordShow(AdFormat::RewardedVideo, state_, session != 0);
    if (session == 0) return;
    core_->worker.Post(0, [self] { self->started.Fire(); });
    const AdsSimulatorSettings& settings = core_->settings;
    if (settings.autoWatch == AutoWatch::CloseEarly) {
      core_->CloseCardAfter(0, session);
      return;
    }
    // Reached under Manual and WatchToEnd alike: both pay the reward once the video has run its
    // length, but only WatchToEnd then closes the card. A video closed earlier fails EarnReward
    // and pays nothing.
    core_->worker.Post(settings.rewardedSeconds, [self, session] {
      AdsSimulatorCore& core = *self->core_;
      if (!core.EarnReward(session)) return;
      self->rewarded.Fire(Reward{core.settings.rewardType, core.settings.rewardAmount});
      if (core.settings.autoWatch == AutoWatch::WatchToEnd) core.CloseCardAfter(0, session);
    });
  }

private:
  std::shared_ptr<AdsSimulatorCore> core_;
  SimAdState state_;
};

}  // namespace

// `core_` is declared before `rewarded_`, so it already exists when the rewarded ad takes it.
SimulatedAdsSdk::SimulatedAdsSdk(const AdsSimulatorSettings& settings, AdCallLog* calls)
    : core_(std::make_shared<AdsSimulatorCore>(settings, calls)), rewarded_(std::make_shared<SimRewarded>(core_)) {}

SimulatedAdsSdk::~SimulatedAdsSdk() {
  {
    // From here on, ads that outlive the SDK no longer reach the log.
    std::lock_guard lock(core_->callsMutex);
    core_->calls = nullptr;
  }
  // Joins the worker, so the SDK must not be destroyed from one of its own callbacks.
  core_->worker.Stop();
  // An open card holds its ad and the ad holds the core; dropping the card breaks that cycle. No
  // `closed` is raised.
  core_->TakeCard(std::nullopt);
}

void SimulatedAdsSdk::Initialize(InitCallback onComplete) {
  core_->worker.Post(core_->settings.initSeconds, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(InitStatus{});
  });
}

std::shared_ptr<BannerView> SimulatedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                          BannerPlacement placement) {
  auto banner = std::make_shared<SimBanner>(core_, adUnitId, size, placement);
  std::lock_guard lock(core_->mutex);
  // Drops entries of banners already released, so the list does not grow with them.
  std::erase_if(core_->banners, [](const std::weak_ptr<SimBanner>& b) { return b.expired(); });
  core_->banners.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdsSdk::CreateInterstitial(const std::string& adUnitId) {
  return std::make_shared<SimInterstitial>(core_, adUnitId);
}

std::shared_ptr<RewardedVideoAd> SimulatedAdsSdk::RewardedVideo() { return rewarded_; }

void SimulatedAdsSdk::SetScreen(const ScreenMetrics& screen) {
  std::lock_guard lock(core_->mutex);
  core_->screen = screen;
}

// Takes one lock for the whole snapshot, so banners, card and screen size belong to the same
// moment.
AdOverlays SimulatedAdsSdk::Overlays() const {
  AdOverlays overlays;
  std::lock_guard lock(core_->mutex);
  for (const auto& weak : core_->banners) {
    auto banner = weak.lock();
    if (!banner) continue;
    if (auto overlay = banner->OverlayLocked()) overlays.banners.push_back(std::move(*overlay));
  }
  if (const auto& card = core_->card) {
    CardOverlay overlay{card->kind, card->adUnitId, TestLabel("interstitial", card->nonPersonalised, "\n"), 0,
                        card->rewardEarned, SafeArea(core_->screen), PlaceCloseButton(core_->screen)};
    if (card->kind == CardKind::RewardedVideo) {
      double shown = std::chrono::duration<double>(Clock::now() - card->shownAt).count();
      overlay.label = TestLabel("rewarded video", card->nonPersonalised, "\n");
      // Two seconds into a five-second video this gives 3. The floor of 0 covers the moment
      // between the video's end and the worker marking the reward.
      overlay.remainingSeconds = card->rewardEarned ? 0 : std::max(0.0, core_->settings.rewardedSeconds - shown);
    }
    overlays.card = std::move(overlay);
  }
  return overlays;
}

bool SimulatedAdsSdk::TapClose() {
  std::shared_ptr<Ad> ad = core_->TakeCard(std::nullopt);
  if (!ad) return false;
  // Posted, so that `closed` arrives on the callback thread and not on the tapping one.
  core_->worker.Post(0, [ad] { ad->events.closed.Fire(); });
  return true;
}

bool SimulatedAdsSdk::TapThrough(int xPx, int yPx) {
  std::shared_ptr<Ad> hit;
  bool banner = false;
  {
    std::lock_guard lock(core_->mutex);
    if (core_->card) {
      // A card takes the tap wherever it lands, so the coordinates matter only for banners.
      hit = core_->card->ad;
    } else {
      // Searched from the newest, so where banners overlap the one created last takes the tap.
      for (auto it = core_->banners.rbegin(); it != core_->banners.rend() && !hit; ++it) {
        auto candidate = it->lock();
        auto overlay = candidate ? candidate->OverlayLocked() : std::nullopt;
        if (overlay && overlay->rect.Contains(xPx, yPx)) hit = candidate;
      }
      banner = hit != nullptr;
    }
  }
  if (!hit) return false;
  core_->worker.Post(0, [hit, banner] {
    // A tapped banner gets the full open, leave, close sequence here; a full-screen ad had
    // `opening` when shown and gets `closed` when its card goes.
    if (banner) hit->events.opening.Fire();
    hit->events.leavingApplication.Fire();
    if (banner) hit->events.closed.Fire();
  });
  return true;
}

std::thread::id SimulatedAdsSdk::CallbackThread() const { return core_->worker.ThreadId(); }

}  // namespace platform::kits
