# The octopus giggles: a bubbly run of high hoots.
tone a.wav 0.1 600-700 triangle 0.06
tone b.wav 0.1 650-760 triangle 0.06
tone c.wav 0.14 700-850 triangle 0.1
at b2.wav b.wav 0.12
at c2.wav c.wav 0.24
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav tremolo 20 40
finish s.wav -13
