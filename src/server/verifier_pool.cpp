/*
 * Each thread claims, verifies and records one submission after another, and sleeps when none was
 * found or the store failed. The mutex guards only the stop flag and the wake counter; store and
 * verifier calls run outside it, so with several threads they overlap.
 */
#include "server/verifier_pool.h"

#include <cstdio>

#include "server/spans.h"

namespace quibo::server {

VerifierPool::VerifierPool(GamesStore& store, ReplayVerifier verifier, std::function<std::int64_t()> clock,
                           VerifierSettings settings)
    : store_(store), verifier_(std::move(verifier)), clock_(std::move(clock)), settings_(settings) {
  for (int i = 0; i < settings_.threads; ++i) threads_.emplace_back([this] { work(); });
}

VerifierPool::~VerifierPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_all();
  // A worker reads stopping_ only between submissions, so this waits for a verification under way
  // to finish.
  for (auto& t : threads_) t.join();
}

void VerifierPool::wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
  }
  wakeUp_.notify_one();
}

void VerifierPool::work() {
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Read before the claim: a wake() during verifyOne() changes the counter, so the wait below
      // returns at once instead of sleeping through it.
      seen = wakes_;
    }
    bool found = false;
    try {
      found = verifyOne();
    } catch (const std::exception& e) {
      // The store is down or the claim failed: the submission stays pending and is claimed again.
      std::fprintf(stderr, "quibo-server: verification deferred: %s\n", e.what());
    }
    if (found) continue;
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, std::chrono::milliseconds(settings_.pollMs), [&] { return stopping_ || wakes_ != seen; });
  }
}

bool VerifierPool::verifyOne() {
  const std::int64_t now = clock_();
  const auto claimed = store_.claimPending(now, now + settings_.leaseMs);
  if (!claimed) return false;
  ReplayVerdict verdict;
  try {
    verdict = verifier_(claimed->document);
  } catch (const std::exception&) {
    // A throwing verifier is an outcome to record, whereas a throwing store call escapes to
    // work().
    verdict.valid = false;
    verdict.reason = "malformed";
  }
  const auto keys = spanKeys(claimed->submittedAt);
  store_.finishVerification(*claimed, verdict.valid, verdict.score, verdict.valid ? "" : verdict.reason,
                            std::vector<std::string>(keys.begin(), keys.end()));
  return true;
}

}  // namespace quibo::server
