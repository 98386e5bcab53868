#!/bin/sh
# man_page_test.sh MAN PAGE: the page renders with no warning from man or
# groff and shows the tool's options and usage.
set -eu
out=$(LC_ALL=C MANWIDTH=80 "$1" --warnings -l "$2" 2>"$2.warnings")
if [ -s "$2.warnings" ]; then
    echo "man -l $2 warned:" >&2
    cat "$2.warnings" >&2
    exit 1
fi
for text in "kiln-world serve" "--seed" "--res" "--export" "--port" "--version"; do
    printf '%s\n' "$out" | grep -q -- "$text" || { echo "the manual page does not mention $text" >&2; exit 1; }
done
