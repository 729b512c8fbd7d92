#!/usr/bin/env bash
# The fuzz targets (script lines, plists, pictures, the command line) under
# clang's libFuzzer with ASan and UBSan.
#   tools/fuzz.sh --available      exit 0 when clang and libFuzzer are installed
#   tools/fuzz.sh [SECONDS] [TARGET...]
#                                  builds the fuzz preset and runs each target
#                                  (default: all four, 600 s each); findings are
#                                  saved as build/fuzz/tests/fuzz/found-TARGET-crash-*
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --available ]]; then
  command -v clang++ >/dev/null || exit 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null
  exit $?
fi
seconds="${1:-600}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(script plist image cmdline)
[[ -f build/fuzz/build.ninja ]] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for t in "${targets[@]}"; do
  dir="build/fuzz/tests/fuzz"
  mkdir -p "$dir/found-$t"
  echo "fuzz: $t for $seconds s"
  "$dir/zv_fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$dir/found-$t-" "$dir/found-$t" "tests/fuzz/corpus/$t" 2>&1 |
    grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units|ERROR|SUMMARY|fuzz check|artifact" || true
  if ls "$dir"/found-"$t"-crash-* >/dev/null 2>&1; then status=1; fi
done
exit $status
