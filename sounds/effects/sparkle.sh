# A little sparkle for a chest opening or a star: quick high bell notes falling like glitter.
bell a.wav 0.5 2637.0
bell b.wav 0.5 3136.0
bell c.wav 0.6 3520.0
bell d.wav 0.7 4186.0
at b2.wav b.wav 0.07
at c2.wav c.wav 0.13
at d2.wav d.wav 0.21
mixdown m.wav a.wav b2.wav c2.wav d2.wav
shape sparkle.wav m.wav pad 0 0.35 reverb 50 50 70
finish sparkle.wav -14
