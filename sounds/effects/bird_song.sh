# A little bird's song: three quick chirps gliding up and down.
tone a.wav 0.09 2600-3600 sine 0.06
tone b.wav 0.08 3400-2800 sine 0.05
tone c.wav 0.12 2800-4000 sine 0.08
at b2.wav b.wav 0.12
at c2.wav c.wav 0.24
mixdown m.wav a.wav b2.wav c2.wav
finish m.wav -13
