# A beetle's buzz: a low sawtooth hum with a flutter, rising as it flicks its wings.
_sox -n -r 44100 -c 1 -b 16 b.wav synth 0.5 sawtooth 150-190 tremolo 35 70 fade q 0.03 0.5 0.15
shape s.wav b.wav lowpass 1200
finish s.wav -14
