// How long a test waits for what another thread, process or socket does. The
// bound is reached only when the event never comes, so it is generous: a busy
// 2-core machine that starts a sanitizer build slowly must not fail a test.
// Waits that prove something does NOT happen are short and named where used.
#pragma once

constexpr int kEventWaitMs = 60000;

// How long a test listens for what must NOT come, once whatever would bring
// it has had its chance (a later event came, or the sender is done). A
// passing run sits it out every time, so it stays short.
constexpr int kQuietWaitMs = 50;
