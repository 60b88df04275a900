# A bright "well done" chime: three bell notes rising (C6, E6, G6) ringing into each other.
bell c.wav 1.1 1046.5
bell e.wav 1.0 1318.5
bell g.wav 1.3 1568.0
at e2.wav e.wav 0.09
at g2.wav g.wav 0.18
mixdown m.wav c.wav e2.wav g2.wav
shape chime.wav m.wav pad 0 0.35 reverb 40 50 60
finish chime.wav
