#!/bin/sh
# Link step of the reader fuzzers: CMake hands over the build compiler's link command (the compiler, then
# its arguments); the same arguments go to clang++ with libFuzzer and the sanitizers, so the fuzzer links
# the instrumented reader objects with the rest of the game as the build made it.
clang="$1"
shift
shift
exec "$clang" -fsanitize=fuzzer,address,undefined "$@"
