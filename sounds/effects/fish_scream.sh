# A fish's squeal: a quick wobbling squeak up and down, more funny than frightening.
_sox -n -r 44100 -c 1 -b 16 a.wav synth 0.45 triangle 900-1600 tremolo 14 60 fade q 0.01 0.45 0.15
shape s.wav a.wav lowpass 4000
finish s.wav -15
