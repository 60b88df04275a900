# A branch creaking as it sways: a slow, rough glide, and a rustle of its leaves.
_sox -n -r 44100 -c 1 -b 16 c.wav synth 0.6 square 110-80 tremolo 22 80 fade q 0.05 0.6 0.2
shape c2.wav c.wav lowpass 900
noise n.wav 0.5 pinknoise 0.1 0.3
shape n2.wav n.wav highpass 2000
mixdown m.wav c2.wav n2.wav
finish m.wav -14
