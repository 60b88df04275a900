# The bullfinch's soft, piping call.
tone a.wav 0.18 1400-1200 sine 0.12
tone b.wav 0.2 1300-1100 sine 0.14
at b2.wav b.wav 0.25
mixdown m.wav a.wav b2.wav
finish m.wav -14
