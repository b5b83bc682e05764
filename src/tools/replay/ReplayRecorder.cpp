/*
 * Turns what happens in a running engine into lines of a replay file, in the order it happens.
 * BeginFrame, EndFrame and the two observer callbacks build events that go through Write to the
 * open stream, stamped with the clock's frame. Finish or a copy adds the end line with frame and
 * digest. Finishing closes the stream and makes Write drop later events, while the recorder stays
 * registered until it is destroyed.
 */
#include "tools/replay/ReplayRecorder.h"

#include "engine/base/Log.h"
#include "engine/data/FileText.h"

namespace platform::replay {
namespace {

ReplayEvent At(uint64_t frame, ReplayEvent::Type type, Vec2 value = {}) {
  ReplayEvent event;
  event.frame = frame;
  event.type = type;
  event.value = value;
  return event;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, const std::filesystem::path& file, const ReplaySettings& settings,
                               const ui::UiSystem* screen)
    : engine_(engine), file_(file), out_(file, std::ios::binary | std::ios::trunc), screen_(screen) {
  out_ << ReplayHeaderText(settings);
  // The flush makes a file that cannot be written show up here rather than at the end. On failure
  // nothing is registered, and the destructor reads the same error_ to know there is nothing to
  // undo.
  if (!out_.flush()) {
    error_ = file.string() + ": cannot be written";
    return;
  }
  engine_.AddSystem(this);
  engine_.input().SetObserver(this);
  ui::SetUiActionObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
  if (!error_.empty()) return;
  ui::SetUiActionObserver(nullptr);
  engine_.input().SetObserver(nullptr);
  engine_.RemoveSystem(this);
}

bool ReplayRecorder::Finish(uint64_t digest) {
  if (finished_ && error_.empty()) return written_;
  if (!error_.empty()) return false;
  finished_ = true;
  out_ << ReplayEndLine(engine_.clock().frame(), digest);
  out_.close();
  written_ = bool(out_);
  if (!written_) log::Error("replay " + file_.string() + ": could not be written in full (disk full?)");
  return written_;
}

void ReplayRecorder::FinishAtFrameEnd(std::function<uint64_t()> digest, std::function<void(bool)> done) {
  finishDigest_ = std::move(digest);
  finishDone_ = std::move(done);
}

void ReplayRecorder::BeginFrame() {
  uint64_t frame = engine_.clock().frame();
  // A time is written when it differs from the last one written; the start value -1 makes the
  // first frame differ. Times of 0.016, 0.016 and 0.033 on frames 1 to 3 give lines for frames 1
  // and 3.
  if (float seconds = engine_.clock().realDelta(); seconds != frameSeconds_) {
    frameSeconds_ = seconds;
    Write(At(frame, ReplayEvent::Type::FrameTime, {seconds, 0}));
  }
  if (screen_ && screen_->windowSize() != screenSize_) {
    screenSize_ = screen_->windowSize();
    Write(At(frame, ReplayEvent::Type::Screen, screenSize_));
  }
}

void ReplayRecorder::CopyAtFrameEnd(std::function<uint64_t()> digest,
                                    std::function<void(std::optional<std::string>)> done) {
  copyDigest_ = std::move(digest);
  copyDone_ = std::move(done);
}

std::optional<std::string> ReplayRecorder::CopyNow(uint64_t digest) {
  // Lines still in the stream's buffer would be absent from the text read back, so they are
  // flushed first.
  if (finished_ || !error_.empty() || !out_.flush()) return std::nullopt;
  FileText written = ReadFileText(file_, kMaxScriptFileBytes);
  if (!written.text) return std::nullopt;
  return *written.text + ReplayEndLine(engine_.clock().frame(), digest);
}

void ReplayRecorder::EndFrame() {
  endedFrame_ = engine_.clock().frame();
  if (engine_.reseedFrame() == endedFrame_ && endedFrame_ > 0) {
    ReplayEvent reseed = At(endedFrame_, ReplayEvent::Type::Reseed);
    reseed.seed = engine_.random().seed();
    Write(reseed);
  }
  // The copy comes before the finish: once finished_ is set, CopyNow returns nothing. Each
  // callback is emptied before it is called, so it can ask for another copy without that request
  // being wiped.
  if (copyDigest_) {
    std::optional<std::string> copy = CopyNow(std::exchange(copyDigest_, nullptr)());
    if (auto done = std::exchange(copyDone_, nullptr)) done(std::move(copy));
  }
  if (!finishDigest_) return;
  const bool written = Finish(finishDigest_());
  finishDigest_ = nullptr;
  if (auto done = std::exchange(finishDone_, nullptr)) done(written);
}

void ReplayRecorder::OnInputApplied(const InputEvent& event) {
  ReplayEvent e = At(engine_.clock().frame(), ReplayEvent::Type::Input);
  e.input = event;
  Write(e);
}

void ReplayRecorder::OnUiAction(ui::UiActionKind kind, const SceneObject& target, Vec2 position) {
  std::string path = target.path();
  // A replay finds the target by its path; with a namesake earlier in the scene it would act on that one.
  if (engine_.world().FindPath(path) != &target && ambiguous_.insert(path).second) {
    log::Warn("replay " + file_.string() + ": another object has the path " + path +
              "; the replay may act on it instead");
  }
  uint64_t frame = engine_.clock().frame();
  ReplayEvent e = At(frame, ReplayEvent::Type::UiAction, position);
  // After frame 7 has ended both numbers are 7 and the action counts as after the frame; during
  // frame 8 they are 8 and 7, so it belongs to the frame itself.
  e.afterFrame = frame == endedFrame_;
  e.action = kind;
  e.path = std::move(path);
  Write(e);
}

void ReplayRecorder::Write(const ReplayEvent& event) {
  if (!finished_) out_ << ReplayEventLine(event);
}

}  // namespace platform::replay
