#!/bin/sh
# unless_skipped.sh GROUP COMMAND...: runs COMMAND, unless KILN_SKIP names
# GROUP (words separated by commas or spaces): then it says so and exits 77,
# which ctest counts as skipped.
group="$1"
shift
for word in $(printf '%s' "${KILN_SKIP:-}" | tr ',' ' '); do
    if [ "$word" = "$group" ]; then
        echo "SKIP: KILN_SKIP=$group"
        exit 77
    fi
done
exec "$@"
