#pragma once
// Where a loader is in a data file, for error messages, plus the references it still has to resolve
// once every object of the file exists.
#include "engine/base/ObjectId.h"
#include "engine/data/DataNode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LoadContext {
public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  /// The object and field being read, for messages.
  void SetObject(std::string path) { objectPath_ = std::move(path); }
  void SetField(std::string field) { field_ = std::move(field); }
  const std::string& objectPath() const { return objectPath_; }
  /// The field being read, down to the element of a list and the member of a record ("states[1].clip").
  const std::string& field() const { return field_; }

  /// Records the first error as "file:line object path: field `f` message"; later ones are dropped.
  void Fail(int line, std::string_view message);
  /// Records an error about the object itself, not one of its fields.
  void FailObject(int line, std::string_view message);
  /// Logs an error about the current field in the same form as Fail, and the load goes on.
  void Report(int line, std::string_view message) const;
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// A reference to resolve after all objects exist; it runs with the object and field restored.
  void Defer(std::function<void(LoadContext&)> fixup);
  void RunDeferred();

  /// Finds an object by path in the file being loaded; empty when there is none.
  std::function<ObjectId(std::string_view path)> findPath;
  /// Loads (once) and returns the root of a template file; empty when it cannot be loaded.
  std::function<ObjectId(std::string_view name, LoadContext& from, int line)> findTemplate;
  /// Layer index of a layer name, or -1.
  std::function<int(std::string_view name)> findLayer;

private:
  std::string FieldMessage(int line, std::string_view message) const;

  struct Deferred {
    std::string objectPath;
    std::string field;
    std::function<void(LoadContext&)> fixup;
  };
  std::string file_;
  std::string objectPath_;
  std::string field_;
  std::string error_;
  std::vector<Deferred> deferred_;
};

}  // namespace platform
