#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quibo::server {

/// Random bytes from libsodium, as URL-safe base64 without padding.
std::string randomToken(std::size_t bytes);
/// A random integer below 2^53 (a run seed that survives a trip through a JSON double).
std::int64_t randomSeed();
/// 32 random bytes as hex: a new server key.
std::string newServerKey();
/// The BLAKE2b-256 digest of `bytes`, as hex.
std::string digestOf(std::string_view bytes);

/// Player secrets and access tokens, with two server keys (hex, 32 bytes each) kept in the store.
///
/// A secret is 32 random bytes made by the server, so a slow password hash would buy nothing against
/// guessing; it is stored as its BLAKE2b hash keyed with the server's hashing key, which is cheap
/// enough for every sign-in under load and useless to whoever holds the hashes without the key.
/// Tokens are "<player id>.<expiry, seconds since 1970>.<HMAC-SHA-512-256 of both>" (crypto_auth).
class Credentials {
 public:
  Credentials(std::string_view hashKeyHex, std::string_view tokenKeyHex);

  std::string hashSecret(std::string_view secret) const;
  bool secretMatches(std::string_view secret, std::string_view hashHex) const;

  std::string issueToken(std::string_view playerId, std::int64_t expiresAtSeconds) const;
  /// The player a token names, when its signature holds and it has not expired at `nowSeconds`.
  std::optional<std::string> playerOf(std::string_view token, std::int64_t nowSeconds) const;

 private:
  std::string tokenMac(std::string_view signedPart) const;

  std::string hashKey_;
  std::string tokenKey_;
};

}  // namespace quibo::server
