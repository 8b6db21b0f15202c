#include "platform/media/internal/band_workers.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace quibo {

BandWorkers::BandWorkers(int threads) {
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this] {
      serve();
      SDL_TLSCleanup();  // what SDL keeps for a thread it did not start (its error text) goes with the thread
    });
}

int BandWorkers::threadsForThisMachine() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  // The cores this process may run on, which a container or taskset may make fewer than the machine's.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  return std::clamp(cores - 1, 0, 3);
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BandWorkers::run(int bands, const std::function<void(int)>& work) {
  if (bands <= 0) return;
  if (threads_.empty() || bands == 1) {
    for (int band = 0; band < bands; ++band) work(band);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    bands_ = bands;
    next_ = 0;
    done_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  takeBands();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return done_ == bands_; });
  work_ = nullptr;
}

bool BandWorkers::takeBands() {
  std::unique_lock lock(mutex_);
  bool last = false;
  while (work_ && next_ < bands_) {
    const int band = next_++;
    const std::function<void(int)>& work = *work_;
    lock.unlock();
    work(band);
    lock.lock();
    last = ++done_ == bands_;
  }
  return last;
}

void BandWorkers::serve() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || (work_ && generation_ != seen); });
      if (stopping_) return;
      seen = generation_;
    }
    if (takeBands()) finished_.notify_one();
  }
}

}  // namespace quibo
