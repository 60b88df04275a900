# The menu's calm music loop: a music-box tune in C major pentatonic over a soft pad,
# 8 bars of 4 beats at 80 beats per minute (24 s). The tune comes home to C in the last bar and
# every note has died away by the end, so the loop starts again without a seam.
beat=0.75

# The pad: one chord every two bars (C, Am, F, G), slow to swell and slow to fade.
chord() {  # chord <out> <root> <third> <fifth>
  tone "$1.r.wav" 5.9 "$2" triangle 2.0
  tone "$1.t.wav" 5.9 "$3" triangle 2.0
  tone "$1.f.wav" 5.9 "$4" sine 2.0
  mixdown "$1.m.wav" "$1.r.wav" "$1.t.wav" "$1.f.wav"
  shape "$1" "$1.m.wav" lowpass 900 fade h 1.2 -0 2.0
}
chord c.wav 130.81 164.81 196.00
chord a.wav 110.00 130.81 164.81
chord f.wav 87.31 110.00 130.81
chord g.wav 98.00 123.47 146.83
at a2.wav a.wav 6
at f2.wav f.wav 12
at g2.wav g.wav 18
mixdown pad.wav c.wav a2.wav f2.wav g2.wav

# The tune: note names with their length in beats; "-" is a rest.
declare -A hz=([A4]=440.00 [C5]=523.25 [D5]=587.33 [E5]=659.26 [G5]=783.99 [A5]=880.00)
tune=(
  E5 1 G5 1 A5 1 G5 1   E5 2 D5 1 C5 1
  C5 1 E5 1 A5 1 G5 1   E5 3 - 1
  A4 1 C5 1 D5 1 E5 1   G5 2 E5 1 D5 1
  D5 1 E5 1 G5 1 D5 1   C5 3 - 1
)
parts=()
for ((i = 0; i < ${#tune[@]}; i += 2)); do
  note=${tune[i]}
  len=$(awk -v b="${tune[i + 1]}" -v t="$beat" 'BEGIN { print b * t }')
  if [ "$note" = "-" ]; then
    silence "n$i.wav" "$len"
  else
    bell "n$i.wav" "$len" "${hz[$note]}"
  fi
  parts+=("n$i.wav")
done
join melody.wav "${parts[@]}"
shape melody_soft.wav melody.wav lowpass 3500 vol 1.6

mixdown both.wav pad.wav melody_soft.wav
shape loop.wav both.wav reverb 45 50 80 trim 0 24
finish loop.wav -14
