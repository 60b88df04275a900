# The jester hat's bell: a quick shake of two small bells.
bell a.wav 0.5 1760.0
bell b.wav 0.5 2093.0
at b2.wav b.wav 0.06
at a2.wav a.wav 0.12
at b3.wav b.wav 0.18
mixdown m.wav a.wav b2.wav a2.wav b3.wav
shape jingle.wav m.wav pad 0 0.3 reverb 30 50 50
finish jingle.wav
