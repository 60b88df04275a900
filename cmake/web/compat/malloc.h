// <malloc.h> for the browser build: its allocator reports through mallinfo, not mallinfo2.
#pragma once
#pragma clang system_header

#include_next <malloc.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C++" {
struct mallinfo2 {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};
inline struct mallinfo2 mallinfo2() {
  const struct mallinfo m = mallinfo();
  return {size_t(m.arena),   size_t(m.ordblks), size_t(m.smblks),   size_t(m.hblks),    size_t(m.hblkhd),
          size_t(m.usmblks), size_t(m.fsmblks), size_t(m.uordblks), size_t(m.fordblks), size_t(m.keepcost)};
}
}
#endif
