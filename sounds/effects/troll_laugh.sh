# The troll's laugh: three deep, warm "ho"s, each a little lower.
tone a.wav 0.22 140-120 triangle 0.12
tone b.wav 0.22 130-110 triangle 0.12
tone c.wav 0.3 120-95 triangle 0.2
at b2.wav b.wav 0.26
at c2.wav c.wav 0.52
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav overdrive 8 lowpass 900 reverb 20
finish s.wav -12
