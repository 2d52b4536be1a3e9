#!/usr/bin/env bash
# Instructions of one steady-state frame of the sprite scene (1,000 sprites unless given,
# 1920x1080, SDL's software renderer offscreen), drawn by the engine and by raw
# SDL_RenderCopyExF (and, for reference, one raw SDL_RenderGeometry), counted by callgrind: the
# noise-free figure beside SpriteThroughputBench's times.
#   bench/callgrind-frame.sh [BUILD_DIR [SPRITES]]   (default build-bench, configured Release if
#                                                    new; 1,000 sprites)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
sprites=${2:-1000}
if ! [[ $sprites =~ ^[0-9]+$ ]]; then
    echo "callgrind-frame: the sprite count must be a whole number, not '$sprites'" >&2
    exit 2
fi
if ! command -v valgrind >/dev/null; then
    echo "callgrind-frame: valgrind is not installed (scripts/deps --bench)" >&2
    exit 1
fi
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVV_BUILD_TESTS=OFF >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cmake --build "$build" --target OneFrame >"$out/build.log" 2>&1; then
    echo "callgrind-frame: OneFrame does not build in $build:" >&2
    cat "$out/build.log" >&2
    exit 1
fi

# Counting needs the symbols only. Without the debug information, valgrind also runs builds
# whose DWARF it cannot read (clang 14 writes version 5, which valgrind 3.19 rejects).
program=$build/bench/OneFrame
if command -v objcopy >/dev/null && objcopy --strip-debug "$program" "$out/OneFrame"; then
    program=$out/OneFrame
fi

# Only drawMeasuredFrame is collected: the warm-up frames and the set-up before it are not.
instructions() {
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect='*drawMeasuredFrame*' --callgrind-out-file="$out/$1.out" \
        "$program" "$1" "$sprites" >"$out/$1.log" 2>&1 || {
        echo "callgrind-frame: OneFrame $1 failed; its output:" >&2
        cat "$out/$1.log" >&2
        exit 1
    }
    awk '/^(summary|totals):/ { print $2; exit }' "$out/$1.out"
}

ours=$(instructions ours)
raw=$(instructions raw)
geometry=$(instructions raw-geometry)
awk -v ours="$ours" -v raw="$raw" -v geometry="$geometry" -v sprites="$sprites" 'BEGIN {
    printf "instructions in one frame, %d sprites, software renderer offscreen\n", sprites
    printf "  ours (engine, SdlRenderer)   %7.1f M\n", ours / 1e6
    printf "  raw SDL_RenderCopyExF        %7.1f M\n", raw / 1e6
    printf "  raw SDL_RenderGeometry       %7.1f M\n", geometry / 1e6
    printf "  ratio ours / raw copy-ex     %7.3f\n", ours / raw
    printf "  ratio ours / faster raw      %7.3f\n", ours / (raw < geometry ? raw : geometry)
}'
