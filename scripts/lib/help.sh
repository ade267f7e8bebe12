# Sourced by every script with its arguments: on -h or --help, prints the script's opening comment (what it does
# and how to call it) and ends the script before it starts any work.
case "${1:-}" in
  -h | --help)
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
    ;;
esac

# The scripts refuse what they do not take before any work, so a typo never runs something else (or deletes what
# it was meant to keep): the reason and the script's usage on standard error, exit status 2. The usage is the
# opening comment's "Usage:" line with the indented lines that go on from it.
usage_error() {
  printf '%s: %s\n' "${0##*/}" "$1" >&2
  sed -n -e '/^# Usage: /,/^[^#]/{/^# Usage: /{s/^# //p;d;}' -e '/^#  /!q' -e 's/^# //p;}' "$0" >&2
  exit 2
}

# For the scripts that take no arguments.
no_arguments() {
  (($# == 0)) || usage_error "takes no arguments, not '$1'"
}

# For a script's optional count argument.
whole_number() {
  [[ $2 =~ ^[0-9]+$ ]] || usage_error "$1 must be a whole number, not '$2'"
}

# For a script's test-folder argument: a folder of tests/ with its own CMakeLists.txt.
test_folder() {
  [[ $1 =~ ^[a-z0-9_]+$ && -f "$root/tests/$1/CMakeLists.txt" ]] || usage_error "no test folder tests/$1"
}
