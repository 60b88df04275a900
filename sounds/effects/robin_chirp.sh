# A robin's chirp: a warm trill, lower than the blue tit's song.
tone a.wav 0.07 1900-2500 sine 0.05
tone b.wav 0.07 2000-2600 sine 0.05
tone c.wav 0.07 2100-2700 sine 0.05
at b2.wav b.wav 0.09
at c2.wav c.wav 0.18
mixdown m.wav a.wav b2.wav c2.wav
finish m.wav -13
