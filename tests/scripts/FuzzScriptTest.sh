#!/usr/bin/env bash
# Holds the verdict of scripts/fuzz to what its targets found: it runs the script on stand-in targets, in a build of
# their own, that crash, find nothing or have no seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
built=$(mktemp -d)
trap 'rm -rf "$built"' EXIT
mkdir "$built/bin"

# stand_in NAME COMMANDS: a program of the stand-in build.
stand_in() {
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$built/bin/$1"
    chmod +x "$built/bin/$1"
}
# Seeds for the crash and the clean run, none for the scene.
stand_in fuzz_seeds 'for target in wind qlw; do mkdir -p "$1/$target" && echo seed >"$1/$target/one"; done'
# A crash as the fuzzer reports one, with the lines around it that the script leaves out.
stand_in fuzz_wind 'cat >&2 <<END
INFO: Seed: 1
==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1
    #0 0x2 in ReadWind
SUMMARY: AddressSanitizer: heap-buffer-overflow in ReadWind
MS: 1 ChangeByte-; base unit: 0
artifact_prefix='"'./'"'; Test unit written to ./crash-3
END
exit 1'
# It runs out of its time having found nothing, provided that it was given its seeds: its corpus holds the seed and
# nothing else, where its findings folder holds the script's log.
stand_in fuzz_qlw '[[ $(cat "$1"/*) == seed ]] && echo "Done 10 runs in 1 second(s)" >&2'
stand_in fuzz_scene 'exit 0'

status=0
# expect TARGET STATUS TEXT...: scripts/fuzz on TARGET exits with STATUS and says each TEXT.
expect() {
    local target=$1 wanted=$2 said code=0 text
    shift 2
    said=$("$root/scripts/fuzz" --fresh --built "$built" "$target" 1 2>&1) || code=$?
    for text in "$@"; do
        [[ $said == *"$text"* ]] || code="$code, without \"$text\""
    done
    if [[ $code != "$wanted" ]]; then
        echo "scripts/fuzz $target: exit $code where $wanted was wanted; it said:" >&2
        echo "$said" >&2
        status=1
    fi
}
expect wind 1 "wind found something" "ERROR: AddressSanitizer" "SUMMARY" "written to ./crash-3"
expect qlw 0 "Done 10 runs"
expect scene 1 "scene: no seeds"
exit $status
