#!/usr/bin/env bash
# Synthesises the game's sounds with sox and encodes them to AAC (ADTS) with ffmpeg's own
# encoder. A developer runs this; the build only copies the committed .aac files.
# Deterministic: sox runs in repeatable mode (-R), so its noise is the same on every run.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="${1:-$HERE}"
RATE=44100
for tool in sox ffmpeg; do
    command -v "$tool" >/dev/null || { echo "make-sounds: $tool is not installed" >&2; exit 1; }
done
WORK="$(mktemp -d)"
if [[ -n "${KEEP_WORK:-}" ]]; then
    echo "make-sounds: keeping the intermediate files in $WORK"
else
    trap 'rm -rf "$WORK"' EXIT
fi

SOX=(sox -R -q -V1) # -V1: only failures; dither may round a peak sample by one step
# A new mono file of the given sample count from sox's synth.
gen() { # out samples synth-args... [-- effects...]
    local out="$1" len="$2"
    shift 2
    "${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/$out" synth "${len}s" "$@"
}

encode() { # wav name channels
    ffmpeg -v error -y -i "$1" -ac "$3" -ar $RATE -c:a aac -b:a "$4" \
        -fflags +bitexact -flags:a +bitexact -f adts "$OUT/$2"
}

# ---------------------------------------------------------------- theme.aac
# 16 bars of 4 beats; a beat is 22 AAC frames (about 117 bpm), so every bar, and the whole loop,
# is a whole number of 1024-sample frames and the music loops sample-exact.
BEAT=$((22 * 1024))
STEP=$((BEAT / 4)) # a sixteenth
# Semitones from A4 for the chord roots: C F C G, a highlife I-IV-I-V.
ROOTS=(-9 -4 -9 -2)

note() { # out steps synth-type semitones gain
    local len=$(($2 * STEP))
    "${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/$1" synth "${len}s" "$3" "%$4" \
        fade q 96s "${len}s" 600s gain "$5"
}
chord() { # out steps root — a major triad of plucks
    local len=$(($2 * STEP)) r=$3
    "${SOX[@]}" -c 3 -r $RATE -n -c 1 -b 16 "$WORK/$1" synth "${len}s" pluck "%$r" pluck "%$((r + 4))" \
        pluck "%$((r + 7))" remix - fade q 96s "${len}s" 600s gain -9
}
rest() { # out steps
    "${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/$1" trim 0 "$(($2 * STEP))s"
}
join() { # out parts...
    local out="$1"
    shift
    local files=()
    for f in "$@"; do files+=("$WORK/$f"); done
    "${SOX[@]}" "${files[@]}" "$WORK/$out"
}

# The drum hits, each one step long.
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/kick.wav" synth "${STEP}s" sine 140:45 \
    fade q 96s "${STEP}s" 3000s gain -2
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/hat.wav" synth "${STEP}s" whitenoise \
    gain -10 highpass 7000 fade q 8s 1800s 1500s
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/shaker.wav" synth "${STEP}s" pinknoise \
    bandpass 5000 1000h fade q 400s 2200s 1500s gain -16
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/clap.wav" synth "${STEP}s" whitenoise \
    bandpass 1500 900h fade q 8s 4000s 3500s gain -6
# The last bar's pickup: a shaker swell that dies away exactly at the loop point.
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/pickup.wav" synth "${STEP}s" pinknoise \
    bandpass 5000 1000h fade h 2500s "${STEP}s" 3100s gain -12
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/conga.wav" synth "${STEP}s" sine 330:220 \
    fade q 16s 3500s 3000s gain -8
rest r1.wav 1

# One bar of drums: kick on the beats, clap on 2 and 4, hats on the off-beats, a conga figure.
drum_line() { # out pattern (16 chars: k kick, c clap, h hat, s shaker, p pickup, g conga, . rest)
    local out="$1" pat="$2" parts=() i
    for ((i = 0; i < 16; i++)); do
        case "${pat:i:1}" in
        k) parts+=(kick.wav) ;; c) parts+=(clap.wav) ;; h) parts+=(hat.wav) ;;
        s) parts+=(shaker.wav) ;; p) parts+=(pickup.wav) ;; g) parts+=(conga.wav) ;; *) parts+=(r1.wav) ;;
        esac
    done
    join "$out" "${parts[@]}"
}
drum_line dk.wav "k...k...k...k..."
drum_line dc.wav "....c.......c..."
drum_line dh.wav "..h...h...h...h."
drum_line ds.wav "s.s.s.sss.s.s.s."
drum_line dg.wav ".......g..g...g."
drum_line dgend.wav ".......g..g....p"
"${SOX[@]}" -m "$WORK/dk.wav" "$WORK/dc.wav" "$WORK/dh.wav" "$WORK/ds.wav" "$WORK/dg.wav" \
    "$WORK/dbar.wav"
