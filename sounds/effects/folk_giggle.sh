# The folk giggles when tapped: three quick rising "hee"s, soft and warm.
tone a.wav 0.12 520-680 sine 0.07
tone b.wav 0.12 580-760 sine 0.07
tone c.wav 0.18 640-900 sine 0.12
at b2.wav b.wav 0.14
at c2.wav c.wav 0.28
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav tremolo 14 30
finish s.wav -13
