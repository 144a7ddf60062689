// Linked into the sanitizer builds of the tests that open a GL context. Mesa's software
// renderer keeps allocations until the process ends and its worker threads make the leak
// checker's tracer fail at exit, so these binaries run without it; every other test keeps it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
