// Compiles the headers precompiled for the program's test suites; nothing of its own.
