/*
 * Turns JSON text into a tree of DataNode values and offers lookup and description on it.
 * ParseData feeds the text through a CountingIterator to nlohmann's SAX parser, which calls
 * Builder as it meets values, keys and brackets. Iterator and Builder share one newline counter
 * that lives in ParseData, so a node takes its line at the moment it is inserted. A callback stops
 * the parse by returning false, and the tree is handed out only when no error was recorded.
 */
#include "engine/data/DataNode.h"

#include <nlohmann/json.hpp>

#include <iterator>

namespace platform {

DataNode::~DataNode() = default;

// Compares keys one by one in file order. A node that is not an object has no members when it
// comes from the parser, so it yields null. The pointer leads into this node and lasts only while
// `members` stays unchanged.
const DataNode* DataNode::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::string DataNode::Describe() const {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return boolean ? "true" : "false";
    case Kind::Int: return std::to_string(integer);
    // The JSON dump keeps a float recognisable: 2.0 gives "2.0", where an Int gives "2".
    case Kind::Float: return nlohmann::json(real).dump();
    // The dump adds the quotes and escapes line breaks, so the description stays on one line.
    case Kind::String: return nlohmann::json(text).dump();
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "a value";
}

namespace {

// Reads characters one by one and counts the newlines passed, so the SAX handler knows the line
// of the value the parser has just read.
class CountingIterator {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count is reached through a pointer because the parser takes its iterators by value: each
  // copy has to advance the same counter.
  CountingIterator(const char* at, int* line) : at_(at), line_(line) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    if (*at_ == '\n') ++*line_;
    ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator!=(const CountingIterator& a, const CountingIterator& b) { return a.at_ != b.at_; }

private:
  const char* at_;
  int* line_;
};

class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit Builder(const int* line) : line_(line) {}

  bool null() override { return Put(DataNode{}); }
  bool boolean(bool v) override {
    DataNode n;
    n.kind = DataNode::Kind::Bool;
    n.boolean = v;
    return Put(std::move(n));
  }
  bool number_integer(number_integer_t v) override { return Integer(v); }
  // Beyond the int64 range a number is kept as a float, so range checks refuse it instead of seeing it wrap.
  bool number_unsigned(number_unsigned_t v) override {
    // 9223372036854775807 still becomes an Int; 9223372036854775808 becomes a Float.
    return v <= number_unsigned_t(INT64_MAX) ? Integer(int64_t(v)) : Real(double(v));
  }
  bool number_float(number_float_t v, const string_t&) override { return Real(v); }
  bool string(string_t& v) override {
    DataNode n;
    n.kind = DataNode::Kind::String;
    n.text = v;
    return Put(std::move(n));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(DataNode::Kind::Object); }
  bool key(string_t& k) override {
    // A key given twice would be read twice: which value counts would be up to the reader, and a list
    // read again drops the elements its first reading left references to.
    if (stack_.back()->Find(k)) {
      error = "the key \"" + k + "\" appears twice in one object";
      errorLine = *line_ + 1;
      return false;
    }
    pendingKey_ = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(DataNode::Kind::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    errorLine = *line_ + 1;
    return false;
  }

  DataNode root;
  std::string error;
  int errorLine = 0;

private:
  bool Integer(int64_t v) {
    DataNode n;
    n.kind = DataNode::Kind::Int;
    n.integer = v;
    return Put(std::move(n));
  }
  bool Real(double v) {
    DataNode n;
    n.kind = DataNode::Kind::Float;
    n.real = v;
    return Put(std::move(n));
  }
  DataNode& Insert(DataNode&& node) {
    // The counter holds newlines passed, starting at 0, while lines are numbered from 1: after two
    // newlines this stores 3.
    node.line = *line_ + 1;
    if (stack_.empty()) {
      root = std::move(node);
      return root;
    }
    DataNode& parent = *stack_.back();
    if (parent.kind == DataNode::Kind::Array) {
      parent.items.push_back(std::move(node));
      return parent.items.back();
    }
    parent.members.emplace_back(pendingKey_, std::move(node));
    return parent.members.back().second;
  }
  bool Put(DataNode&& node) {
    Insert(std::move(node));
    return true;
  }
  bool Open(DataNode::Kind kind) {
    // Checked before the new container is inserted: with 256 already open, the 257th is refused.
    if (stack_.size() >= kMaxDataDepth) {
      error = "arrays and objects nest deeper than " + std::to_string(kMaxDataDepth) + " levels";
      errorLine = *line_ + 1;
      return false;
    }
    DataNode n;
    n.kind = kind;
    stack_.push_back(&Insert(std::move(n)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  const int* line_;
  // One string is enough despite nesting: a container is inserted under its key when it opens,
  // before the keys inside it overwrite this.
  std::string pendingKey_;
  // The open containers, outermost first, pointing into `root`. Only the innermost one's vector
  // grows, and its elements are closed by then, so a reallocation never moves a node listed here.
  std::vector<DataNode*> stack_;
};

}  // namespace

ParsedData ParseData(std::string_view text) {
  int line = 0;
  Builder builder(&line);
  CountingIterator begin(text.data(), &line);
  CountingIterator end(text.data() + text.size(), &line);
  ParsedData result;
  bool ok = false;
  try {
    // The two flags make the parser refuse anything but comments and blanks after the first value,
    // and skip comments.
    ok = nlohmann::json::sax_parse(begin, end, &builder, nlohmann::json::input_format_t::json, true, true);
  } catch (const std::exception& e) {
    builder.error = e.what();
    builder.errorLine = line + 1;
  }
  result.ok = ok && builder.error.empty();
  result.error = builder.error;
  result.errorLine = builder.errorLine;
  if (result.ok) result.root = std::move(builder.root);
  return result;
}

}  // namespace platform