# The last bar's final sixteenth holds only the pickup, so the loop ends where it starts: at
# silence, without the gap an empty sixteenth would leave.
"${SOX[@]}" -m "$WORK/dk.wav" "$WORK/dc.wav" "$WORK/dh.wav" "$WORK/ds.wav" "$WORK/dgend.wav" \
    "$WORK/drumsend.wav"

# Bass, chords and the lead riff for each of the four chords.
for i in 0 1 2 3; do
    r=${ROOTS[$i]}
    b=$((r - 24))
    note b1.wav 3 pluck $b -1
    note b2.wav 2 pluck $((b + 7)) -3
    note b3.wav 3 pluck $((b + 12)) -2
    note b4.wav 2 pluck $((b + 7)) -3
    note b5.wav 3 pluck $b -2
    note b6.wav 2 pluck $((b + 4)) -3
    join "bass$i.wav" b1.wav b2.wav b3.wav b4.wav b5.wav b6.wav r1.wav
    # Off-beat guitar stabs, the highlife skank.
    chord c.wav 2 "$r"
    rest r2.wav 2
    join "chords$i.wav" r2.wav c.wav r2.wav c.wav r2.wav c.wav r2.wav c.wav
    # A bell-like lead: the chord's notes, answered an octave up.
    note l1.wav 2 sine $((r + 12)) -12
    note l2.wav 2 sine $((r + 16)) -12
    note l3.wav 4 sine $((r + 19)) -11
    note l4.wav 2 sine $((r + 24)) -12
    note l5.wav 2 sine $((r + 19)) -12
    note l6.wav 3 sine $((r + 16)) -12
    join "lead$i.wav" l1.wav l2.wav l3.wav l4.wav l5.wav l6.wav r1.wav
done

# 16 bars: four rounds of the progression; the lead sits out the first round.
bass=() chords=() lead=() drums=()
rest bar.wav 16
for round in 0 1 2 3; do
    for i in 0 1 2 3; do
        bass+=("bass$i.wav")
        chords+=("chords$i.wav")
        if ((round == 0)); then lead+=(bar.wav); else lead+=("lead$i.wav"); fi
        if ((round == 3 && i == 3)); then drums+=(drumsend.wav); else drums+=(dbar.wav); fi
    done
done
join bass.wav "${bass[@]}"
join chords.wav "${chords[@]}"
join lead.wav "${lead[@]}"
join drums.wav "${drums[@]}"
# Chords lean left, lead leans right; bass and drums in the middle.
"${SOX[@]}" -m -v 0.4 "$WORK/bass.wav" -v 0.4 "$WORK/drums.wav" -v 0.4 "$WORK/chords.wav" \
    -v 0.22 "$WORK/lead.wav" "$WORK/left.wav"
"${SOX[@]}" -m -v 0.4 "$WORK/bass.wav" -v 0.4 "$WORK/drums.wav" -v 0.24 "$WORK/chords.wav" \
    -v 0.4 "$WORK/lead.wav" "$WORK/right.wav"
"${SOX[@]}" -M "$WORK/left.wav" "$WORK/right.wav" "$WORK/theme.wav" norm -3
encode "$WORK/theme.wav" theme.aac 2 96k

# ---------------------------------------------------------------- vantu_sound.aac
# The bike's engine: 86 AAC frames (about 2 s). The firing note and the wobble both make a whole
# number of cycles in that time, so the loop's end meets its start.
LOOP=$((86 * 1024))
SECS=$(awk "BEGIN { print $LOOP / $RATE }")
F=$(awk "BEGIN { print 150 / $SECS }")     # about 75 Hz, the two-stroke's buzz
WOB=$(awk "BEGIN { print 9 / $SECS }")     # a little unevenness, 4.4 per second
"${SOX[@]}" -c 2 -r $RATE -n -c 1 -b 16 "$WORK/drone2.wav" synth "${LOOP}s" square "$F" \
    sawtooth "$(awk "BEGIN { print 2 * $F }")" remix 1v0.6,2v0.4
# The filters are causal: run them over two rounds and keep the second, whose start carries the
# first round's ring, so the end flows into the start.
"${SOX[@]}" "$WORK/drone2.wav" "$WORK/drone2.wav" "$WORK/drone2x.wav"
"${SOX[@]}" "$WORK/drone2x.wav" "$WORK/droneraw.wav" gain -12 lowpass 900 lowpass 1400 tremolo "$WOB" 35 \
    overdrive 8 lowpass 1800 trim "${LOOP}s" "${LOOP}s"
"${SOX[@]}" "$WORK/droneraw.wav" "$WORK/drone.wav" norm -3
encode "$WORK/drone.wav" vantu_sound.aac 1 64k

# ---------------------------------------------------------------- effects
# coin: two bright bell notes, B5 then E6.
"${SOX[@]}" -c 2 -r $RATE -n -c 1 -b 16 "$WORK/c1.wav" synth 0.09 sine 987.77 sine 1975.5 \
    remix 1v0.8,2v0.25 fade q 0.003 0.09 0.02
