#pragma once
// Random secrets (seed tokens, player keys) and the hashes under which the store keeps them.
#include <cstdint>
#include <string>

namespace platform::server {

/// 32 random bytes from the operating system as 64 hex digits.
std::string RandomSecret();
/// A random seed for a run.
uint32_t RandomSeed();
/// SHA-256 of `text` as 64 hex digits.
std::string Sha256Hex(const std::string& text);
/// The public id of a player key: the first 16 hex digits of its hash. Boards show it to find a
/// player's own line; it does not give the key away.
std::string PlayerId(const std::string& playerKey);
/// True for a secret as RandomSecret makes them.
bool LooksLikeSecret(const std::string& text);

}  // namespace platform::server
