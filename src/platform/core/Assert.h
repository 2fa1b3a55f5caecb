#pragma once

// Checks of the engine's own rules: a failed check is a mistake in the code, never bad data from
// outside (that gets a Log::Warning and the program goes on). Active in the test and debug builds,
// compiled out in release (NDEBUG); defining KREVOLT_ASSERTS as 1 or 0 for the whole build overrides
// that. A failure writes file, line, condition and message to standard error and aborts, so a death
// test or a sanitiser run shows it.
//
//   KREVOLT_ASSERT(index < count, "a body id past the end of the table");
//
// The condition is not evaluated when asserts are off (it must have no effect), but it still compiles,
// so a value used only by a check raises no warning.

#if !defined(KREVOLT_ASSERTS)
#if defined(NDEBUG)
#define KREVOLT_ASSERTS 0
#else
#define KREVOLT_ASSERTS 1
#endif
#endif

namespace Platform {

inline constexpr bool ASSERTS_ENABLED = KREVOLT_ASSERTS != 0;

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

} // namespace Platform

#if KREVOLT_ASSERTS
#define KREVOLT_ASSERT(condition, message)                                                                   \
    ((condition) ? static_cast<void>(0) : ::Platform::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define KREVOLT_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
