// The browser build's entry point. This compiler names a `main(int, char**)` __main_argc_argv
// on WebAssembly, while the page's loader calls an export named `main`: without this function
// nothing would start, and nothing would say so. C, so that its own name is not changed.
int __main_argc_argv(int argc, char** argv);

int fh_web_entry(int argc, char** argv) __asm__("main");
int fh_web_entry(int argc, char** argv) { return __main_argc_argv(argc, argv); }
