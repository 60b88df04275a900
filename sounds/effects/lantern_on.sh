# The lantern lights up: a little ting and a warm hum.
bell a.wav 0.6 1760
tone b.wav 0.5 220 sine 0.3
mixdown m.wav a.wav b.wav
finish m.wav -15
