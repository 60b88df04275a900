# A soft wooden tap: a quick downward blip, muffled.
tone a.wav 0.09 900-420 sine 0.08
tone b.wav 0.06 1800-900 triangle 0.05
mixdown t.wav a.wav b.wav
shape tap.wav t.wav lowpass 2500
finish tap.wav
