# Sourced by scripts/test for its options that run one test: builds only the targets that test needs, then runs it.
# Its refusals print scripts/test's usage, as the options are that script's.

# The tests/ folder whose files define cases of the suite (TEST(Suite, …), TEST_F, TEST_P, TYPED_TEST).
folder_of_suite() {
  local found
  found=$(grep -lE "^(TEST|TEST_F|TEST_P|TYPED_TEST(_P)?)\($1," "$root"/tests/*/*.cpp | sed 's|/[^/]*$||' | sort -u)
  [ -n "$found" ] || usage_error "no C++ test suite '$1' in tests/"
  (($(wc -l <<<"$found") == 1)) || usage_error "the suite '$1' is in more than one folder: $(echo $found)"
  basename "$found"
}

# A GoogleTest filter for Suite or Suite.Case, parameterised and typed forms included (Prefix/Suite.Case/0).
gtest_filter_for() {
  local suite=${1%%.*} case=${1#*.}
  [ "$case" != "$1" ] || case='*'
  echo "$suite.$case:$suite.$case/*:*/$suite.$case:*/$suite.$case/*:$suite/*.$case"
}

valid_test_name() {
  [[ $2 =~ ^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)?$ ]] || usage_error "$1 takes Suite or Suite.Case, not '$2'"
}

one_native_test() {
  (($# == 1)) || usage_error "--native takes one Suite or Suite.Case"
  valid_test_name --native "$1"
  local folder
  folder=$(folder_of_suite "${1%%.*}")
  "$root/scripts/build" --native-only dev "test_$folder"
  cd "$root/build/dev/tests/$folder"
  "./test_$folder" --gtest_filter="$(gtest_filter_for "$1")"
}

one_browser_file() {
  (($# == 1 || $# == 2)) || usage_error "--browser takes a file of ui/e2e and at most one case name"
  local name=${1#e2e/}
  [[ $name == *.e2e.ts && -f "$root/ui/e2e/$name" ]] || usage_error "no browser test file ui/e2e/$name (*.e2e.ts)"
  "$root/scripts/build" dev orivane
  cd "$root/ui"
  ORIVANE_EXE="$root/build/dev/orivane" npx vitest run --config vitest.e2e.config.ts "e2e/$name" ${2:+-t "$2"}
}

one_windows_program() {
  (($# == 1 || $# == 2)) || usage_error "--windows takes a test program (a folder of tests/) and at most one Suite[.Case]"
  test_folder "$1"
  (($# == 1)) || valid_test_name --windows "$2"
  exec "$root/scripts/test-windows" --program "$1" ${2:+"$(gtest_filter_for "$2")"}
}

run_one_test() {
  local option=$1
  shift
  case "$option" in
    --native) one_native_test "$@" ;;
    --browser) one_browser_file "$@" ;;
    --windows) one_windows_program "$@" ;;
  esac
}
