# The cloud's shapes: a soft, rising shimmer of high bells.
bell a.wav 0.8 1568.0
bell b.wav 0.8 2093.0
bell c.wav 0.9 2637.0
at b2.wav b.wav 0.12
at c2.wav c.wav 0.24
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav reverb 50 50 70
finish s.wav -15
