// The GL driver and the desktop bus keep a few allocations to exit and unload before the leak check
// could name them. Leaks in our own code are the headless tests' job; this program keeps the other checks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
