#pragma once

// The coroutine library under one name, quibo::coro. Emscripten's libc++ 13 has it only as
// <experimental/coroutine> (std::experimental), which its clang 14 also uses for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace quibo::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace quibo::coro
#else
#include <experimental/coroutine>
namespace quibo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace quibo::coro
#endif
