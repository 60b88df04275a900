# Jars and pots clinking as the shelves shake.
bell a.wav 0.3 2400
bell b.wav 0.3 2900
at b2.wav b.wav 0.08
mixdown m.wav a.wav b2.wav
finish m.wav -15
