# The hare hops: a soft thump and a springy bounce.
tone a.wav 0.1 160-90 sine 0.08
tone b.wav 0.18 400-800 sine 0.12
at b2.wav b.wav 0.05
mixdown m.wav a.wav b2.wav
finish m.wav -14
