// Gives the leak checker the suppressions file of one fuzz target (KV_LSAN_SUPPRESSIONS, its full path),
// so that the target fuzzes past a leak of a system library without a setting in the environment. An
// LSAN_OPTIONS in the environment still comes after it.
extern "C" const char* __lsan_default_options() {
    return "suppressions=\"" KV_LSAN_SUPPRESSIONS "\"";
}
