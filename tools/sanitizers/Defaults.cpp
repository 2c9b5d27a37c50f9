// The sanitizer options of every program the test and fuzz configurations
// build: the tests, the two programs the tests start, the fuzz targets and the
// generators run during the build. Compiled into each of them, so a run gets
// the same options however it is started (CTest, a single case by hand, a
// test's child process with an environment of its own); ASAN_OPTIONS,
// LSAN_OPTIONS and UBSAN_OPTIONS in the environment still add to them.

#ifndef ORVANE_SOURCE_DIR
#error "ORVANE_SOURCE_DIR names the source tree, for the suppression files"
#endif

#define ORVANE_EXPORTED extern "C" __attribute__((visibility("default"), used))

// intercept_tls_get_addr=0: with some glibc 2.36 machines the runtime's
// record of a thread's dynamic thread-local blocks holds impossible bounds
// ("DTLS 9 at 0x6b69-0x800007c6b"), and LeakSanitizer's tracer crashes
// reading them at exit after every case passed. Without the interception the
// tracer reads no such blocks; the leak guard (tests/leakguard) proves that
// leaks are still reported.
ORVANE_EXPORTED const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0";
}

ORVANE_EXPORTED const char* __lsan_default_options()
{
    return "suppressions=" ORVANE_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

ORVANE_EXPORTED const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" ORVANE_SOURCE_DIR "/tests/ubsan.supp";
}
