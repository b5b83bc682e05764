/*
 * Builds located error messages for a loader and runs its postponed work. The object and field set
 * last go into each message, and the first failure is kept. Once one is recorded, RunDeferred
 * starts no further fixups.
 */
#include "engine/data/LoadContext.h"

#include "engine/base/Log.h"

namespace platform {

std::string LoadContext::FieldMessage(int line, std::string_view message) const {
  return file_ + ":" + std::to_string(line) + " object " + (objectPath_.empty() ? "(root)" : objectPath_) + ": field `" +
         field_ + "` " + std::string(message);
}

void LoadContext::Fail(int line, std::string_view message) {
  if (failed()) return;
  error_ = FieldMessage(line, message);
}

void LoadContext::Report(int line, std::string_view message) const { log::Error(FieldMessage(line, message)); }

void LoadContext::FailObject(int line, std::string_view message) {
  if (failed()) return;
  error_ = file_ + ":" + std::to_string(line) + " object " + (objectPath_.empty() ? "(root)" : objectPath_) + ": " +
           std::string(message);
}

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) {
  // Path and field are copied now, because the loader will have moved on when the fixup runs.
  deferred_.push_back({objectPath_, field_, std::move(fixup)});
}

void LoadContext::RunDeferred() {
  // A fixup may load a template, which defers more work of its own context, not of this one.
  for (size_t i = 0; i < deferred_.size() && !failed(); ++i) {
    objectPath_ = deferred_[i].objectPath;
    field_ = deferred_[i].field;
    deferred_[i].fixup(*this);
  }
  // Fixups skipped after a failure are dropped here too.
  deferred_.clear();
}

}  // namespace platform
