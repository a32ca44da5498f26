// Compiles the headers precompiled for every engine test suite; nothing of its own.
