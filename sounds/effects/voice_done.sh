# The character has finished speaking: a little rising "ta-da" of two soft notes.
tone a.wav 0.18 659.3 triangle 0.12
tone b.wav 0.35 987.8 triangle 0.3
at b2.wav b.wav 0.16
mixdown m.wav a.wav b2.wav
shape voice_done.wav m.wav pad 0 0.3 reverb 30 50 50
finish voice_done.wav
