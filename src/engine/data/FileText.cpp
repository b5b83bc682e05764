/*
 * Reads a whole regular file into memory under a size limit, giving either its bytes or a phrase
 * saying why not. The file is opened first and then examined through its descriptor, so the checks
 * apply to the very file that is read.
 */
#include "engine/data/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Closes the descriptor on every return after a successful open.
struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

std::string Reason(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

std::string SizeText(size_t bytes) {
  return bytes % (size_t(1) << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes) {
  // Not blocking: opening a pipe for reading would otherwise wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, Reason(errno), errno == ENOENT};
  FileCloser closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) return {std::nullopt, Reason(errno)};
  if (S_ISDIR(info.st_mode)) return {std::nullopt, "is a folder, not a file"};
  if (!S_ISREG(info.st_mode)) return {std::nullopt, "is not a regular file (a pipe or a device?)"};
  std::string tooLarge = "is larger than " + SizeText(maxBytes);
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {std::nullopt, tooLarge};
  // The spare byte lets the end show without growing: a 100-byte file fills 100 of 101, and the
  // next read returns 0.
  std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t used = 0;
  while (true) {
    // A full buffer must grow first, since a read of zero bytes would look like the end.
    if (used == text.size()) {
      if (text.size() > maxBytes) return {std::nullopt, tooLarge};  // it grew while being read
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    ssize_t got = read(fd, text.data() + used, text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {std::nullopt, Reason(errno)};
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  text.resize(used);
  return {std::move(text), {}};
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  return ReadFileText(path, kMaxDataFileBytes).text;
}

}  // namespace platform
