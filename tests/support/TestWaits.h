// How long a test waits for what another thread, process or socket does. The
// bound is reached only when the event never comes, so it is generous: a busy
// 2-core machine that starts a sanitizer build slowly must not fail a test.
// Waits that prove something does NOT happen are short and named where used.
#pragma once

constexpr int kEventWaitMs = 60000;
