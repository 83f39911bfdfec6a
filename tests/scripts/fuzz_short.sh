#!/usr/bin/env bash
# A short run of every libFuzzer target (20,000 executions each, fixed seed), built with clang
# under AddressSanitizer and UBSan in a folder of its own. Skipped where there is no clang or
# no libFuzzer for it (exit 77).
#   tests/scripts/fuzz_short.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=${1:?usage: fuzz_short.sh SOURCE_DIR BUILD_DIR}
build_dir=${2:?usage: fuzz_short.sh SOURCE_DIR BUILD_DIR}

bash "$source_dir/fuzz/run.sh" "$build_dir/fuzz-short" 20000
status=$?
if ((status == 77)); then
    echo "SKIPPED: no clang with libFuzzer here"
    exit 77
fi
exit "$status"
