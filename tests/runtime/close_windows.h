// Teardown shared by the runtime's window tests: whatever a test (or a failed one) left open is
// closed, and its threads have ended, so the next test starts with no windows.
#pragma once

#include "runtime/harness.h"
#include "runtime/thread.h"
#include "runtime/window.h"

namespace rt {

inline void CloseEveryWindow() {
  WaitFor([] {
    for (Window* w : OpenWindows()) harness::CloseWindow(*w);
    return OpenWindows().empty() && ThreadCount() == 1;
  });
}

}  // namespace rt
