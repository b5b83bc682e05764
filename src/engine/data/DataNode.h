#pragma once
// A parsed data file (JSON with // and /* */ comments) in which every value remembers its line,
// so errors can say where they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct DataNode {
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };

  Kind kind = Kind::Null;
  int line = 0;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  std::string text;
  std::vector<DataNode> items;                            // Array
  std::vector<std::pair<std::string, DataNode>> members;  // Object, in file order

  // The destructor is out of line: an implicit one needs the pair in `members` complete while this
  // type is not yet (clang with libstdc++ refuses it). Declaring it means spelling out the others.
  DataNode() = default;
  DataNode(const DataNode&) = default;
  DataNode(DataNode&&) noexcept = default;
  DataNode& operator=(const DataNode&) = default;
  DataNode& operator=(DataNode&&) noexcept = default;
  ~DataNode();

  bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
  double number() const { return kind == Kind::Int ? double(integer) : real; }
  /// The member `key` of an object, or null.
  const DataNode* Find(std::string_view key) const;
  /// A short description for error messages: `"abc"`, `true`, `12`, `an array`, ...
  std::string Describe() const;
};

struct ParsedData {
  bool ok = false;
  DataNode root;
  int errorLine = 0;
  std::string error;  // parser's message when !ok
};

/// How deep arrays and objects may nest in a data file. Far beyond any real scene, and shallow enough that
/// the readers walking a file recursively never run out of stack.
inline constexpr size_t kMaxDataDepth = 256;

/// Parses JSON text with comments; a key given twice in one object, or nesting beyond kMaxDataDepth, is
/// an error. Never throws.
ParsedData ParseData(std::string_view text);

}  // namespace platform
