#pragma once

#include "support/form1_harness.h"

// The window with a full store: 200000 groups from group 1, readings of
// every kind (scaled, whole, overload, error; all units) and time stamps with
// seconds, the same every run. The read-out's completion message is gone.
namespace full_store {

constexpr qint32 kFirstGroup = 1;
constexpr qint32 kGroups = 200000;

void fill(Form1Harness &window);

}  // namespace full_store
