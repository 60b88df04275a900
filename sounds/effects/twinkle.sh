# The shimmer under the character's voice: soft high bell notes, about a second, played again
# whenever it ends while the character speaks.
bell a.wav 0.6 2349.0
bell b.wav 0.6 2793.0
bell c.wav 0.7 3136.0
at b2.wav b.wav 0.25
at c2.wav c.wav 0.5
mixdown m.wav a.wav b2.wav c2.wav
shape twinkle.wav m.wav pad 0 0.1
finish twinkle.wav -16
