// Floating-point std::from_chars for the browser build, whose C++ library has only the integer
// forms. Parses like strtod in the "C" locale on a bounded copy; a leading '+' or space is refused,
// as from_chars does. Included into every translation unit of that build.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  char buffer[64];
  const size_t n = static_cast<size_t>(last - first);
  if (n == 0 || n >= sizeof buffer || *first == '+' || *first == ' ')
    return {first, errc::invalid_argument};
  memcpy(buffer, first, n);
  buffer[n] = '\0';
  char* end = nullptr;
  const double v = strtod(buffer, &end);
  if (end == buffer) return {first, errc::invalid_argument};
  value = v;
  return {first + (end - buffer), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double d = 0;
  const from_chars_result r = from_chars(first, last, d);
  if (r.ec == errc()) value = static_cast<float>(d);
  return r;
}

}  // namespace std
#endif
