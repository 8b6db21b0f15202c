/*
 * Turns libsodium calls into printable tokens, keys and digests, and uses two server keys to hash
 * player secrets and to sign access tokens. One key goes only into secret hashes, the other only
 * into token MACs. A token carries its own player id and expiry, so checking it recomputes the MAC
 * over those parts and needs no lookup. The constructor starts libsodium for the methods of the
 * class, while the free functions that draw random bytes or hash start it themselves.
 */
#include "server/credentials.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace quibo::server {
namespace {

std::string bytesFromHex(std::string_view hex, std::size_t expected) {
  std::string out(expected, '\0');
  std::size_t length = 0;
  // With no end pointer given, libsodium fails on a stray character or an odd digit count. A key
  // that is merely short passes that, so the length is compared too: 62 digits give only 31 bytes.
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(), nullptr,
                     &length, nullptr) != 0 ||
      length != expected)
    throw std::runtime_error("a server key is not 32 bytes of hex");
  return out;
}

std::string hexOf(const unsigned char* bytes, std::size_t n) {
  // sodium_bin2hex also writes a terminating zero, so 32 bytes need 65 characters, and the last
  // one is dropped afterwards.
  std::string hex(n * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, n);
  hex.pop_back();
  return hex;
}

std::string base64Of(const unsigned char* bytes, std::size_t n) {
  const auto variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string text(sodium_base64_ENCODED_LEN(n, variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, n, variant);
  text.resize(text.find('\0'));
  return text;
}

void ensureSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

std::string randomToken(std::size_t bytes) {
  ensureSodium();
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return base64Of(buffer.data(), buffer.size());
}

std::int64_t randomSeed() {
  ensureSodium();
  std::uint64_t value = 0;
  randombytes_buf(&value, sizeof value);
  // Dropping 11 of 64 bits leaves 53, so the result is never negative.
  return static_cast<std::int64_t>(value >> 11);
}

std::string newServerKey() {
  ensureSodium();
  unsigned char key[32];
  randombytes_buf(key, sizeof key);
  return hexOf(key, sizeof key);
}

std::string digestOf(std::string_view bytes) {
  ensureSodium();
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
  return hexOf(hash, sizeof hash);
}

Credentials::Credentials(std::string_view hashKeyHex, std::string_view tokenKeyHex)
    : hashKey_(bytesFromHex(hashKeyHex, crypto_generichash_KEYBYTES)),
      tokenKey_(bytesFromHex(tokenKeyHex, crypto_auth_KEYBYTES)) {
  ensureSodium();
}

std::string Credentials::hashSecret(std::string_view secret) const {
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                     reinterpret_cast<const unsigned char*>(hashKey_.data()), hashKey_.size());
  return hexOf(hash, sizeof hash);
}

bool Credentials::secretMatches(std::string_view secret, std::string_view hashHex) const {
  const std::string mine = hashSecret(secret);
  // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
  // sides; its time does not depend on where they differ.
  return mine.size() == hashHex.size() && sodium_memcmp(mine.data(), hashHex.data(), mine.size()) == 0;
}

std::string Credentials::tokenMac(std::string_view signedPart) const {
  unsigned char mac[crypto_auth_BYTES];
  crypto_auth(mac, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(),
              reinterpret_cast<const unsigned char*>(tokenKey_.data()));
  return base64Of(mac, sizeof mac);
}

std::string Credentials::issueToken(std::string_view playerId, std::int64_t expiresAtSeconds) const {
  const std::string signedPart = std::string(playerId) + "." + std::to_string(expiresAtSeconds);
  return signedPart + "." + tokenMac(signedPart);
}

std::optional<std::string> Credentials::playerOf(std::string_view token, std::int64_t nowSeconds) const {
  // Splitting from the right works because neither the base64 nor the expiry contains a dot.
  const auto macDot = token.rfind('.');
  if (macDot == std::string_view::npos) return std::nullopt;
  const std::string_view signedPart = token.substr(0, macDot);
  const auto expiryDot = signedPart.rfind('.');
  if (expiryDot == std::string_view::npos || expiryDot == 0) return std::nullopt;
  const std::string expected = tokenMac(signedPart);
  const std::string_view given = token.substr(macDot + 1);
  if (given.size() != expected.size() || sodium_memcmp(given.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  std::int64_t expiry = 0;
  const std::string_view expiryText = signedPart.substr(expiryDot + 1);
  const auto parsed = std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry);
  // The expiry second itself is already too late: a token for 1000 holds at 999 and not at 1000.
  // Trailing characters after the number are refused.
  if (parsed.ec != std::errc() || parsed.ptr != expiryText.data() + expiryText.size() || expiry <= nowSeconds)
    return std::nullopt;
  return std::string(signedPart.substr(0, expiryDot));
}

}  // namespace quibo::server
