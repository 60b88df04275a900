# A bubble bursting: a quick rising plop.
tone a.wav 0.09 500-1400 sine 0.06
tone b.wav 0.07 700-1700 sine 0.05
at b2.wav b.wav 0.1
mixdown m.wav a.wav b2.wav
finish m.wav -14
