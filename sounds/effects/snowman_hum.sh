# The snowman hums a happy little tune, dreaming of something.
tone a.wav 0.25 392 triangle 0.1
tone b.wav 0.25 440 triangle 0.1
tone c.wav 0.45 523 triangle 0.3
at b2.wav b.wav 0.25
at c2.wav c.wav 0.5
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav lowpass 1800 reverb 30
finish s.wav -14
