# A frog's croak: two rubbery, buzzing ribbits.
_sox -n -r 44100 -c 1 -b 16 a.wav synth 0.16 square 220-160 tremolo 60 90 fade q 0.01 0.16 0.06
_sox -n -r 44100 -c 1 -b 16 b.wav synth 0.2 square 240-150 tremolo 55 90 fade q 0.01 0.2 0.08
at b2.wav b.wav 0.24
mixdown m.wav a.wav b2.wav
shape s.wav m.wav lowpass 1400
finish s.wav -13
