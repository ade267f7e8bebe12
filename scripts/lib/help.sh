# Sourced by every script with its arguments: on -h or --help, prints the script's opening comment (what it does
# and how to call it) and ends the script before it starts any work.
case "${1:-}" in
  -h | --help)
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
    ;;
esac
