# The starfish twinkles: two high, soft bells.
bell a.wav 0.5 2637.0
bell b.wav 0.6 3136.0
at b2.wav b.wav 0.1
mixdown m.wav a.wav b2.wav
finish m.wav -16
