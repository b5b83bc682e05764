/*
 * Draws random bytes from the kernel and writes them as lower-case hex, the form that
 * LooksLikeSecret accepts. Hashes go through the same hex writer, so a digest has the shape of a
 * secret too. A failure of the random source or of OpenSSL throws, so no caller gets a weak or
 * empty value.
 */
#include "Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace platform::server {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    // High half first: byte 0xA5 gives "a5".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

void FillRandom(unsigned char* bytes, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    // getrandom may return fewer bytes than asked, so the loop asks for the rest.
    ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got < 0) throw std::runtime_error("no random bytes from the system");
    filled += size_t(got);
  }
}

}  // namespace

std::string RandomSecret() {
  std::array<unsigned char, 32> bytes;
  FillRandom(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

uint32_t RandomSeed() {
  uint32_t seed = 0;
  FillRandom(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
  // Seed 0 is no seed to the game.
  return seed % 2000000000u + 1;
}

std::string Sha256Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
  unsigned int size = 0;
  if (!EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr))
    throw std::runtime_error("SHA-256 failed");
  return Hex(digest.data(), size);
}

// The prefix makes the id differ from the start of the key's plain Sha256Hex.
std::string PlayerId(const std::string& playerKey) { return Sha256Hex("player:" + playerKey).substr(0, 16); }

bool LooksLikeSecret(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit((unsigned char)c) || (c >= 'a' && c <= 'f');
         });
}

}  // namespace platform::server