"${SOX[@]}" -c 2 -r $RATE -n -c 1 -b 16 "$WORK/c2.wav" synth 0.35 sine 1318.5 sine 2637 \
    remix 1v0.8,2v0.25 fade q 0.003 0.35 0.3
"${SOX[@]}" "$WORK/c1.wav" "$WORK/c2.wav" "$WORK/coin.wav" norm -3
encode "$WORK/coin.wav" coin.aac 1 64k

# smash: a noise burst over a low falling thump.
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/s1.wav" synth 0.6 brownnoise \
    highpass 300 fade q 0.002 0.6 0.55
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/s2.wav" synth 0.6 sine 90:35 fade q 0.002 0.6 0.5
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/s3.wav" synth 0.35 whitenoise \
    bandpass 3000 2000h fade q 0.001 0.35 0.33 pad 0 0.25
"${SOX[@]}" -m -v 0.35 "$WORK/s1.wav" -v 0.45 "$WORK/s2.wav" -v 0.3 "$WORK/s3.wav" "$WORK/smash.wav" \
    overdrive 6 norm -3
encode "$WORK/smash.wav" smash.aac 1 64k

# swoosh: noise through a band that sweeps up and away, rising then falling in level.
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/w.wav" synth 0.45 pinknoise \
    sinc 400-4000 fade h 0.25 0.45 0.2 lowpass 5000 norm -3
encode "$WORK/w.wav" swoosh.aac 1 64k

# bike_land: a heavy thud and a short metal rattle.
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/l1.wav" synth 0.4 sine 70:30 fade q 0.002 0.4 0.35
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/l2.wav" synth 0.3 whitenoise \
    bandpass 2500 1500h tremolo 28 90 fade q 0.002 0.3 0.25 pad 0.05 0.05
"${SOX[@]}" -m -v 0.6 "$WORK/l1.wav" -v 0.3 "$WORK/l2.wav" "$WORK/land.wav" norm -3
encode "$WORK/land.wav" bike_land.aac 1 64k

# bike_flight: the engine whining up while the wheels are off the ground.
"${SOX[@]}" -c 2 -r $RATE -n -c 1 -b 16 "$WORK/f.wav" synth 0.8 sawtooth 110:330 square 220:660 \
    remix 1v0.6,2v0.3 lowpass 2500 tremolo 18 30 fade q 0.05 0.8 0.2 norm -3
encode "$WORK/f.wav" bike_flight.aac 1 64k

# logosound: a rising arpeggio of soft plucks ending on a held major chord (C E G C).
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/g1.wav" synth 1.3 pluck %3 fade q 0.002 1.3 1.1
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/g2.wav" synth 1.18 pluck %7 fade q 0.002 1.18 1 pad 0.12
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/g3.wav" synth 1.06 pluck %10 fade q 0.002 1.06 0.9 pad 0.24
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/g4.wav" synth 0.94 pluck %15 fade q 0.002 0.94 0.8 pad 0.36
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/g5.wav" synth 0.94 sine %27 fade q 0.01 0.94 0.8 \
    gain -14 pad 0.36
"${SOX[@]}" -m "$WORK/g1.wav" "$WORK/g2.wav" "$WORK/g3.wav" "$WORK/g4.wav" "$WORK/g5.wav" \
    "$WORK/logo.wav" pad 0 0.2 reverb 30 norm -3 trim 0 1.45 fade q 0 1.45 0.2
encode "$WORK/logo.wav" logosound.aac 1 64k

# purchase: the till's "ka-ching": a short metal click, then a bright chord ringing out (A6, C#7,
# E7).
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/p1.wav" synth 0.04 whitenoise \
    bandpass 4500 2500h fade q 0.001 0.04 0.035
"${SOX[@]}" -c 3 -r $RATE -n -c 1 -b 16 "$WORK/p2.wav" synth 0.5 sine 1760 sine 2217.5 sine 2637 \
    remix 1v0.5,2v0.35,3v0.3 fade q 0.002 0.5 0.46 pad 0.05
"${SOX[@]}" -m -v 0.6 "$WORK/p1.wav" -v 0.8 "$WORK/p2.wav" "$WORK/purchase.wav" norm -3
encode "$WORK/purchase.wav" purchase.aac 1 64k

# refused: a dull falling "uh-uh", two soft buzzes a fourth apart (G3, then D3).
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/r1.wav" synth 0.11 sawtooth 196 \
    lowpass 900 fade q 0.005 0.11 0.03
"${SOX[@]}" -r $RATE -n -c 1 -b 16 "$WORK/r2.wav" synth 0.2 sawtooth 146.83 \
    lowpass 900 fade q 0.005 0.2 0.12 pad 0.03
"${SOX[@]}" "$WORK/r1.wav" "$WORK/r2.wav" "$WORK/refused.wav" norm -3
encode "$WORK/refused.wav" refused.aac 1 64k

echo "make-sounds: wrote the sounds to $OUT"
