# Helpers for sound recipes (sourced by make.sh; not run on its own).
#
# Every helper writes a mono 44.1 kHz file named by its first argument in the scratch folder.
# Lengths are in seconds, frequencies in Hz, levels in dB. Every tone starts and ends with a fade,
# so no helper makes a click; `finish` sets the level of the whole sound.

RATE=44100

# sox without its chatter; failures still print and stop the recipe.
_sox() { sox -V1 "$@"; }

# tone <out> <length> <freq> [wave] [release]
# A soft tone: a short rounded attack and a smooth release (default: the whole length after the
# attack). wave is a sox synth type: sine (default), triangle, pluck ... Frequency may glide,
# written as "500-300" (start-end).
tone() {
  local out=$1 len=$2 freq=$3 wave=${4:-sine} release=${5:-}
  # The release never overlaps the attack.
  release=$(awk -v l="$len" -v r="$release" 'BEGIN { m = l - 0.006; print (r == "" || r > m) ? m : r }')
  _sox -n -r $RATE -c 1 -b 16 "$out" synth "$len" "$wave" "$freq" fade q 0.006 "$len" "$release"
}

# bell <out> <length> <freq>
# A bell-like note: the fundamental with two quieter overtones, dying away slowly.
bell() {
  local out=$1 len=$2 freq=$3
  local f2 f3
  f2=$(awk -v f="$freq" 'BEGIN { print f * 2 }')
  f3=$(awk -v f="$freq" 'BEGIN { print f * 3.01 }')
  _sox -n -r $RATE -c 1 -b 16 "$out.1.wav" synth "$len" sine "$freq" fade l 0.004 "$len" "$len"
  _sox -n -r $RATE -c 1 -b 16 "$out.2.wav" synth "$len" sine "$f2" vol 0.35 fade l 0.004 "$len" "$len"
  _sox -n -r $RATE -c 1 -b 16 "$out.3.wav" synth "$len" sine "$f3" vol 0.12 fade l 0.004 "$len" "$len"
  _sox -m "$out.1.wav" "$out.2.wav" "$out.3.wav" "$out"
  rm -f "$out.1.wav" "$out.2.wav" "$out.3.wav"
}

# noise <out> <length> [colour] [fade-in] [fade-out]
# A burst of noise (pinknoise by default; whitenoise, brownnoise), faded in and out.
noise() {
  local out=$1 len=$2 colour=${3:-pinknoise} fin=${4:-0.005} fout=${5:-}
  [ -n "$fout" ] || fout=$(awk -v l="$len" -v i="$fin" 'BEGIN { print l - i }')
  _sox -n -r $RATE -c 1 -b 16 "$out" synth "$len" "$colour" fade q "$fin" "$len" "$fout"
}

# silence <out> <length>
silence() {
  _sox -n -r $RATE -c 1 -b 16 "$1" trim 0 "$2"
}

# join <out> <in>...: the inputs one after another.
join() {
  local out=$1
  shift
  _sox "$@" "$out"
}

# mixdown <out> <in>...: the inputs played together (each scaled down so the sum cannot clip).
mixdown() {
  local out=$1
  shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; else _sox -m "$@" "$out"; fi
}

# at <out> <in> <start>: the input delayed to begin at <start> seconds.
at() {
  _sox "$2" "$1" pad "$3" 0
}

# shape <out> <in> <sox effect>...: any sox effects (lowpass, reverb, tremolo ...) on a file.
shape() {
  local out=$1 in=$2
  shift 2
  _sox "$in" "$out" "$@"
}

# finish <in> [peak-dB]
# Writes the sound: short fades at both ends, the peak set to <peak-dB> (default -12 dBFS), 16-bit
# mono WAV or, for .ogg, Vorbis stereo.
finish() {
  local in=$1 peak=${2:--12}
  case "$SOUND_OUT" in
    *.ogg) _sox "$in" -r $RATE -c 2 -C 4 "$SOUND_OUT" fade q 0.01 -0 0.05 gain -n "$peak" ;;
    *) _sox "$in" -r $RATE -c 1 -b 16 "$SOUND_OUT" fade q 0.003 -0 0.01 gain -n "$peak" ;;
  esac
}
